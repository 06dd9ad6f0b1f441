// The recorder's 32-bit date-time: seconds in bits 0-5, minutes 6-11,
// hours 12-16, day 17-21, month 22-25, years since 2000 in 26-31. The field
// order makes unsigned comparison chronological.
#pragma once

#include <cstdint>

namespace riri {

using PackedTime = std::uint32_t;

struct PackedFields
{
    unsigned year; // full year, 2000..2063
    unsigned month;
    unsigned day;
    unsigned hour;
    unsigned minute;
    unsigned second;
};

constexpr PackedTime kZeroTime = 0;

constexpr bool packed_time_is_zero(PackedTime t) { return t == 0; }

PackedTime packed_time_make(const PackedFields& f);
PackedFields packed_time_fields(PackedTime t);

// -1, 0, 1
int packed_time_compare(PackedTime a, PackedTime b);

bool packed_time_is_leap_year(unsigned years_since_2000);

// Days since 2000-01-01 (day 0); month 0 counts as 1, above 12 as 12, day 0 as 1.
std::uint32_t packed_time_day_number(PackedTime t);

// Seconds since 2000-01-01 00:00:00 counted from the day number above.
std::int64_t packed_time_seconds(PackedTime t);
PackedTime packed_time_from_seconds(std::int64_t seconds);

std::int64_t packed_time_diff(PackedTime a, PackedTime b);
PackedTime packed_time_add(PackedTime t, std::int64_t seconds);

} // namespace riri
