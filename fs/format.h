// Formatting a partition or a whole disk: the areas of a new partition laid
// out from its size and initialised empty.
#pragma once

#include <cstdint>

namespace riri {

struct FileSystem;

// 0; 1 bad argument, table or a partition too small for its own areas; 4 no
// buffer or a failed write; or the error of an area's initialisation.
int tq_format_driver(FileSystem& fs, std::uint16_t disk, std::uint32_t partition, std::uint32_t sec_pre_clus);
// One partition over the whole disk, formatted with 2 MB clusters and
// mounted; 0, or the first error on the way.
int tq_format_disk(FileSystem& fs, std::uint16_t disk);

// Zeroed directory areas (first sectors absolute; 0 skips one) and index
// area, with the reserved clusters marked: 0, or 4.
int init_dir_area(FileSystem& fs, std::uint16_t disk, std::uint64_t first_dir, std::uint64_t second_dir,
                  std::uint32_t rev_clus, std::uint32_t dir_size);
int init_index_area(FileSystem& fs, std::uint16_t disk, std::uint64_t index_start, std::uint32_t rev_clus,
                    std::uint32_t index_size);
int init_rev_clus(FileSystem& fs, std::uint16_t disk);

} // namespace riri
