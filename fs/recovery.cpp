/*
 * After an unclean close, scans up to 520 clusters from the write position for files cut off by
 * power loss. It plans every repair in memory first and writes through set_dir_first_item and
 * set_dir_last_item only if no item makes a repair unsafe. A refusal marks the partition unusable.
 * After the repairs, restore_fs41 moves the write position to the newest file cluster found,
 * realigns section 2 and rebuilds the index from the directory items. close_state becomes clean
 * only when every step has succeeded. restore_ud_area and calcu_file_length serve the same
 * recovery.
 */
#include "fs/recovery.h"

#include "fs/buffer_cache.h"
#include "fs/dir_item.h"
#include "fs/disk_layout.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/fs_result.h"
#include "fs/index_item.h"
#include "fs/le_bytes.h"
#include "fs/recording_ring.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace riri {
namespace {

constexpr std::uint32_t kScanClusters = 520;
constexpr std::int64_t kMaxBackwardsJump = 10;
// 36 hours in seconds.
constexpr std::int64_t kMaxForwardJump = 129600; // 36 hours
// Seconds after an item's end within which the shutdown time is used as the end of an unsound
// link.
constexpr std::int64_t kUnwrittenLinkWindow = 300;
// Seconds after an open cluster's start within which the shutdown time is believed.
constexpr std::int64_t kOpenClusterWindow = 400;
constexpr std::uint32_t kTypeKeepsOpenEnd = 37;  // its items carry their own end
constexpr std::uint32_t kTypeTrustsShutdown = 4; // its end time is the shutdown time when known
constexpr std::uint32_t kVerifyRunSectors = 16;
// User-data items are 16 bytes each.
constexpr std::uint32_t kUdItemsPerSector = kSectorSize / 16;

// One interrupted file found by the scan, repaired only once the scan found
// nothing that would make a repair write garbage.
struct Repair
{
    // Cluster at which the repaired file ends, written by set_dir_last_item.
    std::uint32_t cluster;
    // First cluster of the file, whose item takes the end time and length.
    std::uint32_t first_cluster;
    std::uint16_t item_num;
    PackedTime end_time;
    std::uint16_t end_length;
    // Chooses the trace tag: restore1 for an open cluster, restore3 for an unsound link.
    bool was_open; // down_cluster_no 0xFFFFFFFF, not an unwritten successor
};

bool is_file_cluster(const DirItem& item)
{
    return item.dir_flag == kDirFileStart || item.dir_flag == kDirContinuation ||
           item.dir_flag == kDirSplitFileStart;
}

bool in_data_region(const Driver& d, std::uint32_t cluster)
{
    // Clusters below rev_clus are reserved and never hold file data.
    return cluster >= d.pdp.rev_clus && cluster < d.pdp.total_clus;
}

// Whether the link c -> down holds a cluster written after c.
int link_is_sound(FileSystem& fs, const Driver& d, std::uint32_t c, const DirItem& item, bool* sound)
{
    DirItem next;
    const int result = get_dir_item_info(fs, d, item.down_cluster_no, &next);
    if (result != kFsOk) {
        fs_trace(fs, "Error %d : get_dir_item_info(pdp,clus1,pdir_item)\n", result);
        return result;
    }
    *sound = next.up_cluster == c && (next.card_info_low & 0xF) == (item.card_info_low & 0xF) &&
             next.first_cluster_no == item.first_cluster_no && next.start_time >= item.start_time;
    return kFsOk;
}

struct VerifyState
{
    // The verify hook gets first = 1 on its first call for a cluster, then 0.
    bool called = false;
};

int call_verify(FileSystem& fs, std::uint8_t* data, std::uint32_t* bytes, VerifyState& state)
{
    const int first = state.called ? 0 : 1;
    state.called = true;
    return fs.hooks.file_verify(fs.hooks.context, data, bytes, first);
}

// Valid sectors of open cluster c as the host's verify hook sees them.
std::uint32_t verified_length(FileSystem& fs, const Driver& d, std::uint32_t c, const DirItem& item)
{
    const std::uint32_t spc = d.pdp.sec_pre_clus;
    std::vector<std::uint8_t> data(kVerifyRunSectors * kSectorSize);
    VerifyState state;
    const auto cluster_sector = [&](std::uint32_t cluster, std::uint32_t offset) {
        return driver_sector(d, d.pdp.data_off + static_cast<std::uint64_t>(cluster) * spc + offset);
    };
    // The last 16 sectors of the previous cluster prime the hook; their result is ignored. This
    // happens only for a cluster that is not the file's first and has at least 16 sectors.
    if (item.first_cluster_no != c && in_data_region(d, item.up_cluster) && spc >= kVerifyRunSectors) {
        // The frame that runs into c begins in the cluster before it.
        if (bread_multi(fs, driver_disk(d), kVerifyRunSectors,
                        cluster_sector(item.up_cluster, spc - kVerifyRunSectors), data.data()) == 0) {
            std::uint32_t bytes = static_cast<std::uint32_t>(data.size());
            call_verify(fs, data.data(), &bytes, state);
        }
    }
    std::uint32_t length = 0;
    for (std::uint32_t k = 0; k < spc; k += kVerifyRunSectors) {
        const auto run = static_cast<std::uint16_t>(std::min(kVerifyRunSectors, spc - k));
        if (bread_multi(fs, driver_disk(d), run, cluster_sector(c, k), data.data()) != 0)
            break;
        std::uint32_t bytes = run * kSectorSize;
        const int stop = call_verify(fs, data.data(), &bytes, state);
        if (bytes != 0)
            length = std::min(spc, k + (std::min(bytes, run * kSectorSize) + kSectorSize - 1) / kSectorSize);
        if (stop != 0)
            break;
    }
    fs_trace(fs, "Custom file verify... channel %d, %d sectors valid.\n",
             static_cast<int>(dir_item_channel(item)), static_cast<int>(length));
    return length;
}

// The PC never learns when the recorder lost power, so the shutdown time is
// mostly zero: the cluster's own start is then the latest end it can vouch for.
PackedTime known_end(PackedTime end, PackedTime cluster_start)
{
    return end == kZeroTime ? cluster_start : end;
}

// End time and valid length of a cluster that was open when power failed.
bool plan_open_cluster(FileSystem& fs, const Driver& d, std::uint32_t c, const DirItem& item, Repair* r)
{
    // Type 37 keeps its item's own end and length. Other types end at the shutdown time, unless it
    // lies before the start or more than 400 s after it; then they end at the start, except type
    // 4.
    const PackedTime shutdown = fs.shutdown_time;
    const PackedTime start = item.start_time;
    const std::int64_t since_start = packed_time_diff(shutdown, start);
    std::uint32_t length;
    if (d.pdp.type == kTypeKeepsOpenEnd) {
        length = item.end_length;
        r->end_time = item.end_time;
    } else {
        r->end_time = shutdown;
        if ((since_start > kOpenClusterWindow || since_start < 0) && d.pdp.type != kTypeTrustsShutdown)
            r->end_time = start;
        // The length comes from the verify hook when one is set. Otherwise it is estimated from
        // the elapsed seconds within the window, or taken as a full cluster.
        if (fs.hooks.file_verify)
            length = verified_length(fs, d, c, item);
        else if (since_start >= 0 && since_start <= kOpenClusterWindow)
            calcu_file_length(fs, shutdown, start, item.image, &length);
        else
            length = d.pdp.sec_pre_clus;
        // The estimate knows nothing of the cluster size.
        length = std::min(length, d.pdp.sec_pre_clus);
    }
    // Only the unclamped type 37 length can exceed a cluster here, and such an item is refused.
    if (length > d.pdp.sec_pre_clus) {
        fs_trace(fs, "restore_fs41: cluster %u end_length %u is larger than a cluster\n", c, length);
        return false;
    }
    r->end_time = known_end(r->end_time, start);
    // Still zero after falling back to the cluster start means there is no time at all, so the
    // repair is refused.
    if (r->end_time == kZeroTime) {
        fs_trace(fs, "restore_fs41: cluster %u has no time to end at\n", c);
        return false;
    }
    r->end_length = static_cast<std::uint16_t>(length);
    return true;
}

// Reads the scan window and lists the repairs; nothing is written here.
// Result 0 with *refused set when an item makes a safe repair impossible; a
// failed read ends the scan with its error and the repairs found before it.
int plan_repairs(FileSystem& fs, const Driver& d, std::vector<Repair>* repairs, std::uint32_t* last,
                 bool* refused)
{
    // Scans from max(current, rev_clus) up to current + 520, capped at total_clus.
    const std::uint32_t from = std::max(d.pdp.current_cluster, d.pdp.rev_clus);
    const auto to = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        static_cast<std::uint64_t>(d.pdp.current_cluster) + kScanClusters, d.pdp.total_clus));
    fs_trace(fs, "restore_fs41() %d-->%d\n", static_cast<int>(from), static_cast<int>(to));
    *last = d.pdp.current_cluster;
    bool seen = false;
    PackedTime previous = 0;
    for (std::uint32_t c = from; c < to; ++c) {
        DirItem item;
        int result = get_dir_item_info(fs, d, c, &item);
        if (result != kFsOk) {
            fs_trace(fs, "Error %d : get_dir_item_info(pdp,clus1,pdir_item)\n", result);
            return result;
        }
        if (!is_file_cluster(item))
            continue;
        if (seen) {
            const std::int64_t step = packed_time_diff(item.start_time, previous);
            // A start more than 10 s earlier, or more than 36 h later, than the previous file
            // cluster ends the scan without error.
            if (step < -kMaxBackwardsJump || step > kMaxForwardJump) {
                fs_trace(fs, "time out\n");
                break;
            }
        }
        seen = true;
        previous = item.start_time;
        // A down link of 0 marks an already closed last cluster: it only advances the last
        // position.
        if (item.down_cluster_no == 0) {
            *last = c;
            continue;
        }
        // A link outside the data clusters refuses the whole repair, not just this file.
        if (!in_data_region(d, item.first_cluster_no) ||
            (item.down_cluster_no != kClusterBeingWritten && !in_data_region(d, item.down_cluster_no))) {
            fs_trace(fs, "restore_fs41: cluster %u links outside the data clusters (first %u, down %u)\n", c,
                     item.first_cluster_no, item.down_cluster_no);
            *refused = true;
            return kFsOk;
        }
        Repair r{c, item.first_cluster_no, item.item_num, 0, 0, false};
        if (item.down_cluster_no != kClusterBeingWritten) {
            bool sound = false;
            result = link_is_sound(fs, d, c, item, &sound);
            if (result != kFsOk)
                return result;
            // A sound link means the file continues, so nothing needs repair at c.
            if (sound)
                continue;
            // c was the last cluster written; its successor was allocated only.
            const std::int64_t after_end = packed_time_diff(fs.shutdown_time, item.end_time);
            // Example: a shutdown 200 s after the item's end uses the shutdown time; one 400 s
            // after, or before the end, keeps the item's end. A zero result falls back to the
            // start.
            r.end_time = known_end(
                after_end > kUnwrittenLinkWindow || after_end < 0 ? item.end_time : fs.shutdown_time,
                item.start_time);
            r.end_length = static_cast<std::uint16_t>(d.pdp.sec_pre_clus);
        } else {
            r.was_open = true;
            if (!plan_open_cluster(fs, d, c, item, &r)) {
                *refused = true;
                return kFsOk;
            }
        }
        repairs->push_back(r);
        *last = c;
    }
    return kFsOk;
}

