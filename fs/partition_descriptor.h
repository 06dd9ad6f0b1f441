// The partition descriptor (pds) of sector 30, mirrored at 62, and the
// validity check of a disk.
#pragma once

#include <cstdint>

namespace riri {

struct FileSystem;

struct TqPartitionEntry
{
    std::uint64_t start;   // absolute sector
    std::uint64_t sectors; // 0 = no partition
};

enum DiskVersionState : std::uint32_t {
    kDiskNoTable = 0,
    kDiskValid = 1,
    kDiskUnknownExtFlag = 2,
    kDiskInvalid = 3,
};

// From the descriptor sector and sector 0 (the magic's eight bytes).
DiskVersionState disk_version_state(const std::uint8_t* pds, const std::uint8_t* sector0);

// The four entries, old layout (flag set, size 0) decoded; an entry whose
// old-layout fields give no sensible range comes out empty.
void decode_partition_entries(const std::uint8_t* pds, TqPartitionEntry entries[4]);

// 0, or 4 when sectors 30 and 62 are both unreadable.
int check_disk_ver(FileSystem& fs, std::uint16_t disk, std::uint32_t* state);

// 0; 1 when the descriptor is not valid; 4 when it cannot be read.
int tq_read_partitions(FileSystem& fs, std::uint16_t disk, TqPartitionEntry entries[4]);

} // namespace riri
