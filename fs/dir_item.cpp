/*
 * Reads and changes the 32-byte directory item that each cluster has in the directory area. The
 * item for cluster c sits in sector dir_off + c/16 at byte (c % 16) * 32. Readers read the sector,
 * decode one item and release the sector. Most writers go through change_item, which decodes,
 * edits, encodes, marks the sector dirty and writes it at once only when flush is set. Channel and
 * record type are split across the two card-info bytes, and the accessors and init_dir_item pack
 * and unpack them with the same bit layout.
 */
#include "fs/dir_item.h"

#include "fs/buffer_cache.h"
#include "fs/disk_layout.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/fs_result.h"
#include "fs/le_bytes.h"
#include "fs/sys_services.h"

namespace riri {
namespace {

std::uint64_t dir_sector_of(const Driver& d, std::uint32_t cluster)
{
    // Cluster 37 maps to sector dir_off + 2 at byte 160.
    return driver_sector(d, d.pdp.dir_off + cluster / kDirItemsPerSector);
}

std::uint32_t dir_byte_of(std::uint32_t cluster)
{
    return cluster % kDirItemsPerSector * kDirItemSize;
}

bool addressable(FileSystem& fs, const Driver& d, std::uint32_t cluster, int line)
{
    // Clusters up to and including total_clus are accepted; a higher one is traced with the
    // caller's line and refused.
    if (cluster <= d.pdp.total_clus)
        return true;
    fs_trace(fs, "GET_DIR_ITEM(%d %d) total:%d failed line:%d!!!!!!!!!!!!\n",
             static_cast<int>(d.pdp.disk_number), static_cast<int>(cluster),
             static_cast<int>(d.pdp.total_clus), line);
    return false;
}

// Reads the item, lets `change` alter it and stores it back dirty; with
// flush the sector is written at once.
template <typename Change>
int change_item(FileSystem& fs, const Driver& d, std::uint32_t cluster, bool flush, int line, Change change)
{
    if (!addressable(fs, d, cluster, line))
        return kFsBeyondTotal;
    BufferHead* bh = bread(fs, driver_disk(d), dir_sector_of(d, cluster));
    if (!bh)
        return kFsNoBuffer;
    std::uint8_t* bytes = bh->data + dir_byte_of(cluster);
    DirItem item = dir_item_decode(bytes);
    // The change is made to a decoded copy, and the whole item is encoded back, so any field the
    // change leaves alone keeps its bytes.
    change(item);
    dir_item_encode(item, bytes);
    // Dirty lets the cache write the sector later; flush writes it now instead of waiting.
    mark_dirty(bh);
    if (flush)
        bwrite(fs, bh);
    brelse(fs, bh);
    return kFsOk;
}

} // namespace

DirItem dir_item_decode(const std::uint8_t* b)
{
    // Byte offsets of the item: flag 0, low card info 1, item number 2, start 4, end 8, down link
    // 12, end length 16, index sectors 18, up link 20, first cluster 24, then four single bytes at
    // 28 to 31.
    return DirItem{b[0],
                   b[1],
                   load_u16(b + 2),
                   load_u32(b + 4),
                   load_u32(b + 8),
                   load_u32(b + 12),
                   load_u16(b + 16),
                   load_u16(b + 18),
                   load_u32(b + 20),
                   load_u32(b + 24),
                   b[28],
                   b[29],
                   b[30],
                   b[31]};
}

// Mirrors dir_item_decode field for field, so an encoded item decodes back to the same values.
void dir_item_encode(const DirItem& item, std::uint8_t* b)
{
    b[0] = item.dir_flag;
    b[1] = item.card_info_low;
    store_u16(b + 2, item.item_num);
    store_u32(b + 4, item.start_time);
    store_u32(b + 8, item.end_time);
    store_u32(b + 12, item.down_cluster_no);
    store_u16(b + 16, item.end_length);
    store_u16(b + 18, item.index_sectors);
    store_u32(b + 20, item.up_cluster);
    store_u32(b + 24, item.first_cluster_no);
    b[28] = item.image;
    b[29] = item.card_info_high;
    b[30] = item.repeat_no;
    b[31] = item.reserved;
}

unsigned dir_item_channel(const DirItem& item)
{
    // With card_info_high 0x01 and card_info_low 0x05 the channel is 16 + 5 = 21; the result is
    // always in 0..63.
    return (item.card_info_high & 0x3u) * 16 + (item.card_info_low & 0xFu);
}

unsigned dir_item_record_type(const DirItem& item)
{
    // Six high bits come from card_info_high bits 2-7 and two low bits from card_info_low bits
    // 6-7. With high 0x04 and low 0x80 this gives 1 * 4 + 2 = 6.
    return (item.card_info_high >> 2) * 4u + (item.card_info_low >> 6);
}

unsigned dir_item_av(const DirItem& item)
{
    return (item.card_info_low >> 4) & 0x3u;
}

char record_type_letter(unsigned record_type)
{
    switch (record_type) {
    case 1:
        return 'A';
    case 2:
        return 'M';
    case 3:
        return 'C';
    case 4:
        return 'H';
    default:
        return 'R';
    }
}

int get_dir_item_info(FileSystem& fs, const Driver& d, std::uint32_t cluster, DirItem* item)
{
    if (!addressable(fs, d, cluster, __LINE__))
        return kFsBeyondTotal;
    BufferHead* bh = bread(fs, driver_disk(d), dir_sector_of(d, cluster));
    if (!bh)
        return kFsNoBuffer;
    *item = dir_item_decode(bh->data + dir_byte_of(cluster));
    brelse(fs, bh);
    return kFsOk;
}

int get_dir_item_time(FileSystem& fs, const Driver& d, std::uint32_t cluster, PackedTime* start)
{
    DirItem item;
    const int result = get_dir_item_info(fs, d, cluster, &item);
    if (result == kFsOk)
        *start = item.start_time;
    return result;
}

int get_dir_item_time1(FileSystem& fs, const Driver& d, std::uint32_t cluster, PackedTime* end)
{
    DirItem item;
    int result = get_dir_item_info(fs, d, cluster, &item);
    if (result != kFsOk)
        return result;
    // When a real down link is set (not 0, not the being-written marker, not the cluster itself),
    // the end time is the start time of the next cluster, taken one hop only.
    if (item.down_cluster_no != 0 && item.down_cluster_no != kClusterBeingWritten &&
        item.down_cluster_no != cluster)
        return get_dir_item_time(fs, d, item.down_cluster_no, end);
    *end = item.end_time == item.start_time ? packed_time_add(item.start_time, 1) : item.end_time;
    return kFsOk;
}

int write_dir_item(FileSystem& fs, const Driver& d, std::uint32_t cluster, const DirItem& item, bool flush)
{
    // Replaces the whole stored item with the one given.
    return change_item(fs, d, cluster, flush, __LINE__, [&](DirItem& it) { it = item; });
}

int set_dir_item_down_clus(FileSystem& fs, const Driver& d, std::uint32_t cluster, std::uint32_t down,
                           bool flush)
{
    if (!addressable(fs, d, cluster, __LINE__))
        return kFsBeyondTotal;
    BufferHead* bh = bread(fs, driver_disk(d), dir_sector_of(d, cluster));
    if (!bh)
        return kFsNoBuffer;
    // Not marked dirty: within one sector the link reaches the disk with the
    // next write of that sector, which the writer makes for the new cluster.
    store_u32(bh->data + dir_byte_of(cluster) + 12, down);
    // The sector is written now only when flush is set and the down cluster's item lies in another
    // sector. Clusters 32 and 33 share sector 2, so nothing is written; clusters 47 and 48 sit in
    // sectors 2 and 3, so the sector is written.
    if (flush && cluster / kDirItemsPerSector != down / kDirItemsPerSector) {
        mark_dirty(bh);
        bwrite(fs, bh);
    }
    brelse(fs, bh);
    return kFsOk;
}

int set_dir_item_up_clus(FileSystem& fs, const Driver& d, std::uint32_t cluster, std::uint32_t up, bool flush)
{
    return change_item(fs, d, cluster, flush, __LINE__, [&](DirItem& it) { it.up_cluster = up; });
}

int set_dir_item_end_time(FileSystem& fs, const Driver& d, std::uint32_t cluster, PackedTime end, bool flush)
{
    return change_item(fs, d, cluster, flush, __LINE__, [&](DirItem& it) { it.end_time = end; });
}

int set_dir_last_item(FileSystem& fs, const Driver& d, std::uint32_t cluster, PackedTime end,
                      std::uint16_t end_length, bool flush)
{
    return change_item(fs, d, cluster, flush, __LINE__, [&](DirItem& it) {
        it.end_time = end;
        it.end_length = end_length;
        // A down link of 0 ends the chain, so get_dir_item_time1 then uses this item's own end
        // time.
        it.down_cluster_no = 0;
    });
}

int set_dir_first_item(FileSystem& fs, const Driver& d, std::uint32_t cluster, std::uint16_t end_length,
                       std::uint16_t item_num, PackedTime end, bool flush)
{
    return change_item(fs, d, cluster, flush, __LINE__, [&](DirItem& it) {
        it.end_length = end_length;
        it.item_num = item_num;
        it.end_time = end;
    });
}

int init_dir_item(FileSystem& fs, const NewClusterInfo& info, DirItem* item)
{
    PackedTime now;
    sys_get_time(fs, &now);
    *item = DirItem{};
    item->dir_flag = info.dir_flag;
    // Channel 21 (0x15) puts 5 in bits 0-3 here and 1 in bits 0-1 of card_info_high, which
    // dir_item_channel reads back as 21.
    item->card_info_low = static_cast<std::uint8_t>((info.channel & 0xF) | (info.av & 0x3) << 4 |
                                                    (info.record_type & 0x3) << 6);
    item->card_info_high =
        static_cast<std::uint8_t>((info.channel >> 4 & 0x3) | (info.record_type >> 2 & 0x3F) << 2);
    item->image = info.image;
    item->start_time = item->end_time = now;
    // Marks the chain as still open; get_dir_item_time1 does not follow this value as a link.
    item->down_cluster_no = kClusterBeingWritten;
    item->index_sectors = info.index_sectors;
    item->up_cluster = info.up_cluster;
    item->first_cluster_no = info.first_cluster_no;
    item->item_num = info.index_in_file;
    item->repeat_no = fs.file_counter;
    // The counter is copied into repeat_no first and advances only when index_in_file is 0, so
    // only a file's first cluster moves it on.
    if (info.index_in_file == 0)
        ++fs.file_counter;
    return kFsOk;
}

} // namespace riri
