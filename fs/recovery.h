// Repair of a partition left open by a power loss: every interrupted file is
// closed, the valid part of its last cluster estimated or verified, the
// lagging index items rebuilt and the user-data ring trimmed.
#pragma once

#include "fs/packed_time.h"

#include <cstdint>

namespace riri {

struct FileSystem;
struct Driver;

// The items of the scan window would make a repair write outside the
// partition or write a wrong end.
constexpr int kRepairRefused = 1;

// 0, or the error of the first access that failed; the repairs made before
// it stay and the partition stays open. A partition whose items cannot be
// repaired safely is left unchanged and unusable (error_flag 15).
int restore_fs41(FileSystem& fs, Driver& d);
int restore_clus_index(FileSystem& fs, Driver& d);
// 0, or 4 when a sector could not be read.
int restore_ud_area(FileSystem& fs, Driver& d);
// Sectors a recording of image code `image` fills from start to end.
void calcu_file_length(FileSystem& fs, PackedTime end, PackedTime start, unsigned image,
                       std::uint32_t* sectors);

} // namespace riri
