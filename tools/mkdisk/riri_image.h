// Writes RIRI disk images for tests, straight from the on-disk tables of the
// format (sector 0, partition descriptor, parameter blocks, areas, items).
// It shares no code with the file system it feeds, so a misreading there
// is not repeated here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkdisk {

struct PartitionSpec
{
    std::uint64_t start = 0; // absolute sector
    std::uint64_t sectors = 0;
    std::uint32_t sec_pre_clus = 64;
    std::uint32_t type = 0; // driver type stored in the pdp
};

// One recording laid out on consecutive clusters from first_cluster.
struct RecordingSpec
{
    int partition = 0;
    std::uint32_t first_cluster = 0;
    std::uint32_t clusters = 1;
    unsigned channel = 0;
    unsigned record_type = 0;
    std::uint32_t start_time = 0; // packed
    std::uint32_t seconds_per_cluster = 60;
    std::uint16_t end_length = 0; // sectors used in the last cluster
    bool open = false;            // last cluster still being written
};

struct DiskSpec
{
    std::uint64_t sectors = 0;
    std::vector<PartitionSpec> partitions; // at most 4
    std::vector<RecordingSpec> recordings;
    bool magic = true; // "RIRI4.1" in sector 0
    std::uint32_t ext_flag = 3;
};

// Geometry of a new partition as the format lays it out.
struct Geometry
{
    std::uint32_t dir_size;
    std::uint32_t second_dir_off;
    std::uint32_t index_off;
    std::uint32_t index_size;
    std::uint32_t data_off;
    std::uint32_t rev_clus;
    std::uint32_t total_clus;
};

bool compute_geometry(std::uint64_t sectors, std::uint32_t sec_pre_clus, Geometry* g);

// Creates (or replaces) a sparse image file; false with a reason on failure.
bool write_image(const std::string& path, const DiskSpec& spec, std::string* error);

// Packed time from calendar fields.
std::uint32_t packed(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                     unsigned second);

} // namespace mkdisk