int apply_repair(FileSystem& fs, const Driver& d, const Repair& r)
{
    fs_trace(fs, "%s %u clus,clus->first_clus=%u\n", r.was_open ? "restore1" : "restore3", r.cluster,
             r.first_cluster);
    // The file's first item is written before its last item. The first failure stops, leaving the
    // rest unwritten.
    int result = set_dir_first_item(fs, d, r.first_cluster, r.end_length, r.item_num, r.end_time, false);
    if (result != kFsOk) {
        fs_trace(fs, "Error %d : set_dir_first_item(pdp, clus->first_clus, ...)\n", result);
        return result;
    }
    result = set_dir_last_item(fs, d, r.cluster, r.end_time, r.end_length, false);
    if (result != kFsOk)
        fs_trace(fs, "Error %d : set_dir_last_item(pdp, clus1, ...)\n", result);
    return result;
}

} // namespace

void calcu_file_length(FileSystem& fs, PackedTime end, PackedTime start, unsigned image,
                       std::uint32_t* sectors)
{
    // Elapsed seconds outside 0 to 300 count as 60.
    std::int64_t seconds = packed_time_diff(end, start);
    if (seconds < 0 || seconds > 300)
        seconds = 60;
    fs_trace(fs, "###### second = %u\n", static_cast<unsigned>(seconds));
    // Sectors per second of each image code; 3 is not a typo for 192.
    std::uint32_t rate;
    switch (image) {
    case 1:
        rate = 64;
        break;
    case 2:
        rate = 128;
        break;
    case 3:
        rate = 193;
        break;
    case 4:
        rate = 256;
        break;
    case 5:
        rate = 384;
        break;
    case 6:
        rate = 512;
        break;
    default:
        rate = 256;
        break;
    }
    *sectors = std::min<std::uint32_t>(rate * static_cast<std::uint32_t>(seconds), 4096);
    fs_trace(fs, "calcu_file_length len->%u, img->%d, sec->%d\n", *sectors, static_cast<int>(image),
             static_cast<int>(seconds));
}

