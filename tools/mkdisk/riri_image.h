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
    std::uint64_t sectors = 0; // 0: the table entry is not in use
    std::uint32_t sec_pre_clus = 64;
    std::uint32_t type = 0; // driver type stored in the pdp
    // Ring state as the recorder left it.
    std::uint32_t close_state = 0x55;
    std::uint32_t current_cluster = 0;
    std::uint32_t start_time1 = 0;
    std::uint32_t end_time1 = 0;
    std::uint32_t start_cluster2 = 0;
    std::uint32_t end_cluster2 = 0;
    std::uint32_t start_time2 = 0;
    std::uint32_t end_time2 = 0;
    std::uint8_t lap_counter = 0;
    std::uint32_t index_synced_cluster = 0;
    std::vector<std::uint32_t> collisions; // first clusters of the time sections after clock jumps
    std::vector<std::uint32_t> bad_clusters;
    // The recorder's own bytes: the 32 reserved pdp bytes at 192 and the word
    // at 232 (the DVRWorkDirectory record shows them), and the head of the
    // device-log area (device log and GPS log).
    std::vector<std::uint8_t> work_dir_bytes; // at most 32
    std::uint32_t work_dir_word = 0;
    std::vector<std::uint8_t> device_log;
};

// One recording laid out on consecutive clusters from first_cluster.
struct RecordingSpec
{
    int partition = 0;
    std::uint32_t first_cluster = 0;
    std::uint32_t clusters = 1;
    // When not empty, the file's clusters in order instead (first_cluster and
    // clusters unused): another channel's recording took the ones between.
    std::vector<std::uint32_t> cluster_list;
    unsigned channel = 0;
    unsigned record_type = 0;
    std::uint32_t start_time = 0; // packed
    std::uint32_t seconds_per_cluster = 60;
    std::uint16_t end_length = 0;     // sectors used in the last cluster
    bool open = false;                // last cluster still being written
    bool successor_unwritten = false; // last cluster links to the next one, never written
    std::uint8_t repeat_no = 0;       // files begun earlier in the same second
    std::uint8_t image = 0;
    bool index_written = true; // false: index items lag behind, as after a power loss
    bool payload = false;      // fill the clusters with payload_byte()
    // A TQII index part of this many sectors at the head of the recording
    // ("TQII", then its length in bytes); the first directory item carries
    // the length too unless index_length_in_item is false.
    std::uint16_t index_sectors = 0;
    bool index_length_in_item = true;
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

// The clusters of a recording in file order.
std::vector<std::uint32_t> clusters_of(const RecordingSpec& r);

// Creates (or replaces) a sparse image file; false with a reason on failure.
bool write_image(const std::string& path, const DiskSpec& spec, std::string* error);

// Byte `offset` of absolute sector `sector` of a recording's payload.
std::uint8_t payload_byte(std::uint64_t sector, unsigned offset);

// Seconds after a packed time; the date moves on past midnight.
std::uint32_t packed_later(std::uint32_t t, std::uint32_t seconds);

// Packed time from calendar fields.
std::uint32_t packed(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                     unsigned second);

} // namespace mkdisk
