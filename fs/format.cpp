/*
 * Formats partitions. tq_format_driver checks the cluster size and the partition entry, computes
 * the geometry, releases any loaded slot, zeroes the ud and free-used areas, writes the pdp and a
 * cleared temp sector as mirrored pairs, then zeroes both directory areas and the index area with
 * reserved clusters marked. The disk log is initialised through a temporary Driver that never
 * enters the table. tq_format_disk rewrites the partition table as one partition over the whole
 * disk, formats it with 4096-sector clusters and mounts it.
 */
#include "fs/format.h"

#include "fs/buffer_cache.h"
#include "fs/dir_item.h"
#include "fs/disk_layout.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/fs_result.h"
#include "fs/geometry.h"
#include "fs/hddlog.h"
#include "fs/index_item.h"
#include "fs/mount.h"
#include "fs/partition_descriptor.h"
#include "fs/sys_services.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace riri {
namespace {

constexpr std::uint16_t kZeroRun = 16;
constexpr std::uint32_t kDiskFormatClusterSectors = 4096;
// The disk log ends here; a smaller reserved region would put it over data.
constexpr std::uint64_t kSmallestReservedRegion = kHddLogOffset + kHddLogSectors;

// 0, or 4 when a write failed.
int zero_sectors(FileSystem& fs, std::uint16_t disk, std::uint64_t first, std::uint64_t count)
{
    // One static run of 16 zero sectors backs every write, so no call writes more than 16 sectors.
    static const std::uint8_t zeros[kZeroRun * kSectorSize] = {};
    int result = kFsOk;
    for (std::uint64_t done = 0; done < count; done += kZeroRun) {
        // The last run is shorter: a count of 40 writes 16, 16, then 8 sectors.
        const auto n = static_cast<std::uint16_t>(std::min<std::uint64_t>(kZeroRun, count - done));
        if (bwrite_multi(fs, disk, n, first + done, zeros) != 0)
            result = kFsNoBuffer;
    }
    return result;
}

// Sets the first byte of `item_size`-byte items 0 .. rev_clus - 1 of an area.
int mark_reserved_items(FileSystem& fs, std::uint16_t disk, std::uint64_t area, std::uint32_t rev_clus,
                        std::uint32_t item_size, std::uint8_t value)
{
    // Each pass covers one sector's worth of items; with item size 1, as for the index area,
    // rev_clus of 2 * kSectorSize + 1 touches three sectors.
    const std::uint32_t per_sector = kSectorSize / item_size;
    for (std::uint32_t first = 0; first < rev_clus; first += per_sector) {
        BufferHead* bh = bread(fs, disk, area + first / per_sector);
        if (!bh)
            return kFsNoBuffer;
        for (std::uint32_t c = first; c < rev_clus && c < first + per_sector; ++c)
            bh->data[(c - first) * item_size] = value;
        mark_dirty(bh);
        brelse(fs, bh);
    }
    sync_dev(fs, disk);
    return kFsOk;
}

Pdp new_pdp(const PartitionGeometry& g, std::uint16_t disk, std::uint32_t partition, std::uint64_t start,
            std::uint32_t c)
{
    // The ud, disk log, free-used and optional player and log areas all sit at fixed offsets from
    // data_off, inside the reserved clusters.
    Pdp p{};
    p.close_state = kCloseStateClean;
    p.bytes_per_sector = kSectorSize;
    p.sec_pre_clus = c;
    p.rev_clus = g.rev_clus;
    p.index_off = g.index_off;
    p.dir_off = kFirstDirStartSector;
    p.second_dir_off = g.second_dir_off;
    p.data_off = g.data_off;
    p.total_clus = g.total_clus;
    p.tpoffset = kPdpSector;
    p.tpoffset2 = kPdpMirrorSector;
    p.temp_off = kTempSector;
    p.temp_mirror_off = kTempMirrorSector;
    p.check_flag = kCheckFlag;
    p.disk_number = disk;
    p.partition_number = partition;
    p.ud_off = g.data_off;
    p.ud_item_size = 16;
    p.ud_item_count = kUdItemCount;
    p.ud_first_item = 1;
    p.ud_last_item = 1;
    p.hddlog_off = g.data_off + kHddLogOffset;
    p.hddlog_sectors = kHddLogSectors;
    p.partition_start = start;
    p.free_used_offset = g.data_off + kFreeUsedOffset;
    p.free_used_sectors = kFreeUsedSectors;
    // The geometry sets these flags only when the reserved clusters extend past the end of the
    // area.
    if (g.has_player_area) {
        p.player_off = g.data_off + kPlayerAreaOffset;
        p.player_sectors = kPlayerAreaSectors;
    }
    if (g.has_log_area) {
        p.log_off = g.data_off + kLogAreaOffset;
        p.log_sectors = kLogAreaSectors;
    }
    return p;
}

// The pdp pair and the cleared temp sector pair.
int write_key_sectors(FileSystem& fs, const Pdp& p)
{
    const std::uint16_t disk = static_cast<std::uint16_t>(p.disk_number);
    const std::uint64_t start = p.partition_start;
    BufferHead* bh = bread(fs, disk, start + kPdpSector);
    if (!bh)
        return kFsNoBuffer;
    // Cleared before encoding so bytes past the encoding are zero, unlike save_pdp, which keeps
    // the old trailing bytes.
    std::memset(bh->data, 0, kSectorSize);
    pdp_encode(p, bh->data);
    const int pdp_written = keydata_write(fs, disk, start + kPdpSector, start + kPdpMirrorSector, bh);
    // When the pdp pair fails, the temp pair is left unwritten.
    if (pdp_written != kFsOk)
        return pdp_written;
    bh = bread(fs, disk, start + kTempSector);
    if (!bh)
        return kFsNoBuffer;
    std::memset(bh->data, 0, kSectorSize);
    return keydata_write(fs, disk, start + kTempSector, start + kTempMirrorSector, bh);
}

// Steps that lay the areas out; the pdp is already on the disk.
int init_areas(FileSystem& fs, const Pdp& p, const PartitionGeometry& g)
{
    const std::uint16_t disk = static_cast<std::uint16_t>(p.disk_number);
    const std::uint64_t start = p.partition_start;
    int result = init_dir_area(fs, disk, start + kFirstDirStartSector, start + g.second_dir_off, g.rev_clus,
                               g.dir_size);
    if (result != kFsOk) {
        fs_trace(fs,
                 "Error %d : init_dir_area(disk_no, start_sector + FIRST_DIR_START_SEC, start_sector + "
                 "second_dir, rev_clus, dir_size)\n",
                 result);
        return result;
    }
    result = init_index_area(fs, disk, start + g.index_off, g.rev_clus, g.index_size);
    if (result != kFsOk) {
        fs_trace(fs,
                 "Error %d : init_index_area(disk_no, start_sector + index_offset, rev_clus, index_size)\n",
                 result);
        return result;
    }
    result = init_rev_clus(fs, disk);
    if (result != kFsOk)
        fs_trace(fs, "Error %d : init_rev_clus(disk_no)\n", result);
    return result;
}

} // namespace

