#include "fs/file_sys_init.h"

#include "fs/buffer_cache.h"
#include "fs/disk_layout.h"
#include "fs/driver_report.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/fs_result.h"
#include "fs/hddlog.h"
#include "fs/partition_descriptor.h"

#include <cstring>

namespace riri {
namespace {

const char kVersionText[] = "4.1";

// The raw layer's count is trusted only up to the table it fills.
std::uint32_t read_disk_info(FileSystem& fs)
{
    fs.disk_info = TqDiskInfo{};
    const int count = fs.host.disk_getinfo ? fs.host.disk_getinfo(fs.host.context, &fs.disk_info) : -1;
    if (count < 0)
        return 0;
    if (count > kMaxDisks) {
        fs_trace(fs, "Error %d : ide_getinfo64(&disk_info) reports %d disks\n", kFsBadArgument, count);
        return kMaxDisks;
    }
    return static_cast<std::uint32_t>(count);
}

// Loads one partition; a partition that cannot be loaded leaves nothing.
bool mount_partition(FileSystem& fs, std::uint16_t disk, std::uint32_t part, const TqPartitionEntry& entry)
{
    const std::uint64_t disk_sectors = fs.disk_info.disk_sectors[disk];
    if (entry.start >= disk_sectors || entry.sectors > disk_sectors - entry.start) {
        fs_trace(fs, "Error %d : partition %u beyond the disk\n", kFsBadArgument, part);
        return false;
    }
    Driver* d = fill_driver_param(fs, disk, part, entry.start, entry.sectors);
    if (!d || entry.sectors / d->pdp.sec_pre_clus < d->pdp.total_clus) {
        fs_trace(fs, "tq_fs_mount failed, partition crashed\n");
        return false;
    }
    fs_trace(fs, "pdp->close stats 0x%x, current_cluster %d, collision count %d collision_curpos %d \n",
             d->pdp.close_state, static_cast<int>(d->pdp.current_cluster),
             static_cast<int>(d->pdp.collision_count), static_cast<int>(d->pdp.collision_curpos));
    return true;
}

void load_disk(FileSystem& fs, std::uint16_t disk)
{
    char magic[8] = {};
    if (BufferHead* bh = bread(fs, disk, kMagicSector)) {
        std::memcpy(magic, bh->data, 7);
        brelse(fs, bh);
    }
    fs_trace(fs, "DISK_MBR_SEC data:%s\n", magic);
    fs_trace(fs, "disk %d:\n", disk);
    TqPartitionEntry entries[kPartitionsPerDisk];
    if (tq_read_partitions(fs, disk, entries) != kFsOk) {
        fs_trace(fs, "read tqfs partitions failed.\n");
        tq_init_pdp(fs, disk, 0);
        return;
    }
    for (std::uint32_t part = 0; part < kPartitionsPerDisk; ++part) {
        if (entries[part].sectors == 0)
            continue;
        fs_trace(fs, "partition %u:\n", part);
        if (!mount_partition(fs, disk, part, entries[part])) {
            release_driver(fs, disk, part);
            tq_init_pdp(fs, disk, part);
        }
    }
}

} // namespace

int tq_file_sys_preinit(FileSystem& fs, const FsHooks& hooks)
{
    free_all_drivers(fs);
    buffer_init(fs);
    ++fs.handle_generation;
    fs.hooks = hooks;
    return kFsOk;
}

void tq_set_lock_hooks(FileSystem& fs, const FsHooks& hooks)
{
    fs.hooks.context = hooks.context;
    fs.hooks.disk_wakeup = hooks.disk_wakeup;
    fs.hooks.lock = hooks.lock;
    fs.hooks.unlock = hooks.unlock;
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
    ++fs.handle_generation;
    for (std::uint32_t disk = 0; disk < fs.disk_count; ++disk)
        load_disk(fs, static_cast<std::uint16_t>(disk));

    for (Driver& d : fs.drivers) {
        if (driver_is_free(d))
            continue;
        if (driver_is_usable(d))
            ++*usable;
        hddlog_append(
            fs, d, kHddLogInfo,
            "Init tqfs, current %d-%d, g_disk_num %d, [%s] Type: %d, error_flag %d, totol cluster %d, "
            "current_cluster %d",
            -1, -1, static_cast<int>(fs.disk_count), "", static_cast<int>(d.pdp.type),
            static_cast<int>(d.pdp.error_flag), static_cast<int>(d.pdp.total_clus),
            static_cast<int>(d.pdp.current_cluster));
    }
    fs_trace(fs, "tq_file_sys_init() end============================\n");
    print_driver_tables(fs);
    return *usable == 0 ? kFsNoUsableDriver : kFsOk;
}

} // namespace riri
