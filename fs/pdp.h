// The partition parameter block (pdp): 336 bytes at partition sector 34,
// mirrored at 66. Bytes without a named field are kept as they were read.
#pragma once

#include "fs/packed_time.h"

#include <cstdint>

namespace riri {

constexpr std::uint32_t kPdpSize = 336;
constexpr std::uint32_t kCloseStateClean = 0x55;
constexpr std::uint32_t kDriverTypeCount = 38;
constexpr std::uint32_t kErrorFlagMetadata = 15;
constexpr std::uint32_t kErrorFlagSickDisk = 16;

struct Pdp
{
    std::uint8_t image[kPdpSize];

    std::uint8_t lap_counter;
    std::uint8_t temp_changed_byte; // run time
    std::uint32_t close_state;
    PackedTime start_time1;
    PackedTime end_time1;
    std::uint32_t current_cluster;
    std::uint32_t start_cluster2;
    std::uint32_t end_cluster2;
    PackedTime start_time2;
    PackedTime end_time2;
    std::uint32_t bytes_per_sector;
    std::uint32_t sec_pre_clus;
    std::uint32_t rev_clus;
    std::uint32_t index_off;
    std::uint32_t tpoffset;
    std::uint32_t dir_off;
    std::uint32_t data_off;
    std::uint32_t total_clus;
    std::uint32_t e_clus;
    std::uint32_t type;
    std::uint32_t ud_off;
    std::uint32_t ud_item_size;
    std::uint32_t ud_item_count;
    std::uint32_t ud_first_item;
    std::uint32_t ud_last_item;
    std::uint32_t disk_number; // run time
    std::uint32_t saved_cluster;
    std::uint32_t index_synced_cluster;
    std::uint32_t second_dir_off;
    std::uint32_t partition_number; // run time
    std::uint32_t player_off;
    std::uint32_t player_sectors;
    std::uint32_t error_flag;
    std::uint32_t temp_off;
    std::uint32_t collision_count;
    std::uint32_t collision_curpos;
    std::uint8_t hddlog_state;   // run time: 0 usable, 1 failed, 2 header unreadable
    std::uint8_t hddlog_changed; // run time
    std::uint32_t log_off;
    std::uint32_t log_sectors;
    std::uint8_t work_dir_bytes[32];
    std::uint64_t partition_start;
    std::uint32_t work_dir_word;
    std::uint32_t tpoffset2;
    std::uint32_t temp_mirror_off;
    std::uint32_t hddlog_off;
    std::uint32_t hddlog_sectors;
    std::uint32_t free_used_offset;
    std::uint32_t free_used_sectors;
    std::uint32_t check_flag;
};

Pdp pdp_decode(const std::uint8_t* bytes);
// Writes the 336 bytes: the preserved image with every named field over it.
void pdp_encode(const Pdp& pdp, std::uint8_t* bytes);

struct PdpLogArea
{
    std::uint32_t offset;
    std::uint32_t sectors;
};

// The disk log as a load leaves it: a stored 0 or 36864 means data_off + 36864.
PdpLogArea pdp_hddlog_area(const Pdp& pdp);

// Why a stored block cannot be used on a partition of `partition_sectors`
// sectors, or null when every offset it gives stays inside its structure.
const char* pdp_defect(const Pdp& pdp, std::uint64_t partition_sectors);

} // namespace riri
