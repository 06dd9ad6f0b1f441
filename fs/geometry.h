// Where the areas of a new partition go, from its size and cluster size.
#pragma once

#include <cstdint>

namespace riri {

struct PartitionGeometry
{
    std::uint32_t dir_size; // sectors of each directory area
    std::uint32_t second_dir_off;
    std::uint32_t index_off;
    std::uint32_t index_size;
    std::uint32_t data_off;
    std::uint32_t rev_clus;
    std::uint32_t total_clus;
    bool has_player_area;
    bool has_log_area;
};

// False when sec_pre_clus is not a power of two, the cluster count does not
// fit in 32 bits, or the partition cannot hold its own metadata.
bool partition_geometry(std::uint64_t sectors, std::uint32_t sec_pre_clus, PartitionGeometry* out);

} // namespace riri
