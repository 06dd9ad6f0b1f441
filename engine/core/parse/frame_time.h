// Date and time fields of a frame record: from the recorder's packed time or
// from seconds since 1970 (UTC), with the local calendar time stamp.
#pragma once

#include <cstdint>

#include "engine/core/parse/frame_info.h"
#include "fs/packed_time.h"

namespace engine {

// Seconds since 1970 of a local calendar date (month 1..12), daylight
// saving decided by the system; 0 when the date cannot be represented.
std::uint32_t LocalCalendarSeconds(std::uint32_t year, std::uint32_t month, std::uint32_t day,
                                   std::uint32_t hour, std::uint32_t minute, std::uint32_t second);

// Date and time fields and nTimeStamp from a packed time.
void SetFrameTime(TQ_FRAME_INFO& frame, riri::PackedTime packed);

// Date and time fields broken down as UTC, nTimeStamp as those fields read
// as local calendar time.
void SetFrameTimeFromUtcSeconds(TQ_FRAME_INFO& frame, std::uint32_t seconds_since_1970);

} // namespace engine
