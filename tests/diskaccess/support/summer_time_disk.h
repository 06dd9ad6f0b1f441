// A recorder's disk for the search and the query in zones that keep summer
// time: recordings start at 00:00:00, 00:30:00 and 00:59:59 of a summer and
// of a winter day, at 00:30 on the partition's first day (in summer), and,
// where the zone changes its clocks, in the hour that does not exist, at
// noon of the day before it, and in the hour that comes twice. The change
// days are those the C runtime applies in the zone set when the disk is
// made.
#pragma once

#include "diskaccess/dornick_api.h"
#include "tools/mkdisk/riri_image.h"

#include <ostream>
#include <vector>

namespace dornick_test {

struct LocalStart
{
    int year, month, day, hour, minute, second;

    bool operator==(const LocalStart& o) const;
    bool operator<(const LocalStart& o) const;
};

void PrintTo(const LocalStart& start, std::ostream* out);

// The zones of these tests: east of UTC, west of it, UTC, and one whose
// clocks change at midnight.
extern const char* const kSummerTimeZones[4];

enum class ClockChange {
    kForward, // an hour that does not exist
    kBack,    // an hour that comes twice
};

// Half past the hours of such changes the C runtime applies in the zone
// set, from the summer day on for a year.
std::vector<LocalStart> ClockChangeStarts(ClockChange change);

// Chronological: the starts of the disk's recordings, all on channel 1.
std::vector<LocalStart> SummerTimeStarts();
mkdisk::DiskSpec SummerTimeDisk(const std::vector<LocalStart>& starts);

// The start day and time of every record, in the list's order.
std::vector<LocalStart> StartsOf(const DiskFileList& list);
std::vector<LocalStart> StartsOf(const QueryList& list);

} // namespace dornick_test
