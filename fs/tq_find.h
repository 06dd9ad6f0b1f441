// Directory search over a partition: the days that hold recordings, and the
// recordings of one channel on one day in ascending start time.
//   day list        pattern /mnt/idea0/*            names "2011-03-05"
//   recording list  pattern /mnt/idea0/2011-03-05/001/*
//                   names   see fs/listing_name.h; channel directory 000
//                   lists every channel.
// A recording that began on the day before and runs into the listed day is
// listed first, under its own start date (so a search over both days sees
// it on each; its first_cluster attribute tells the two apart).
#pragma once

#include <cstdint>

namespace riri {

struct FileSystem;
struct TqHandle;

struct TqFindData
{
    char name[108];
    std::uint32_t attribute; // recording list: first cluster of the recording
    std::int64_t start_time; // seconds since 1970, the start taken as local time (with daylight saving)
    std::uint64_t size;      // bytes without the embedded TQII index part
};
static_assert(sizeof(TqFindData) == 128, "the 128-byte search record");

// The handle with the first entry filled, or null.
TqHandle* tq_findfirst(FileSystem& fs, const char* pattern, TqFindData* data);
// 0 with the next entry filled, -1 at the end or for a handle of no search.
int tq_findnext(FileSystem& fs, TqHandle* h, TqFindData* data);
void tq_findclose(FileSystem& fs, TqHandle* h);

} // namespace riri
