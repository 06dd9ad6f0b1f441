// What the file-system fuzz targets make once and reuse for every input: a
// disk that every input starts as the same image, and the storage of one
// file-system instance. A fresh disk and instance per input cost far more
// than the mount under test (the instance alone is a third of a megabyte).
#pragma once

#include "fs/file_system.h"
#include "platform/hullgate/disk_backend.h"
#include "tests/fs/fs_harness.h"

#include <array>
#include <cstdint>
#include <map>

namespace riri::testing {

using SectorBytes = std::array<std::uint8_t, hullgate::kSectorBytes>;
using SectorImage = std::map<std::uint64_t, SectorBytes>;

// One disk: the image's sectors under the ones written since the last revert;
// sectors in neither read as zeros.
class OverlayDisk : public hullgate::DiskBackend
{
  public:
    OverlayDisk(std::uint64_t sectors, const SectorImage* image) : sectors_(sectors), image_(image) {}

    void revert() { written_.clear(); }

    int disk_count() const override { return 1; }
    std::uint64_t disk_sectors(int disk) const override { return disk == 0 ? sectors_ : 0; }
    int read(int disk, std::uint64_t sector, std::uint32_t count, void* buffer) override;
    int write(int disk, std::uint64_t sector, std::uint32_t count, const void* data) override;

  private:
    const std::uint64_t sectors_;
    const SectorImage* const image_;
    SectorImage written_;
};

class ReusedInstance
{
  public:
    // Installs the disk as Hullgate's backend for the life of the process.
    ReusedInstance(std::uint64_t sectors, SectorImage image);
    ~ReusedInstance();
    ReusedInstance(const ReusedInstance&) = delete;
    ReusedInstance& operator=(const ReusedInstance&) = delete;

    // The previous instance ended and the disk back at its image.
    OverlayDisk& fresh_disk();
    // A new instance over the disk, initialised, without traces.
    FileSystem& start();
    // Ends the instance and reverts the disk at the end of an input, so that
    // the input frees all it allocated: libFuzzer runs an input that keeps
    // memory once more, under the leak checker.
    void finish();

  private:
    void end();

    const SectorImage image_;
    OverlayDisk* disk_;
    HostState host_;
    alignas(FileSystem) unsigned char storage_[sizeof(FileSystem)];
    FileSystem* fs_ = nullptr;
};

} // namespace riri::testing
