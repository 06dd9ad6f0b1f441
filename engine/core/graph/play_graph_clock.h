// Calendar arithmetic of the play graph: frame times as local calendar
// time, the played time since the first key frame, the picture's time.
#pragma once

#include "engine/core/parse/frame_info.h"

#include <cstdint>

namespace engine {

// Year, month (1..12), day, hour, minute, second.
struct GraphCalendarTime
{
    std::uint32_t year = 0;
    std::uint32_t month = 0;
    std::uint32_t day = 0;
    std::uint32_t hour = 0;
    std::uint32_t minute = 0;
    std::uint32_t second = 0;
};

// What the graph keeps of the last key frame.
struct KeyFrameCopy
{
    GraphCalendarTime time;
    std::uint32_t time_stamp = 0;
    std::uint32_t frame_rate = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

KeyFrameCopy CopyKeyFrame(const TQ_FRAME_INFO& frame);

// The record's date and time as seconds since 1970 in local time, daylight
// saving left to the system; 0 when the date cannot be represented.
std::uint32_t FrameLocalTime(const TQ_FRAME_INFO& frame);

// Seconds since 1970 broken down as local time (full year, month 1..12).
GraphCalendarTime LocalCalendar(std::uint64_t seconds);

// Milliseconds from the first key frame to the last one plus the P-frames
// since; only the time of day counts, a day boundary adds a day.
std::uint32_t PlayedMs(std::uint64_t first_time, std::uint64_t key_frame_time, std::uint32_t p_count,
                       std::uint32_t frame_rate);

} // namespace engine