int restore_fs41(FileSystem& fs, Driver& d)
{
    std::vector<Repair> repairs;
    std::uint32_t last = 0;
    bool refused = false;
    const int scan = plan_repairs(fs, d, &repairs, &last, &refused);
    if (refused) {
        fs_trace(fs, "restore_fs41: partition %u.%u left unrepaired and unusable\n", d.pdp.disk_number,
                 d.pdp.partition_number);
        // The metadata error flag keeps this partition out of build_type_ring.
        d.pdp.error_flag = kErrorFlagMetadata;
        return kRepairRefused;
    }
    // Repairs found before a failed read are still written, and only then is the read error
    // returned.
    for (const Repair& r : repairs) {
        const int result = apply_repair(fs, d, r);
        if (result != kFsOk)
            return result;
    }
    // The partition stays open, so the next mount scans again from here.
    if (scan != kFsOk)
        return scan;
    d.pdp.current_cluster = last;
    // last can still be current_cluster, for example rev_clus - 1, so end_time1 is read only from
    // a data cluster.
    if (in_data_region(d, last))
        get_dir_item_time1(fs, d, last, &d.pdp.end_time1);
    keep_section2_ahead(fs, d);
    const int result = restore_clus_index(fs, d);
    if (result != kFsOk)
        return result;
    // Set only after the index rebuild succeeds. Any earlier failure leaves the partition marked
    // open.
    d.pdp.close_state = kCloseStateClean;
    return kFsOk;
}

