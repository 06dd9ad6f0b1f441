/*
 * Mounts one partition. tq_fs_mount reads the disk's partition table, checks that the entry lies
 * inside the disk and loads the driver through fill_driver_param. Unless the disk is marked sick,
 * it then scans every sector before data_off, healing unreadable ones and saving a changed
 * error_flag. After an unclean close it repairs the partition, except on the recorder-only type,
 * and in every successful case it finishes by rebuilding the time sections. The scan runs before
 * the repair, and the repaired data is synced before save_pdp records the pdp.
 */
#include "fs/mount.h"

#include "fs/buffer_cache.h"
#include "fs/disk_layout.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/fs_result.h"
#include "fs/hddlog.h"
#include "fs/partition_descriptor.h"
#include "fs/recovery.h"
#include "fs/time_sections.h"

#include <vector>

namespace riri {
namespace {

constexpr std::uint32_t kScanRunSectors = 16;
constexpr std::uint32_t kRecorderOnlyType = 1; // never repaired by the PC

// One unreadable metadata sector: rewritten with zeros when the disk lets
// it be read back (the sector is remapped), else the metadata is lost.
int heal_sector(FileSystem& fs, Driver& d, std::uint64_t sector)
{
    std::uint8_t data[kSectorSize] = {};
    const std::uint16_t disk = driver_disk(d);
    if (bread_multi_quiet(fs, disk, 1, sector, data) == 0)
        return kFsOk;
    if (bwrite_multi(fs, disk, 1, sector, data) != 0) {
        fs_trace(fs, "bwrite_multi2 error, disk_no %d, offset %llu\n", disk,
                 static_cast<unsigned long long>(sector));
        return kErrorFlagMetadata;
    }
    if (bread_multi_quiet(fs, disk, 1, sector, data) != 0) {
        fs_trace(fs, "bread_multi2 error, disk_no %d, offset %llu\n", disk,
                 static_cast<unsigned long long>(sector));
        return kErrorFlagMetadata;
    }
    hddlog_append(fs, d, kHddLogError, "tq_fs_mount discovery logic sector %llu",
                  static_cast<unsigned long long>(sector));
    return kFsOk;
}

// 0 when every sector before data_off reads (after healing), else 15.
std::uint32_t scan_metadata_region(FileSystem& fs, Driver& d)
{
    std::vector<std::uint8_t> run(kScanRunSectors * kSectorSize);
    // Reads in runs of kScanRunSectors. With data_off 40, the runs hold 16, 16 and then 8 sectors.
    for (std::uint32_t first = 0; first < d.pdp.data_off; first += kScanRunSectors) {
        const std::uint32_t count = std::min(kScanRunSectors, d.pdp.data_off - first);
        const std::uint64_t sector = driver_sector(d, first);
        if (bread_multi_quiet(fs, driver_disk(d), static_cast<std::uint16_t>(count), sector, run.data()) == 0)
            continue;
        // Only a run that failed as a whole is gone through sector by sector. The first sector
        // that cannot be healed ends the scan with kErrorFlagMetadata.
        for (std::uint32_t k = 0; k < count; ++k) {
            if (heal_sector(fs, d, sector + k) != kFsOk) {
                hddlog_append(fs, d, kHddLogError, "tq_fs_mount discovery phy sector %llu",
                              static_cast<unsigned long long>(sector + k));
                return kErrorFlagMetadata;
            }
        }
    }
    return 0;
}

void check_metadata_region(FileSystem& fs, Driver& d)
{
    const std::uint32_t flag = scan_metadata_region(fs, d);
    fs_trace(fs, "tq_fs_mount, error flag %d.\n", static_cast<int>(flag));
    // The pdp is saved only when the scan result differs from the stored error flag.
    if (flag == d.pdp.error_flag)
        return;
    fs_trace(fs, "tq_fs_mount, old error flag %d --> new error flag %d.\n",
             static_cast<int>(d.pdp.error_flag), static_cast<int>(flag));
    d.pdp.error_flag = flag;
    save_pdp(fs, d);
}

void repair_after_power_loss(FileSystem& fs, Driver& d)
{
    // On kRepairRefused nothing else runs, neither the directory repair nor the sync nor save_pdp.
    if (restore_fs41(fs, d) == kRepairRefused)
        return; // nothing written; the partition stays unusable until mended
    fs_trace(fs, "1 pdp->close stats 0x%x, current_cluster %d, collision count %d\n", d.pdp.close_state,
             static_cast<int>(d.pdp.current_cluster), static_cast<int>(d.pdp.collision_count));
    restore_ud_area(fs, d);
    // The repaired items reach the disk before the pdp that calls them closed.
    sync_dev(fs, driver_disk(d));
    save_pdp(fs, d);
}

} // namespace

int tq_fs_mount(FileSystem& fs, std::uint16_t disk, std::uint32_t partition)
{
    TqPartitionEntry entries[kPartitionsPerDisk];
    if (partition >= kPartitionsPerDisk || tq_read_partitions(fs, disk, entries) != kFsOk)
        return -1;
    const TqPartitionEntry& entry = entries[partition];
    if (entry.sectors == 0)
        return -1;
    // A disk number of kMaxDisks or more counts as zero sectors, so the entry is rejected below.
    const std::uint64_t disk_sectors = disk < kMaxDisks ? fs.disk_info.disk_sectors[disk] : 0;
    // Written as a subtraction, so start + sectors cannot overflow the test.
    if (entry.start >= disk_sectors || entry.sectors > disk_sectors - entry.start) {
        fs_trace(fs, "Error %d : partition %u beyond the disk\n", kFsBadArgument, partition);
        return -1;
    }
    Driver* d = fill_driver_param(fs, disk, partition, entry.start, entry.sectors);
    // The partition must have room for every cluster its pdp claims; otherwise the mount fails.
    if (!d || entry.sectors / d->pdp.sec_pre_clus < d->pdp.total_clus) {
        fs_trace(fs, "tq_fs_mount failed, partition crashed\n");
        return -1;
    }
    // A sick disk skips the scan and the repair but still gets its time sections and returns 0.
    if (d->pdp.error_flag == kErrorFlagSickDisk) {
        fs_trace(fs, "tq_fs_mount-----dev:%u  error flag %u.\n", disk, d->pdp.error_flag);
        rebuild_time_sections(fs, *d);
        return 0;
    }
    check_metadata_region(fs, *d);
    fs_trace(fs, "pdp->close stats 0x%x, current_cluster %d, collision count %d collision_curpos %d \n",
             d->pdp.close_state, static_cast<int>(d->pdp.current_cluster),
             static_cast<int>(d->pdp.collision_count), static_cast<int>(d->pdp.collision_curpos));
    if (d->pdp.close_state != kCloseStateClean && d->pdp.type != kRecorderOnlyType)
        repair_after_power_loss(fs, *d);
    rebuild_time_sections(fs, *d);
    return 0;
}

} // namespace riri
