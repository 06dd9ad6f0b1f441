/*
 * Turns the caller's twelve words into a TimeRange and its two ends into DateTime values.
 */
#include "engine/storage/time_range.h"

#include <cstring>

namespace storage {

TimeRange TimeRange::FromWords(const std::uint32_t* words)
{
    TimeRange range;
    // Copies the 48 bytes in order; words must point to twelve u32.
    std::memcpy(&range, words, sizeof range);
    return range;
}

riri::DateTime TimeRange::Start() const
{
    riri::DateTime t;
    return t.Set(start_year, start_month, start_day, start_hour, start_minute, start_second);
}

riri::DateTime TimeRange::End() const
{
    riri::DateTime t;
    return t.Set(end_year, end_month, end_day, end_hour, end_minute, end_second);
}

} // namespace storage
