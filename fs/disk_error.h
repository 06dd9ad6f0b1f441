// Classification of failed disk accesses: a data error is logged, an error
// in the metadata region retires the partition's driver.
#pragma once

#include <cstdint>

namespace riri {

struct FileSystem;

constexpr int kDiskErrorWrite = 1;
constexpr int kDiskErrorRead = 2;
constexpr int kDiskErrorIo = 5;

void report_disk_error(FileSystem& fs, std::uint16_t disk, std::uint64_t sector, int code);

} // namespace riri
