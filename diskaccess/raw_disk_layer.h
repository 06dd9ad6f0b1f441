// The raw-disk layer under the library's own file-system instance: the
// recorder disks among the PC's drives (or the test images in their place),
// one open handle each, their sizes in the disk information block, and
// sector transfers. No lock of its own: the file system calls it under its
// mutex, and every start that scans again holds that mutex too.
#pragma once

#include "fs/host_services.h"
#include "platform/hullgate/sector_file.h"

#include <cstdint>

namespace dornick {

class RawDiskLayer
{
  public:
    // ide_init: closes the disks of the last scan and scans again; 1.
    int Init();
    // ide_getinfo64: copies the information block; the number of disks.
    int GetInfo(riri::TqDiskInfo* info) const;
    // ide_read64 / ide_write64: 0 done; -1 for a disk not found or a failed
    // or short transfer.
    int Read(std::uint16_t disk, std::uint16_t count, std::uint64_t sector, void* buffer) const;
    int Write(std::uint16_t disk, std::uint16_t count, std::uint64_t sector, const void* data);
    // The disks of the last scan.
    int DiskCount() const { return static_cast<int>(info_.disk_count); }

  private:
    void CloseDisks();
    bool Holds(std::uint16_t disk) const { return disk < info_.disk_count; }

    hullgate::SectorFile disks_[riri::kMaxDisks];
    riri::TqDiskInfo info_{};
};

} // namespace dornick
