// A calendar date stepped day by day, and the local times the library
// reads, through the file system's conversion pair (riri::MktimeSeconds
// and riri::LocalDateTimeOf: daylight saving decided by the system).
#pragma once

#include <cstdint>

namespace dornick {

struct CalendarDay
{
    int year;
    int month; // 1..12
    int day;   // 1..31

    // The day after, by the calendar: a day that lasts 23 or 25 hours
    // (daylight saving) is still one step.
    CalendarDay Next() const;
    bool operator==(const CalendarDay& o) const { return year == o.year && month == o.month && day == o.day; }
    bool operator<(const CalendarDay& o) const;
    bool operator<=(const CalendarDay& o) const { return *this < o || *this == o; }
};

// Year 1900 or later, month 1..12, day 1..31 (the recorder's own check).
bool PlausibleDay(int year, int month, int day);

// Seconds since 1970 of a local date and time (fields in range); false
// when the C runtime cannot convert it.
bool LocalTime(int year, int month, int day, int hour, int minute, int second, std::int64_t* time);

} // namespace dornick
