#include "platform/hullgate/hullgate_fs_host.h"

#include "fs/date_time.h"
#include "platform/hullgate/hullgate.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace hullgate {
namespace {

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
    static_assert(sizeof(ide_disk_info) == sizeof(riri::TqDiskInfo), "same record");
    return ide_getinfo64(reinterpret_cast<ide_disk_info*>(info));
}

void wakeup(void*, std::uint16_t disk)
{
    ide_wakeup(disk);
}

// The computer's local standard time, as the recorder's clock keeps it.
riri::PackedTime local_time(void*)
{
    riri::DateTime now{};
    now.FromSeconds(static_cast<std::int64_t>(std::time(nullptr)));
    return riri::packed_time_make({now.year, now.month, now.day, now.hour, now.minute, now.second});
}

std::uint32_t tick_ms(void*)
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void sleep_ms(void*, std::uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

riri::FsHost hullgate_fs_host(void* context)
{
    return riri::FsHost{context,    read_sectors, write_sectors, disk_info, wakeup,
                        local_time, tick_ms,      sleep_ms,      nullptr};
}

} // namespace hullgate
