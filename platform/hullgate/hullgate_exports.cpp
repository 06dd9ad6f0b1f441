// The exported functions over whichever backend ide_init chose. Several
// file-system instances and threads call in at once, so every call holds the
// one lock.
#include "platform/hullgate/hullgate.h"

#include "platform/hullgate/file_disk_backend.h"
#include "platform/hullgate/os_error.h"
#include "platform/hullgate/recorder_drives.h"
#include "platform/hullgate/system_disks.h"

#include <mutex>
#include <new>

namespace hullgate {
namespace {

std::mutex g_lock;
std::unique_ptr<DiskBackend> g_disks;

std::uint64_t sector_of(std::uint32_t low, std::uint32_t high)
{
    return static_cast<std::uint64_t>(high) << 32 | low;
}

// The recorder's disks among the images of KESTRIN_DISK_IMAGES or the PC's
// drives. *missing: the system's error when images are named and none of
// them opens, else 0.
std::unique_ptr<DiskBackend> open_configured_disks(std::uint32_t* missing)
{
    RecorderDriveScan scan = scan_recorder_drives();
    *missing = 0;
    if (images_named() && scan.drives_opened == 0)
        *missing = scan.stop_error != 0 ? scan.stop_error : os_not_ready_error();
    auto disks = std::make_unique<FileDiskBackend>();
    for (SectorFile& drive : scan.disks) {
        const std::uint64_t sectors = drive_sectors(drive);
        disks->add_disk(std::move(drive), sectors);
    }
    return disks;
}

// Every caller is another module, which cannot catch what an export
// throws: the body's exception (no memory, a lock the system refuses) stops
// here and the export answers `failure`, with the system's error for no
// memory.
template <typename Body> int answer_or(int failure, Body body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        set_os_last_error(os_no_memory_error());
    } catch (...) {
    }
    return failure;
}

} // namespace

void use_backend(std::unique_ptr<DiskBackend> backend)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_disks = std::move(backend);
}

} // namespace hullgate

using namespace hullgate;

// A missing image fails as a missing drive would: the system's last error
// tells the caller why.
extern "C" int HULLGATE_CALL ide_init(void)
{
    return answer_or(-1, [] {
        std::uint32_t missing = 0;
        // A refused reopen keeps the disks that were open.
        std::unique_ptr<DiskBackend> disks = open_configured_disks(&missing);
        {
            std::lock_guard<std::mutex> hold(g_lock);
            g_disks = std::move(disks);
        }
        if (missing == 0)
            return 0;
        set_os_last_error(missing);
        return -1;
    });
}

extern "C" int HULLGATE_CALL ide_getinfo64(ide_disk_info* info)
{
    return answer_or(-1, [info] {
        std::lock_guard<std::mutex> hold(g_lock);
        if (!info || !g_disks)
            return -1;
        *info = ide_disk_info{};
        const int count = g_disks->disk_count() > kMaxDisks ? kMaxDisks : g_disks->disk_count();
        info->disk_count = static_cast<std::uint32_t>(count);
        info->controller_count = static_cast<std::uint32_t>((count + 1) / 2);
        info->occupied_slots = count == 32 ? 0xFFFFFFFFu : (1u << count) - 1;
        for (int disk = 0; disk < count; ++disk)
            info->disk_sectors[disk] = g_disks->disk_sectors(disk);
        return count;
    });
}

extern "C" int HULLGATE_CALL ide_read64(uint16_t disk, uint16_t count, uint32_t sector_low,
                                        uint32_t sector_high, void* buffer)
{
    return answer_or(kIoError, [&] {
        std::lock_guard<std::mutex> hold(g_lock);
        if (!g_disks || !buffer)
            return kBadRequest;
        return g_disks->read(disk, sector_of(sector_low, sector_high), count, buffer);
    });
}

extern "C" int HULLGATE_CALL ide_write64(uint16_t disk, uint16_t count, uint32_t sector_low,
                                         uint32_t sector_high, const void* data)
{
    return answer_or(kIoError, [&] {
        std::lock_guard<std::mutex> hold(g_lock);
        if (!g_disks || !data)
            return kBadRequest;
        return g_disks->write(disk, sector_of(sector_low, sector_high), count, data);
    });
}

// Images and the drives under test need no spin-down; the calls succeed.
extern "C" int HULLGATE_CALL ide_setstandby(uint16_t disk)
{
    return 0;
}

extern "C" int HULLGATE_CALL ide_setstandby_multi(uint32_t disk_mask)
{
    return 0;
}

extern "C" int HULLGATE_CALL ide_wakeup(uint16_t disk)
{
    return answer_or(0, [disk] {
        std::lock_guard<std::mutex> hold(g_lock);
        if (g_disks && disk < g_disks->disk_count())
            g_disks->wakeup(disk);
        return 0;
    });
}
