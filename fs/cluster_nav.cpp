/*
 * Finds a later cluster by scanning the index area, which holds one byte per cluster carrying a
 * flag and a channel. IndexWalk reads that area through the buffer cache, holding at most one
 * sector and swapping it when a scan crosses into the next. get_next_clus_no sends write mode to
 * next_to_write, which takes the first non-reserved cluster and records reserved ones it passes as
 * bad. Every other mode scans upward from c+1 to the end of search_range and tests each item's
 * flag and channel. next_cluster is the entry point: it refuses a partition with no index area and
 * turns kFsOtherFile into kFsNotFound.
 */
#include "fs/cluster_nav.h"

#include "fs/buffer_cache.h"
#include "fs/dir_item.h"
#include "fs/disk_layout.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/fs_result.h"
#include "fs/index_item.h"
#include "fs/sys_services.h"

#include <algorithm>

namespace riri {
namespace {

// Reads the index area one sector (512 items) at a time.
class IndexWalk
{
  public:
    IndexWalk(FileSystem& fs, const Driver& d) : fs_(fs), d_(d) {}
    // Releases whatever sector is still held, so each early return from a scan drops its buffer.
    ~IndexWalk() { brelse(fs_, bh_); }
    // Copying is refused because two walks would then release the same buffer.
    IndexWalk(const IndexWalk&) = delete;
    IndexWalk& operator=(const IndexWalk&) = delete;

    // False when the sector could not be had.
    bool item(std::uint32_t cluster, std::uint8_t* out)
    {
        // Cluster 1300 lies in index sector 2 at byte 276, and that sector is read at index_off +
        // 2 within the partition.
        const std::uint32_t sector = cluster / kIndexItemsPerSector;
        // A new read happens only when nothing is held or the cluster lies in another sector, so
        // an upward scan reads each sector once.
        if (!bh_ || sector != sector_) {
            brelse(fs_, bh_);
            bh_ = bread(fs_, driver_disk(d_),
                        driver_sector(d_, d_.pdp.index_off + static_cast<std::uint64_t>(sector)));
            sector_ = sector;
            // sector_ is already updated, but bh_ is null, so the next call reads again instead of
            // using a missing buffer.
            if (!bh_)
                return false;
        }
        *out = bh_->data[cluster % kIndexItemsPerSector];
        return true;
    }