int init_dir_area(FileSystem& fs, std::uint16_t disk, std::uint64_t first_dir, std::uint64_t second_dir,
                  std::uint32_t rev_clus, std::uint32_t dir_size)
{
    for (std::uint64_t area : {first_dir, second_dir}) {
        // An area of 0 is skipped, so a caller can omit the second directory.
        if (area == 0)
            continue;
        sync_dev(fs, disk);
        int result = zero_sectors(fs, disk, area, dir_size);
        if (result == kFsOk)
            result = mark_reserved_items(fs, disk, area, rev_clus, kDirItemSize, kDirReserved);
        if (result != kFsOk)
            return result;
    }
    return kFsOk;
}

int init_index_area(FileSystem& fs, std::uint16_t disk, std::uint64_t index_start, std::uint32_t rev_clus,
                    std::uint32_t index_size)
{
    sync_dev(fs, disk);
    const int result = zero_sectors(fs, disk, index_start, index_size);
    if (result != kFsOk)
        return result;
    // In the index area each cluster is one byte, and the reserved ones get make_index_item(0,
    // kIndexReserved).
    return mark_reserved_items(fs, disk, index_start, rev_clus, 1, make_index_item(0, kIndexReserved));
}

int init_rev_clus(FileSystem&, std::uint16_t)
{
    // Does nothing and reports success, so the last step of init_areas never fails.
    return kFsOk;
}

