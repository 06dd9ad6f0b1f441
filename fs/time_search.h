// Finding a recording by channel and time: a binary search by (start time,
// repeat_no) within a time section, across the sections of a partition, and
// the walk over the following files in start-time order.
#pragma once

#include "fs/driver.h"
#include "fs/packed_time.h"

#include <cstdint>

namespace riri {

struct FileSystem;
struct ClusterFile;

enum SearchMode : int {
    kSearchHoldingCluster = 2, // the cluster of the channel that holds t, or the first after it
    kSearchFileStart = 3,      // the first file whose key is not below (t, r)
};

// States of a time section while a search walks it.
constexpr int kSectionUnsearched = 0;
constexpr int kSectionFound = 1;
constexpr int kSectionOnFileStart = 2;
constexpr int kSectionExhausted = -1;

// A section of the driver that a search walks, and the search's own place
// in it: every handle on the partition walks the same sections, so a
// search never writes them.
struct SectionWalk
{
    const TimeSection* section = nullptr;
    std::uint32_t cursor = 0;
    int state = kSectionUnsearched;
    PackedTime found_time = 0; // the start of the file found
};

// What a handle keeps between a search and the listing that follows it.
struct TimeSearch
{
    unsigned channel = 255;
    PackedTime time = 0;
    int count = 0;
    SectionWalk candidates[kTimeSectionCount] = {};
};

// The sections of d worth searching, ascending by start time.
void build_section_list(Driver& d, TimeSearch* search);

// 0 with f placed on the cluster found; 6 none; errors of the item reads.
int search_in_section(FileSystem& fs, ClusterFile& f, unsigned channel, PackedTime t, std::uint32_t lo,
                      std::uint32_t hi, int mode, unsigned repeat_key);
// Over the sections of f's partition. 0 with f placed; 6 none.
int search_time(FileSystem& fs, TimeSearch& search, ClusterFile& f, unsigned channel, PackedTime t, int mode,
                unsigned repeat_key, std::uint32_t record_type_mask, std::uint32_t driver_type_mask);
// First cluster of the next file in start-time order, or 0.
std::uint32_t next_file(FileSystem& fs, TimeSearch& search, ClusterFile& f, unsigned channel, bool skip,
                        std::uint32_t driver_type_mask);

} // namespace riri
