// The table of 32 drivers: loading a partition's pdp into a slot, saving it
// back, and waking a partition's disk.
#pragma once

#include "fs/driver.h"

#include <cstdint>

namespace riri {

struct FileSystem;

// Slot index, or kNoDriver.
int find_driver(const FileSystem& fs, std::uint16_t disk, std::uint32_t partition);
Driver* get_pdp(FileSystem& fs, std::uint16_t disk, std::uint32_t partition);
int get_empty_driver(FileSystem& fs);
void free_all_drivers(FileSystem& fs);

// An unusable placeholder (error_flag 15) so listings can still show the
// partition: 0, or -1 when it exists already or no slot is free.
int tq_init_pdp(FileSystem& fs, std::uint16_t disk, std::uint32_t partition);
int release_driver(FileSystem& fs, std::uint16_t disk, std::uint32_t partition);

// Loads the partition [start, start + sectors) into a slot, or null when its
// pdp is unreadable, unchecked or gives offsets outside the partition.
Driver* fill_driver_param(FileSystem& fs, std::uint16_t disk, std::uint32_t partition, std::uint64_t start,
                          std::uint64_t sectors);
// 0, or 4 when a buffer could not be had.
int save_pdp(FileSystem& fs, Driver& driver);

// Absolute sector of a partition-relative one.
inline std::uint64_t driver_sector(const Driver& d, std::uint64_t relative)
{
    return d.pdp.partition_start + relative;
}

// The disk's slot in the raw-disk library's occupied mask, or -1.
int tq_get_driver_info(FileSystem& fs, std::uint16_t disk);
void wake_driver_disk(FileSystem& fs, const Driver& driver);
void wake_disk(FileSystem& fs, std::uint16_t disk);

} // namespace riri
