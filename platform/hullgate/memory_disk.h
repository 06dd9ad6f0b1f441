// Test-only: sparse disks in memory; sectors never written read as zeros.
#pragma once

#include "platform/hullgate/disk_backend.h"

#include <array>
#include <map>
#include <vector>

namespace hullgate {

class MemoryDisk : public DiskBackend
{
  public:
    // One disk per entry, of that many sectors.
    explicit MemoryDisk(std::vector<std::uint64_t> disk_sectors) : sizes_(std::move(disk_sectors)) {}

    int disk_count() const override { return static_cast<int>(sizes_.size()); }
    std::uint64_t disk_sectors(int disk) const override;
    int read(int disk, std::uint64_t sector, std::uint32_t count, void* buffer) override;
    int write(int disk, std::uint64_t sector, std::uint32_t count, const void* data) override;

  private:
    using Sector = std::array<std::uint8_t, kSectorBytes>;
    std::vector<std::uint64_t> sizes_;
    std::map<std::pair<int, std::uint64_t>, Sector> sectors_;
};

} // namespace hullgate