int tq_format_driver(FileSystem& fs, std::uint16_t disk, std::uint32_t partition, std::uint32_t c)
{
    fs_trace(fs, "tq_format_driver(disk_no = %d, part = %d, sector_per_clus = %d)\n", disk,
             static_cast<int>(partition), static_cast<int>(c));
    wake_disk(fs, disk);
    // The cluster size must be a non-zero power of two: 4096 passes, while 3000 fails because 3000
    // & 2999 is non-zero.
    if (partition >= kPartitionsPerDisk || c == 0 || (c & (c - 1)) != 0) {
        fs_trace(fs, "tq_format_driver bad parameter\n");
        return kFsBadArgument;
    }
    TqPartitionEntry entries[kPartitionsPerDisk];
    if (tq_read_partitions(fs, disk, entries) != kFsOk) {
        fs_trace(fs, "tq_format_driver read partition failed\n");
        return kFsBadArgument;
    }
    const TqPartitionEntry& entry = entries[partition];
    // Checked only for a disk the instance counted; comparing against disk size minus start, after
    // start is known to be below it, cannot overflow.
    const bool beyond_disk =
        disk < fs.disk_count && (entry.start >= fs.disk_info.disk_sectors[disk] ||
                                 entry.sectors > fs.disk_info.disk_sectors[disk] - entry.start);
    PartitionGeometry g{};
    if (entry.sectors == 0 || beyond_disk || !partition_geometry(entry.sectors, c, &g) ||
        static_cast<std::uint64_t>(g.rev_clus) * c < kSmallestReservedRegion) {
        fs_trace(fs, "tq_format_driver bad size of partition, %d\n",
                 static_cast<int>(entry.sectors & 0xFFFFFFFF));
        return kFsBadArgument;
    }
    // A driver still loaded would save its old pdp over the new one.
    release_driver(fs, disk, partition);
    const Pdp p = new_pdp(g, disk, partition, entry.start, c);
    // The ud area is zeroed whatever the write result.
    zero_sectors(fs, disk, entry.start + p.ud_off, kUdAreaSectors);
    const std::uint64_t reserved_end = g.data_off + static_cast<std::uint64_t>(g.rev_clus) * c;
    // The free-used area is zeroed only when it lies wholly inside the reserved clusters;
    // otherwise it is traced and skipped.
    if (p.free_used_offset + static_cast<std::uint64_t>(kFreeUsedSectors) <= reserved_end)
        zero_sectors(fs, disk, entry.start + p.free_used_offset, kFreeUsedSectors);
    else
        fs_trace(fs, "tq_read_from_rev_area--free_used_offset:%u\n", p.free_used_offset);
    int result = write_key_sectors(fs, p);
    if (result == kFsOk)
        result = init_areas(fs, p, g);
    if (result != kFsOk)
        return result;
    // The partition stays unloaded after formatting; only a later mount, as tq_format_disk does,
    // puts it in the table.
    Driver fresh{};
    fresh.pdp = p;
    hddlog_init_header(fs, fresh);
    sync_dev(fs, disk);
    hddlog_append(fs, fresh, kHddLogOperation, "format");
    sync_dev(fs, disk);
    return kFsOk;
}

int tq_format_disk(FileSystem& fs, std::uint16_t disk)
{
    if (disk >= fs.disk_count) {
        fs_trace(fs, "Error %d : tq_format_disk(%d) no such disk\n", kFsBadArgument, disk);
        return kFsBadArgument;
    }
    for (std::uint32_t part = 0; part < kPartitionsPerDisk; ++part)
        release_driver(fs, disk, part);
    // One entry from sector 0 over the whole disk; the other three are empty.
    TqPartitionEntry entries[kPartitionsPerDisk] = {
        {0, fs.disk_info.disk_sectors[disk]}, {0, 0}, {0, 0}, {0, 0}};
    int result = tq_write_partitions(fs, disk, entries);
    if (result == kFsOk)
        result = tq_format_driver(fs, disk, 0, kDiskFormatClusterSectors);
    // A failed mount is reported as 1.
    if (result == kFsOk && tq_fs_mount(fs, disk, 0) != 0)
        result = kFsBadArgument;
    if (result != kFsOk)
        fs_trace(fs, "Error %d : tq_format_disk(%d)\n", result, disk);
    return result;
}

} // namespace riri
