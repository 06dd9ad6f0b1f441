/*
 * Serves sparse disks held in memory: a map keyed by disk and sector holds only the sectors ever
 * written, and reads fill the rest with zeros.
 */
#include "platform/hullgate/memory_disk.h"

#include <cstring>

namespace hullgate {

std::uint64_t MemoryDisk::disk_sectors(int disk) const
{
    return disk >= 0 && disk < disk_count() ? sizes_[static_cast<std::size_t>(disk)] : 0;
}

int MemoryDisk::read(int disk, std::uint64_t sector, std::uint32_t count, void* buffer)
{
    // A range that holds refuses fails as a whole, before any byte is copied.
    if (!holds(disk, sector, count))
        return kBadRequest;
    auto* out = static_cast<std::uint8_t*>(buffer);
    for (std::uint32_t i = 0; i < count; ++i, out += kSectorBytes) {
        // Each sector is looked up on its own, so a read may mix written sectors and zero gaps.
        auto it = sectors_.find({disk, sector + i});
        if (it == sectors_.end())
            std::memset(out, 0, kSectorBytes);
        else
            std::memcpy(out, it->second.data(), kSectorBytes);
    }
    return kOk;
}

int MemoryDisk::write(int disk, std::uint64_t sector, std::uint32_t count, const void* data)
{
    if (!holds(disk, sector, count))
        return kBadRequest;
    const auto* in = static_cast<const std::uint8_t*>(data);
    // operator[] creates a missing sector, and the copy then fills all of it.
    for (std::uint32_t i = 0; i < count; ++i, in += kSectorBytes)
        std::memcpy(sectors_[{disk, sector + i}].data(), in, kSectorBytes);
    return kOk;
}

} // namespace hullgate
