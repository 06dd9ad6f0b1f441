/*
 * Reads and writes the one-byte index item of a cluster in the index area. The sector is index_off
 * plus cluster / kIndexItemsPerSector, converted to an absolute disk sector, and the byte is the
 * remainder. set_index_item_info never replaces a stored reserved item, and index_item_of_dir_item
 * turns a directory item into the index byte that matches it.
 */
#include "fs/index_item.h"

#include "fs/buffer_cache.h"
#include "fs/dir_item.h"
#include "fs/disk_layout.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/fs_result.h"

namespace riri {
namespace {

std::uint64_t index_sector_of(const Driver& d, std::uint32_t cluster)
{
    // With 512 items per sector, cluster 1300 lies in sector index_off + 2, at byte 276.
    return driver_sector(d, d.pdp.index_off + cluster / kIndexItemsPerSector);
}

} // namespace

std::uint8_t index_item_of_dir_item(const DirItem& item)
{
    std::uint8_t flag;
    switch (item.dir_flag) {
    case kDirFileStart:
        flag = kIndexFileStart;
        break;
    case kDirSplitFileStart:
        flag = kIndexSplitStart;
        break;
    case kDirFree:
    case kDirContinuation:
        flag = kIndexFree;
        break;
    // Any other directory flag maps to reserved, which set_index_item_info then leaves in place
    // for good.
    default:
        flag = kIndexReserved;
    }
    return make_index_item(dir_item_channel(item), flag);
}

int get_index_item(FileSystem& fs, const Driver& d, std::uint32_t cluster, std::uint8_t* item)
{
    // The test is >, so cluster == total_clus is still accepted.
    if (cluster > d.pdp.total_clus)
        return kFsBeyondTotal;
    BufferHead* bh = bread(fs, driver_disk(d), index_sector_of(d, cluster));
    if (!bh)
        return kFsNoBuffer;
    *item = bh->data[cluster % kIndexItemsPerSector];
    brelse(fs, bh);
    return kFsOk;
}

int set_index_item_info(FileSystem& fs, const Driver& d, std::uint32_t cluster, std::uint8_t item, bool flush)
{
    if (cluster > d.pdp.total_clus)
        return kFsBeyondTotal;
    BufferHead* bh = bread(fs, driver_disk(d), index_sector_of(d, cluster));
    if (!bh)
        return kFsNoBuffer;
    std::uint8_t& stored = bh->data[cluster % kIndexItemsPerSector];
    // A reserved or bad cluster keeps its byte, and the call still returns kFsOk. When flush is
    // false, the change only stays dirty in the cache.
    if (index_item_flag(stored) != kIndexReserved) {
        stored = item;
        mark_dirty(bh);
        if (flush)
            bwrite(fs, bh);
    }
    brelse(fs, bh);
    return kFsOk;
}

} // namespace riri
