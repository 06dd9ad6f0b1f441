/*
 * Starts an instance in two calls made under the host's lock. Preinit frees every slot, resets the
 * buffer cache and installs the hooks; init asks the raw layer for the disks, resets slots and
 * cache again, mounts each non-empty partition of each disk, and leaves a placeholder slot for any
 * that cannot be mounted. It then prepares each type's work driver and appends an init record to
 * every loaded slot's disk log, returning whether any slot is usable.
 */
#include "fs/file_sys_init.h"

#include "fs/buffer_cache.h"
#include "fs/disk_layout.h"
#include "fs/driver_report.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/fs_result.h"
#include "fs/hddlog.h"
#include "fs/mount.h"
#include "fs/partition_descriptor.h"
#include "fs/recording_ring.h"

#include <cstring>

namespace riri {
namespace {

const char kVersionText[] = "4.1";

// The raw layer's count is trusted only up to the table it fills.
std::uint32_t read_disk_info(FileSystem& fs)
{
    fs.disk_info = TqDiskInfo{};
    // With no getinfo hook the count is -1 and the instance sees no disks.
    const int count = fs.host.disk_getinfo ? fs.host.disk_getinfo(fs.host.context, &fs.disk_info) : -1;
    if (count < 0)
        return 0;
    if (count > kMaxDisks) {
        fs_trace(fs, "Error %d : ide_getinfo64(&disk_info) reports %d disks\n", kFsBadArgument, count);
        // Clamping keeps the disk loops within the kMaxDisks entries of disk_sectors.
        return kMaxDisks;
    }
    return static_cast<std::uint32_t>(count);
}

void load_disk(FileSystem& fs, std::uint16_t disk)
{
    char magic[8] = {};
    // The magic text is only traced; 7 bytes go into a zeroed 8-byte buffer so it stays
    // terminated, and a failed read leaves it empty without stopping the load.
    if (BufferHead* bh = bread(fs, disk, kMagicSector)) {
        std::memcpy(magic, bh->data, 7);
        brelse(fs, bh);
    }
    fs_trace(fs, "DISK_MBR_SEC data:%s\n", magic);
    fs_trace(fs, "disk %d:\n", disk);
    TqPartitionEntry entries[kPartitionsPerDisk];
    if (tq_read_partitions(fs, disk, entries) != kFsOk) {
        fs_trace(fs, "read tqfs partitions failed.\n");
        // With an unreadable table only partition 0 gets a placeholder.
        tq_init_pdp(fs, disk, 0);
        return;
    }
    for (std::uint32_t part = 0; part < kPartitionsPerDisk; ++part) {
        if (entries[part].sectors == 0)
            continue;
        fs_trace(fs, "partition %u:\n", part);
        if (tq_fs_mount(fs, disk, part) != 0) {
            // A failed mount may still hold a slot; it is released first because tq_init_pdp
            // refuses a partition that already has one.
            release_driver(fs, disk, part);
            tq_init_pdp(fs, disk, part);
        }
    }
}

// Calls on other threads read the lock pair before they hold the lock: a
// host that hands in the pair it installed before has nothing written
// under them.
void store_lock_pair(FsHooks& installed, const FsHooks& hooks)
{
    if (installed.context != hooks.context)
        installed.context = hooks.context;
    if (installed.lock != hooks.lock)
        installed.lock = hooks.lock;
    if (installed.unlock != hooks.unlock)
        installed.unlock = hooks.unlock;
}

} // namespace

int tq_file_sys_preinit(FileSystem& fs, const FsHooks& hooks)
{
    free_all_drivers(fs);
    buffer_init(fs);
    ++fs.handle_generation;
    store_lock_pair(fs.hooks, hooks);
    fs.hooks.disk_wakeup = hooks.disk_wakeup;
    fs.hooks.file_verify = hooks.file_verify;
    return kFsOk;
}

void tq_set_lock_hooks(FileSystem& fs, const FsHooks& hooks)
{
    store_lock_pair(fs.hooks, hooks);
    fs.hooks.disk_wakeup = hooks.disk_wakeup;
}

int tq_file_sys_init(FileSystem& fs, std::uint32_t* usable, const PackedTime* shutdown)
{
    *usable = 0;
    fs.shutdown_time = shutdown ? *shutdown : kZeroTime;
    fs.disk_count = read_disk_info(fs);
    fs_trace(fs, "RIRI Version %s, Built in %s %s\n", kVersionText, __DATE__, __TIME__);
    fs_trace(fs, "g_disk_num = %d\n", static_cast<int>(fs.disk_count));
    for (std::uint32_t i = 0; i < fs.disk_count; ++i)
        fs_trace(fs, "DISK:%u, capa:%lld\n", i + 1, static_cast<long long>(fs.disk_info.disk_sectors[i]));

    buffer_init(fs);
    free_all_drivers(fs);
    for (std::uint32_t disk = 0; disk < fs.disk_count; ++disk)
        load_disk(fs, static_cast<std::uint16_t>(disk));
    prepare_work_drivers(fs);

    for (Driver& d : fs.drivers) {
        if (driver_is_free(d))
            continue;
        if (driver_is_usable(d))
            ++*usable;
        // fill_driver_param and tq_init_pdp both leave type below kDriverTypeCount, so it can
        // index work_driver.
        const int work = fs.work_driver[d.pdp.type];
        const int work_disk = work == kNoDriver ? -1 : driver_disk(fs.drivers[work]);
        const int work_part =
            work == kNoDriver ? -1 : static_cast<int>(fs.drivers[work].pdp.partition_number);
        hddlog_append(
            fs, d, kHddLogInfo,
            "Init tqfs, current %d-%d, g_disk_num %d, [%s] Type: %d, error_flag %d, totol cluster %d, "
            "current_cluster %d",
            work_disk, work_part, static_cast<int>(fs.disk_count), "", static_cast<int>(d.pdp.type),
            static_cast<int>(d.pdp.error_flag), static_cast<int>(d.pdp.total_clus),
            static_cast<int>(d.pdp.current_cluster));
    }
    fs_trace(fs, "tq_file_sys_init() end============================\n");
    print_driver_tables(fs);
    // Placeholders are counted as loaded but not usable, so a run where every mount failed returns
    // 7.
    return *usable == 0 ? kFsNoUsableDriver : kFsOk;
}

} // namespace riri
