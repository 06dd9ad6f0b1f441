/*
 * Fills a frame record's calendar fields and nTimeStamp from one of two sources. The first is the
 * recorder's packed time, where the local stamp of the current hour is cached per thread. The
 * second is UTC seconds, broken down by day arithmetic. Both paths end in LocalCalendarSeconds.
 */
#include "engine/core/parse/frame_time.h"

#include "fs/date_time.h"

namespace engine {

std::uint32_t LocalCalendarSeconds(std::uint32_t year, std::uint32_t month, std::uint32_t day,
                                   std::uint32_t hour, std::uint32_t minute, std::uint32_t second)
{
    const std::int64_t t = riri::MktimeSeconds(year, month, day, hour, minute, second);
    // A negative conversion result is clamped to 0, which callers read as no time stamp.
    return t < 0 ? 0 : std::uint32_t(t);
}

void SetFrameTime(TQ_FRAME_INFO& frame, riri::PackedTime packed)
{
    // The calendar conversion is the costly part of a header, and a
    // recording's frames share their hour: the start of the last hour is
    // kept per thread (clocks change on the hour).
    constexpr unsigned kHourShift = 12;
    thread_local riri::PackedTime last_hour = 0;
    thread_local std::uint32_t last_hour_stamp = LocalCalendarSeconds(2000, 0, 0, 0, 0, 0);
    const riri::PackedFields f = riri::packed_time_fields(packed);
    frame.nYear = f.year;
    frame.nMonth = f.month;
    frame.nDay = f.day;
    frame.nHour = f.hour;
    frame.nMinute = f.minute;
    frame.nSecond = f.second;
    // Packed times that share all bits above the low 12 count as the same hour and reuse the
    // cached stamp. When the hour changes, the stamp is recomputed with minute and second set to
    // zero.
    const riri::PackedTime hour = packed >> kHourShift;
    if (hour != last_hour) {
        last_hour_stamp = LocalCalendarSeconds(f.year, f.month, f.day, f.hour, 0, 0);
        last_hour = hour;
    }
    // Minute and second are added to the hour's stamp, so stamp S at 10:05:07 gives S + 307. A
    // zero stamp keeps the result at 0.
    frame.nTimeStamp = last_hour_stamp ? last_hour_stamp + f.minute * 60 + f.second : 0;
}

void SetFrameTimeFromUtcSeconds(TQ_FRAME_INFO& frame, std::uint32_t seconds_since_1970)
{
    // Civil date from a day count (proleptic Gregorian, days since 1970-01-01).
    const std::int64_t days = seconds_since_1970 / 86400;
    const std::uint32_t second_of_day = seconds_since_1970 % 86400;
    // Days are grouped into 400-year eras of 146097 days, and years are counted from March, which
    // is why months 1 and 2 add one to the year. Trace for seconds 0: z 719468, era 4, day of era
    // 135080, year of era 369, day of year 306, mp 10, giving 1970-01-01.
    const std::int64_t z = days + 719468;
    const std::int64_t era = z / 146097;
    const std::int64_t day_of_era = z - era * 146097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t mp = (5 * day_of_year + 2) / 153;
    const std::int64_t day = day_of_year - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);

    frame.nYear = std::uint32_t(year);
    frame.nMonth = std::uint32_t(month);
    frame.nDay = std::uint32_t(day);
    frame.nHour = second_of_day / 3600;
    frame.nMinute = second_of_day / 60 % 60;
    frame.nSecond = second_of_day % 60;
    frame.nTimeStamp = LocalCalendarSeconds(frame.nYear, frame.nMonth, frame.nDay, frame.nHour, frame.nMinute,
                                            frame.nSecond);
}

} // namespace engine
