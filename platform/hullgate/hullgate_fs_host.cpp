/*
 * Builds the host-services record for a file-system instance whose disks are reached through
 * Hullgate's exported functions, with the computer's clock filling the time slots. Each adapter
 * ignores the context pointer and only reshapes its arguments for the export it calls.
 */
#include "platform/hullgate/hullgate_fs_host.h"

#include "platform/hullgate/computer_clock.h"
#include "platform/hullgate/hullgate.h"

namespace hullgate {
namespace {

// The 64-bit sector is split into the low and high words the export takes: sector 0x100000002 goes
// out as low 2, high 1.
int read_sectors(void*, std::uint16_t disk, std::uint16_t count, std::uint64_t sector, void* buffer)
{
    return ide_read64(disk, count, static_cast<std::uint32_t>(sector),
                      static_cast<std::uint32_t>(sector >> 32), buffer);
}

int write_sectors(void*, std::uint16_t disk, std::uint16_t count, std::uint64_t sector, const void* data)
{
    return ide_write64(disk, count, static_cast<std::uint32_t>(sector),
                       static_cast<std::uint32_t>(sector >> 32), data);
}

int disk_info(void*, riri::TqDiskInfo* info)
{
    // Only the sizes are checked; the cast also relies on both records laying out their fields
    // alike.
    static_assert(sizeof(ide_disk_info) == sizeof(riri::TqDiskInfo), "same record");
    return ide_getinfo64(reinterpret_cast<ide_disk_info*>(info));
}

void wakeup(void*, std::uint16_t disk)
{
    ide_wakeup(disk);
}

} // namespace

riri::FsHost hullgate_fs_host(void* context)
{
    // The fields are positional, so this order must follow the declaration of riri::FsHost.
    return riri::FsHost{context,
                        read_sectors,
                        write_sectors,
                        disk_info,
                        wakeup,
                        computer_local_time,
                        computer_tick_ms,
                        computer_sleep_ms,
                        nullptr,
                        nullptr};
}

} // namespace hullgate