int restore_clus_index(FileSystem& fs, Driver& d)
{
    // Starts 512 clusters before the last synced cluster, but not below rev_clus. Example: synced
    // 600 and rev_clus 10 start at 88, while synced 300 starts at 10. The range includes
    // current_cluster.
    const std::int64_t back = static_cast<std::int64_t>(d.pdp.index_synced_cluster) - 512;
    const auto from = static_cast<std::uint32_t>(std::max<std::int64_t>(back, d.pdp.rev_clus));
    fs_trace(fs, "restore_clus_index %x dev:%u-->%u\n", static_cast<unsigned>(d.pdp.disk_number), from,
             d.pdp.current_cluster);
    for (std::uint32_t c = from; c <= d.pdp.current_cluster && c < d.pdp.total_clus; ++c) {
        DirItem item;
        int result = get_dir_item_info(fs, d, c, &item);
        if (result == kFsOk)
            result = set_index_item_info(fs, d, c, index_item_of_dir_item(item), false);
        if (result != kFsOk) {
            fs_trace(fs, "Error %d : set_index_item_info(pdp, clus, index)\n", result);
            return result;
        }
    }
    d.pdp.index_synced_cluster = d.pdp.current_cluster;
    return kFsOk;
}

int restore_ud_area(FileSystem& fs, Driver& d)
{
    fs_trace(fs, "restore_ud_area add %u-->", d.pdp.ud_last_item);
    std::uint32_t item = d.pdp.ud_first_item;
    // A last item of 0 is never met by the walk, which skips item 0.
    for (std::uint32_t steps = 0; item != d.pdp.ud_last_item && steps < kUdItemCount; ++steps) {
        BufferHead* bh = bread(fs, driver_disk(d), driver_sector(d, d.pdp.ud_off + item / kUdItemsPerSector));
        if (!bh)
            return kFsNoBuffer;
        // The first-cluster word sits at bytes 12 to 15 of each 16-byte item. The first item with
        // a nonzero word stops the walk.
        const std::uint32_t first_cluster = load_u32(bh->data + (item % kUdItemsPerSector) * 16 + 12);
        brelse(fs, bh);
        if (first_cluster != 0)
            break;
        // Wraps to 1, not 0.
        item = item + 1 >= kUdItemCount ? 1 : item + 1;
    }
    // Reached only when every read succeeded; a failed read returns with ud_first_item unchanged.
    d.pdp.ud_first_item = item;
    fs_trace(fs, "%u\n", item);
    return kFsOk;
}

} // namespace riri
