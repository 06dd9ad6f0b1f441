// Index items: one byte per cluster, 512 per sector. Bits 0-5 channel, bits
// 6-7 flag.
#pragma once

#include <cstdint>

namespace riri {

struct FileSystem;
struct Driver;
struct DirItem;

constexpr std::uint8_t kIndexFree = 0;       // or continuation cluster
constexpr std::uint8_t kIndexSplitStart = 1; // dir_flag 3
constexpr std::uint8_t kIndexFileStart = 2;  // dir_flag 1
constexpr std::uint8_t kIndexReserved = 3;   // reserved or bad: never overwritten

inline std::uint8_t index_item_flag(std::uint8_t item)
{
    return item >> 6;
}
inline unsigned index_item_channel(std::uint8_t item)
{
    return item & 0x3Fu;
}
inline std::uint8_t make_index_item(unsigned channel, std::uint8_t flag)
{
    return static_cast<std::uint8_t>((channel & 0x3F) | (flag & 0x3) << 6);
}

std::uint8_t index_item_of_dir_item(const DirItem& item);

// 0; 4 no buffer; 5 cluster above total_clus.
int get_index_item(FileSystem& fs, const Driver& d, std::uint32_t cluster, std::uint8_t* item);
// A stored flag 3 stays: reserved and bad clusters are never overwritten.
int set_index_item_info(FileSystem& fs, const Driver& d, std::uint32_t cluster, std::uint8_t item,
                        bool flush);

} // namespace riri
