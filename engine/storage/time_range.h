// A span of local time as callers hand it in: twelve u32, start year, month,
// day, hour, minute, second, then the same for the end.
#pragma once

#include "fs/date_time.h"

#include <cstdint>

namespace storage {

struct TimeRange
{
    std::uint32_t start_year, start_month, start_day, start_hour, start_minute, start_second;
    std::uint32_t end_year, end_month, end_day, end_hour, end_minute, end_second;

    // From the twelve words in their order.
    static TimeRange FromWords(const std::uint32_t* words);

    // Normalised ends (hour 24 is the next day's 00).
    riri::DateTime Start() const;
    riri::DateTime End() const;
};

static_assert(sizeof(TimeRange) == 48, "twelve u32 in order");

} // namespace storage
