/*
 * Turns a frame's calendar fields and second counts into the graph's time forms: a copy of the key
 * frame fields, local seconds, a local calendar date and played milliseconds. Seconds become
 * broken-down local time through localtime on Windows and localtime_r elsewhere. When the Windows
 * call fails, the zeroed result stays, and LocalCalendar then gives year 1900, month 1, day 0.
 * PlayedMs uses only the time of day of its two seconds values, not their full difference.
 */
#include "engine/core/graph/play_graph_clock.h"

#include "engine/core/parse/frame_time.h"

#include <ctime>

namespace engine {
namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 3600;

std::tm BrokenDown(std::uint64_t seconds)
{
    std::tm out{};
    const std::time_t value = static_cast<std::time_t>(seconds);
#ifdef _WIN32
    if (const std::tm* local = std::localtime(&value))
        out = *local;
#else
    localtime_r(&value, &out);
#endif
    return out;
}

} // namespace

KeyFrameCopy CopyKeyFrame(const TQ_FRAME_INFO& frame)
{
    KeyFrameCopy copy;
    copy.time =
        GraphCalendarTime{frame.nYear, frame.nMonth, frame.nDay, frame.nHour, frame.nMinute, frame.nSecond};
    copy.time_stamp = frame.nTimeStamp;
    copy.frame_rate = frame.nFrameRate;
    copy.width = frame.nWidth;
    copy.height = frame.nHeight;
    return copy;
}

std::uint32_t FrameLocalTime(const TQ_FRAME_INFO& frame)
{
    return LocalCalendarSeconds(frame.nYear, frame.nMonth, frame.nDay, frame.nHour, frame.nMinute,
                                frame.nSecond);
}

GraphCalendarTime LocalCalendar(std::uint64_t seconds)
{
    const std::tm local = BrokenDown(seconds);
    return GraphCalendarTime{
        static_cast<std::uint32_t>(local.tm_year + 1900), static_cast<std::uint32_t>(local.tm_mon + 1),
        static_cast<std::uint32_t>(local.tm_mday),        static_cast<std::uint32_t>(local.tm_hour),
        static_cast<std::uint32_t>(local.tm_min),         static_cast<std::uint32_t>(local.tm_sec)};
}

std::uint32_t PlayedMs(std::uint64_t first_time, std::uint64_t key_frame_time, std::uint32_t p_count,
                       std::uint32_t frame_rate)
{
    const std::tm first = BrokenDown(first_time);
    const std::tm key = BrokenDown(key_frame_time);
    // Only hours, minutes and seconds are compared, so dates further apart than a day are not
    // counted.
    std::int64_t seconds = std::int64_t(key.tm_hour - first.tm_hour) * 3600 +
                           std::int64_t(key.tm_min - first.tm_min) * 60 + (key.tm_sec - first.tm_sec);
    // A recording that runs past midnight must not play backwards in time.
    if (seconds < 0 && key_frame_time > first_time)
        seconds += kSecondsPerDay;
    if (seconds < 0)
        seconds = 0;
    // At 25 pictures per second each picture counts 40 ms, so 10 pictures and 20 seconds give
    // 20400; a rate of 0 counts no pictures, and a rate of 30 gives 33 ms each.
    const std::int64_t frame_ms = frame_rate == 0 ? 0 : 1000 / frame_rate;
    return static_cast<std::uint32_t>(frame_ms * p_count + seconds * 1000);
}

} // namespace engine
