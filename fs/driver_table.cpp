/*
 * Manages the instance's fixed array of driver slots, each holding a partition's decoded pdp plus
 * run-time state. A slot counts as free when driver_is_free says so; release and free_all only set
 * its type to kFreeSlotType, and find_driver matches only occupied slots by disk and partition.
 * fill_driver_param reads and checks the mirrored pdp pair, installs it in the slot that held that
 * partition or else the first free one, then loads the temp sector. save_pdp writes the temp copy
 * and pdp back as mirrored pairs and syncs the disk.
 */
#include "fs/driver_table.h"

#include "fs/buffer_cache.h"
#include "fs/disk_layout.h"
#include "fs/file_system.h"
#include "fs/fs_result.h"
#include "fs/hddlog.h"

#include <cstring>

namespace riri {
namespace {

// Sets the caller's disk, partition and absolute start over whatever the pdp decoded, unlinks the
// slot from any type ring and clears pending temp and log changes.
void reset_run_time_fields(Driver& d, std::uint16_t disk, std::uint32_t partition, std::uint64_t start)
{
    d.pdp.partition_start = start;
    d.pdp.disk_number = disk;
    d.pdp.partition_number = partition;
    d.pdp.temp_changed_byte = 0;
    d.pdp.hddlog_state = kHddLogUsable;
    d.pdp.hddlog_changed = 0;
    d.temp_changed = false;
    d.ring_prev = d.ring_next = kNoDriver;
    d.ring_key = 0;
}

// The slot that served this partition before keeps its temp copy.
int slot_for(FileSystem& fs, std::uint16_t disk, std::uint32_t partition)
{
    const int same = find_driver(fs, disk, partition);
    return same != kNoDriver ? same : get_empty_driver(fs);
}

std::uint32_t temp_mirror_of(const Pdp& pdp)
{
    return pdp.temp_mirror_off ? pdp.temp_mirror_off : kTempMirrorSector;
}

void load_temp_copy(FileSystem& fs, Driver& d)
{
    // When the pair cannot be read, temp_copy keeps whatever the slot held before, which for a
    // reused slot is its earlier load.
    BufferHead* bh = bread_multi2(fs, driver_disk(d), driver_sector(d, d.pdp.temp_off),
                                  driver_sector(d, temp_mirror_of(d.pdp)));
    if (!bh)
        return;
    std::memcpy(d.temp_copy, bh->data, kSectorSize);
    brelse(fs, bh);
}

// Replaces the first `len` bytes of a mirrored pair and writes both copies.
int write_key_pair(FileSystem& fs, const Driver& d, std::uint32_t primary, std::uint32_t mirror,
                   const std::uint8_t* bytes, std::size_t len)
{
    const std::uint64_t p = driver_sector(d, primary);
    const std::uint64_t m = driver_sector(d, mirror);
    BufferHead* bh = bread_multi2(fs, driver_disk(d), p, m);
    if (!bh)
        return kFsNoBuffer;
    // Only the first len bytes change; the rest of the sector keeps what was read, so a pdp
    // encoding shorter than a sector leaves the trailing bytes as they were on disk.
    std::memcpy(bh->data, bytes, len);
    return keydata_write(fs, driver_disk(d), p, m, bh);
}

} // namespace

int find_driver(const FileSystem& fs, std::uint16_t disk, std::uint32_t partition)
{
    for (int i = 0; i < kDriverSlots; ++i) {
        const Driver& d = fs.drivers[i];
        if (!driver_is_free(d) && d.pdp.disk_number == disk && d.pdp.partition_number == partition)
            return i;
    }
    return kNoDriver;
}

Driver* get_pdp(FileSystem& fs, std::uint16_t disk, std::uint32_t partition)
{
    const int slot = find_driver(fs, disk, partition);
    return slot == kNoDriver ? nullptr : &fs.drivers[slot];
}

int get_empty_driver(FileSystem& fs)
{
    for (int i = 0; i < kDriverSlots; ++i)
        if (driver_is_free(fs.drivers[i]))
            return i;
    fs_trace(fs, "get_empty_driver failed!!!!!!!!!!!!!\n");
    return kNoDriver;
}

void free_all_drivers(FileSystem& fs)
{
    for (Driver& d : fs.drivers)
        d.pdp.type = kFreeSlotType;
}

int tq_init_pdp(FileSystem& fs, std::uint16_t disk, std::uint32_t partition)
{
    if (find_driver(fs, disk, partition) != kNoDriver) {
        fs_trace(fs, "error tq_init_pdp (%d, %d)\n", disk, static_cast<int>(partition));
        return -1;
    }
    const int slot = get_empty_driver(fs);
    if (slot == kNoDriver)
        return -1;
    Driver& d = fs.drivers[slot];
    // The whole slot is reset, temp_copy included, so the placeholder carries no data from a
    // previous occupant; its start sector is 0.
    d = Driver{};
    d.pdp.type = 0;
    d.pdp.error_flag = kErrorFlagMetadata;
    reset_run_time_fields(d, disk, partition, 0);
    return 0;
}

int release_driver(FileSystem& fs, std::uint16_t disk, std::uint32_t partition)
{
    Driver* d = get_pdp(fs, disk, partition);
    if (!d)
        return -1;
    d->pdp.type = kFreeSlotType;
    return 0;
}

Driver* fill_driver_param(FileSystem& fs, std::uint16_t disk, std::uint32_t partition, std::uint64_t start,
                          std::uint64_t sectors)
{
    BufferHead* bh = bread_multi2(fs, disk, start + kPdpSector, start + kPdpMirrorSector);
    if (!bh) {
        fs_trace(fs, "fill_driver_param NULL\n");
        return nullptr;
    }
    Pdp pdp = pdp_decode(bh->data);
    brelse(fs, bh);
    if (pdp.check_flag != kCheckFlag) {
        fs_trace(fs, "temp sec check flag error\n");
        return nullptr;
    }
    // A missing temp offset is derived from tpoffset: tpoffset 10 gives temp sector 14.
    if (pdp.temp_off == 0)
        pdp.temp_off = pdp.tpoffset + 4;
    // Forced below kDriverTypeCount because type indexes work_driver and type_driver_count.
    if (pdp.type >= kDriverTypeCount)
        pdp.type = 0;
    // A damaged block must not steer any later access outside its partition.
    if (const char* defect = pdp_defect(pdp, sectors)) {
        fs_trace(fs, "Error %d : fill_driver_param(%d, %d): %s\n", kFsBadArgument, disk,
                 static_cast<int>(partition), defect);
        return nullptr;
    }
    const int slot = slot_for(fs, disk, partition);
    if (slot == kNoDriver)
        return nullptr;
    Driver& d = fs.drivers[slot];
    // The pdp is copied before reset_run_time_fields so the caller's identity and start replace
    // the decoded ones, and load_temp_copy then addresses sectors from the new start.
    d.pdp = pdp;
    reset_run_time_fields(d, disk, partition, start);
    load_temp_copy(fs, d);

    // A zero second offset marks a pdp without mirror offsets; both fixed mirrors are filled in
    // and written at once.
    if (d.pdp.tpoffset2 == 0) {
        d.pdp.tpoffset2 = kPdpMirrorSector;
        d.pdp.temp_mirror_off = kTempMirrorSector;
        save_pdp(fs, d);
    }
    // Any log offset other than 0 or kHddLogOffset counts as already placed and is left alone;
    // otherwise the log area is recomputed, its header written and the pdp saved again.
    if (d.pdp.hddlog_off != 0 && d.pdp.hddlog_off != kHddLogOffset)
        return &d;
    const PdpLogArea log = pdp_hddlog_area(d.pdp);
    d.pdp.hddlog_off = log.offset;
    d.pdp.hddlog_sectors = log.sectors;
    hddlog_init_header(fs, d);
    save_pdp(fs, d);
    return &d;
}

int save_pdp(FileSystem& fs, Driver& d)
{
    fs_trace(fs, "save_pdp, %u.%u -- %u clus\n", d.pdp.disk_number, d.pdp.partition_number,
             d.pdp.current_cluster);
    d.pdp.hddlog_changed = 0;
    // The temp pair goes first; if it fails the pdp is not written and temp_changed stays set, so
    // the next save tries the temp sector again.
    if (d.temp_changed) {
        if (write_key_pair(fs, d, d.pdp.temp_off, temp_mirror_of(d.pdp), d.temp_copy, kSectorSize) != kFsOk)
            return kFsNoBuffer;
        d.temp_changed = false;
    }
    d.pdp.saved_cluster = d.pdp.current_cluster;
    d.pdp.index_synced_cluster = d.pdp.current_cluster;
    std::uint8_t bytes[kPdpSize];
    pdp_encode(d.pdp, bytes);
    if (write_key_pair(fs, d, kPdpSector, kPdpMirrorSector, bytes, kPdpSize) != kFsOk)
        return kFsNoBuffer;
    sync_dev(fs, driver_disk(d));
    return kFsOk;
}

int tq_get_driver_info(FileSystem& fs, std::uint16_t disk)
{
    // Two candidate slots per controller, capped at the 32 bits of the mask: 3 controllers scan 6
    // slots, 20 scan all 32.
    const std::uint32_t slots = fs.disk_info.controller_count > 16 ? 32 : 2 * fs.disk_info.controller_count;
    int seen = 0;
    for (std::uint32_t slot = 0; slot < slots; ++slot) {
        if (!(fs.disk_info.occupied_slots & (1u << slot)))
            continue;
        // Disk numbers count occupied slots only: with bits 0, 2 and 5 set, disk 2 maps to slot 5.
        if (seen++ == disk)
            return static_cast<int>(slot);
    }
    fs_trace(fs, "tq_get_driver_info disk number(%d) to index (%d) failed!!!!!\n", disk, seen);
    return -1;
}

void wake_driver_disk(FileSystem& fs, const Driver& d)
{
    if (fs.hooks.disk_wakeup)
        fs.hooks.disk_wakeup(fs.hooks.context, driver_disk(d));
    else
        wake_disk(fs, driver_disk(d));
}

void wake_disk(FileSystem& fs, std::uint16_t disk)
{
    if (fs.host.disk_wakeup)
        fs.host.disk_wakeup(fs.host.context, disk);
}

} // namespace riri
