// DVRWorkDirectory: the 300-byte record of a partition's state that the
// file interface builds at each read, and the changes a written one makes.
#pragma once

#include <cstdint>

namespace riri {

struct FileSystem;
struct Driver;

constexpr std::uint32_t kWorkDirectoryRecordSize = 300;

void build_work_directory_record(FileSystem& fs, Driver& d, std::uint8_t* record);

// Takes the reserved bytes, ordering key, type and error flag when they
// differ (saving the pdp), and restarts the ring when section 1 is cleared
// while section 2 spans time.
// A record with an unknown driver type changes nothing.
void apply_work_directory_record(FileSystem& fs, Driver& d, const std::uint8_t* record);

} // namespace riri
