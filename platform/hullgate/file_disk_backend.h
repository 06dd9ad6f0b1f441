// Disks that are files: image files (possibly sparse) or, on Windows, the
// PC's physical drives opened as devices.
#pragma once

#include "platform/hullgate/disk_backend.h"
#include "platform/hullgate/sector_file.h"

#include <memory>
#include <string>
#include <vector>

namespace hullgate {

class FileDiskBackend : public DiskBackend
{
  public:
    // A disk of `sectors` sectors; the backend owns the file from then on.
    void add_disk(SectorFile file, std::uint64_t sectors);

    int disk_count() const override { return static_cast<int>(disks_.size()); }
    std::uint64_t disk_sectors(int disk) const override;
    int read(int disk, std::uint64_t sector, std::uint32_t count, void* buffer) override;
    int write(int disk, std::uint64_t sector, std::uint32_t count, const void* data) override;

    // The system's error of the first image that would not open, or 0.
    std::uint32_t open_error() const { return open_error_; }
    void note_open_error(std::uint32_t error)
    {
        if (open_error_ == 0)
            open_error_ = error;
    }

  private:
    struct Disk
    {
        SectorFile file;
        std::uint64_t sectors;
    };
    std::vector<Disk> disks_;
    std::uint32_t open_error_ = 0;
};

// The paths of KESTRIN_DISK_IMAGES: separated by ';', empty parts skipped.
std::vector<std::string> split_image_list(const std::string& list);

// Opens each image in order; an image that cannot be opened is skipped.
// At most kMaxDisks disks.
std::unique_ptr<FileDiskBackend> open_image_disks(const std::vector<std::string>& paths);

} // namespace hullgate
