// Directory items: one 32-byte item per cluster, 16 per sector, read and
// changed through the buffer cache.
#pragma once

#include "fs/packed_time.h"

#include <cstdint>

namespace riri {

struct FileSystem;
struct Driver;

constexpr std::uint8_t kDirFree = 0;
constexpr std::uint8_t kDirFileStart = 1;
constexpr std::uint8_t kDirContinuation = 2;
constexpr std::uint8_t kDirSplitFileStart = 3; // continues a recording split while it ran
constexpr std::uint8_t kDirReserved = 0xFE;
constexpr std::uint32_t kClusterBeingWritten = 0xFFFFFFFF;

struct DirItem
{
    std::uint8_t dir_flag;
    std::uint8_t card_info_low; // channel bits 0-3, AV bits 4-5, record type bits 0-1 in 6-7
    std::uint16_t item_num;
    PackedTime start_time;
    PackedTime end_time;
    std::uint32_t down_cluster_no;
    std::uint16_t end_length;
    std::uint16_t index_sectors;
    std::uint32_t up_cluster; // first cluster: its ud item number
    std::uint32_t first_cluster_no;
    std::uint8_t image;
    std::uint8_t card_info_high; // channel bits 4-5 in 0-1, record type bits 2-7 in 2-7
    std::uint8_t repeat_no;
    std::uint8_t reserved;
};

DirItem dir_item_decode(const std::uint8_t* bytes);
void dir_item_encode(const DirItem& item, std::uint8_t* bytes);

unsigned dir_item_channel(const DirItem& item);
unsigned dir_item_record_type(const DirItem& item);
unsigned dir_item_av(const DirItem& item);
// Listing letter of a record type: "A", "M", "C", "H", otherwise "R".
char record_type_letter(unsigned record_type);

// What a new cluster of a file being written starts with.
struct NewClusterInfo
{
    std::uint8_t dir_flag;
    unsigned channel;
    unsigned av;
    unsigned record_type;
    std::uint8_t image;
    std::uint16_t index_in_file;
    std::uint16_t index_sectors;
    std::uint32_t up_cluster;
    std::uint32_t first_cluster_no;
};

// Results: 0; 4 no buffer; 5 cluster above total_clus.
int get_dir_item_info(FileSystem& fs, const Driver& d, std::uint32_t cluster, DirItem* item);
int get_dir_item_time(FileSystem& fs, const Driver& d, std::uint32_t cluster, PackedTime* start);
int get_dir_item_time1(FileSystem& fs, const Driver& d, std::uint32_t cluster, PackedTime* end);
int write_dir_item(FileSystem& fs, const Driver& d, std::uint32_t cluster, const DirItem& item, bool flush);
int set_dir_item_down_clus(FileSystem& fs, const Driver& d, std::uint32_t cluster, std::uint32_t down,
                           bool flush);
int set_dir_item_up_clus(FileSystem& fs, const Driver& d, std::uint32_t cluster, std::uint32_t up,
                         bool flush);
int set_dir_item_end_time(FileSystem& fs, const Driver& d, std::uint32_t cluster, PackedTime end, bool flush);
int set_dir_last_item(FileSystem& fs, const Driver& d, std::uint32_t cluster, PackedTime end,
                      std::uint16_t end_length, bool flush);
int set_dir_first_item(FileSystem& fs, const Driver& d, std::uint32_t cluster, std::uint16_t end_length,
                       std::uint16_t item_num, PackedTime end, bool flush);
// Fills a new item in memory; advances the instance's file counter for a new file.
int init_dir_item(FileSystem& fs, const NewClusterInfo& info, DirItem* item);

} // namespace riri
