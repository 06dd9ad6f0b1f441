// The disks behind Hullgate: image files, the PC's physical drives or a
// test disk that fails on chosen sectors. The exported functions see only
// this interface.
#pragma once

#include <cstdint>

namespace hullgate {

constexpr std::uint32_t kSectorBytes = 512;
constexpr int kMaxDisks = 32;

// Results of a transfer.
constexpr int kOk = 0;
constexpr int kIoError = -5;     // the medium failed
constexpr int kBadRequest = -22; // no such disk, or sectors beyond its end

class DiskBackend
{
  public:
    virtual ~DiskBackend() = default;
    virtual int disk_count() const = 0;
    virtual std::uint64_t disk_sectors(int disk) const = 0;
    virtual int read(int disk, std::uint64_t sector, std::uint32_t count, void* buffer) = 0;
    virtual int write(int disk, std::uint64_t sector, std::uint32_t count, const void* data) = 0;
    virtual void wakeup(int disk) {}

    // Is [sector, sector + count) on an existing disk?
    bool holds(int disk, std::uint64_t sector, std::uint32_t count) const
    {
        if (disk < 0 || disk >= disk_count())
            return false;
        const std::uint64_t sectors = disk_sectors(disk);
        return sector <= sectors && count <= sectors - sector;
    }
};

} // namespace hullgate