  private:
    FileSystem& fs_;
    const Driver& d_;
    BufferHead* bh_ = nullptr;
    std::uint32_t sector_ = 0;
};

bool channel_matches(std::uint8_t item, unsigned channel)
{
    return channel == kAnyChannel || index_item_channel(item) == channel;
}

bool is_file_start(std::uint8_t item)
{
    const std::uint8_t flag = index_item_flag(item);
    return flag == kIndexFileStart || flag == kIndexSplitStart;
}

// A bad cluster in the data region is recorded in its directory item.
void mark_bad_cluster(FileSystem& fs, const Driver& d, std::uint32_t cluster)
{
    fs_trace(fs, "jump over bad cluster, dev = %d, part = %d, clus = %d\n",
             static_cast<int>(d.pdp.disk_number), static_cast<int>(d.pdp.partition_number),
             static_cast<int>(cluster));
    PackedTime now;
    sys_get_time(fs, &now);
    DirItem item{};
    item.dir_flag = kDirReserved;
    item.first_cluster_no = cluster;
    item.start_time = item.end_time = now;
    // Writes a reserved directory item for the cluster and flushes it at once.
    write_dir_item(fs, d, cluster, item, true);
}

int next_to_write(FileSystem& fs, const Driver& d, std::uint32_t c, std::uint32_t* next)
{
    IndexWalk walk(fs, d);
    // The scan starts no lower than rev_clus: with c = 10 and rev_clus = 100, from is 99 and the
    // first cluster tested is 100.
    const std::uint32_t from = std::max(c, d.pdp.rev_clus - 1);
    for (std::uint32_t n = from + 1; n < d.pdp.total_clus; ++n) {
        std::uint8_t item;
        if (!walk.item(n, &item))
            return kFsNoBuffer;
        // The first item that is not reserved is the next cluster to write.
        if (index_item_flag(item) != kIndexReserved) {
            *next = n;
            return kFsOk;
        }
        // Each reserved item passed in the data region is recorded as a bad cluster and skipped.
        if (n >= d.pdp.rev_clus)
            mark_bad_cluster(fs, d, n);
    }
    // No writable cluster was found before total_clus.
    return kFsNotFound;
}

struct Range
{
    std::uint32_t lo;
    std::uint32_t hi;
};

// A nonzero bound gives [c, bound]; otherwise the ring section holding c is used. With
// current_cluster 500, c = 700 gives [501, end_cluster2], and c = 300 gives [rev_clus, 500].
Range search_range(const Driver& d, std::uint32_t c, std::uint32_t bound)
{
    Range r;
    if (bound != 0)
        r = Range{c, bound};
    else if (c > d.pdp.current_cluster)
        r = Range{d.pdp.current_cluster + 1, d.pdp.end_cluster2};
    else
        r = Range{d.pdp.rev_clus, d.pdp.current_cluster};
    // Recorded data never lies at or beyond total_clus.
    r.hi = std::min(r.hi, d.pdp.total_clus - 1);
    return r;
}

} // namespace

int get_next_clus_no(FileSystem& fs, const Driver& d, int mode, std::uint32_t c, std::uint32_t bound,
                     std::uint32_t* next, unsigned channel)
{
    if (mode == kNextToWrite)
        return next_to_write(fs, d, c, next);
    const Range range = search_range(d, c, bound);
    IndexWalk walk(fs, d);
    if (mode == kNextOfFile) {
        std::uint8_t own;
        if (c > d.pdp.total_clus)
            return kFsNotFound;
        if (!walk.item(c, &own))
            return kFsNoBuffer;
        // For the next cluster of the same file, the channel is taken from c's own item, and the
        // channel argument is ignored.
        channel = index_item_channel(own);
    }
    // The counter is 64-bit, so it can step past a high end of 0xFFFFFFFF and the loop still ends.
    for (std::uint64_t n = static_cast<std::uint64_t>(c) + 1; n <= range.hi; ++n) {
        const auto cluster = static_cast<std::uint32_t>(n);
        std::uint8_t item;
        if (!walk.item(cluster, &item))
            return kFsNoBuffer;
        bool found;
        switch (mode) {
        case kNextOfChannel:
        case kNextOfFile:
            // Any non-reserved cluster of the channel matches here, whatever its flag.
            found = index_item_flag(item) != kIndexReserved && channel_matches(item, channel);
            break;
        case kNextFileOfChannel:
            // Only a file start or a split start of the channel matches.
            found = is_file_start(item) && channel_matches(item, channel);
            break;
        case kNextFileStart:
            found = is_file_start(item);
            break;
        default:
            return kFsNotFound;
        }
        if (!found)
            continue;
        // The first match decides the result: if it lies below range.lo, the search ends as not
        // found instead of going on.
        if (cluster < range.lo)
            return kFsNotFound;
        // In this mode the match must carry kIndexFree; any other flag means the channel's next
        // cluster belongs to another file.
        if (mode == kNextOfFile && index_item_flag(item) != kIndexFree)
            return kFsOtherFile;
        *next = cluster;
        return kFsOk;
    }
    return kFsNotFound;
}

int next_cluster(FileSystem& fs, const Driver& d, int mode, std::uint32_t c, std::uint32_t bound,
                 std::uint32_t* next, unsigned channel)
{
    // An index_off of 0 means the partition has no index area to walk.
    if (d.pdp.index_off == 0)
        return kFsNoIndexArea;
    const int result = get_next_clus_no(fs, d, mode, c, bound, next, channel);
    // kFsOtherFile is reported to callers as kFsNotFound.
    return result == kFsOtherFile ? kFsNotFound : result;
}

} // namespace riri
