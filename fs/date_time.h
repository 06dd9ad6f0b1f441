// The calendar date-time of the storage code: seven u32 words, normalised
// through a 64-bit count of seconds since 1970. The count is local standard
// time: the host's standard offset applies, its daylight-saving rules never,
// so two hosts with the same zone agree and a shift never skips an hour.
#pragma once

#include <cstdint>

namespace riri {

struct DateTime
{
    std::uint32_t year;
    std::uint32_t month;   // 1..12
    std::uint32_t day;     // 1..31
    std::uint32_t weekday; // 0 = Sunday; written by normalisation, never read
    std::uint32_t hour;
    std::uint32_t minute;
    std::uint32_t second;

    // Stores the fields and normalises; out-of-range fields roll over.
    DateTime& Set(std::uint32_t y, std::uint32_t mo, std::uint32_t d, std::uint32_t h, std::uint32_t mi,
                  std::uint32_t s);
    // Seconds since 1970-01-01 00:00:00 UTC; a time before that gives 0.
    std::int64_t ToSeconds() const;
    void FromSeconds(std::int64_t seconds);
    DateTime& AddSeconds(std::int64_t seconds);
    std::int64_t SecondsSince(const DateTime& other) const { return ToSeconds() - other.ToSeconds(); }

    bool IsAfter(const DateTime& o) const { return ToSeconds() > o.ToSeconds(); }
    bool IsAfterOrEqual(const DateTime& o) const { return ToSeconds() >= o.ToSeconds(); }
    bool IsBefore(const DateTime& o) const { return ToSeconds() < o.ToSeconds(); }
    bool IsBeforeOrEqual(const DateTime& o) const { return ToSeconds() <= o.ToSeconds(); }
};

// The host's standard-time offset east of UTC, in seconds, read from the C
// runtime's zone setting (TZ) each time.
std::int64_t LocalStandardOffset();

// Seconds since 1970 of a local calendar date (month 1..12) as the C
// library's mktime gives them: daylight saving as the zone has it, unlike
// DateTime. -1 when the date cannot be represented.
std::int64_t MktimeSeconds(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                           std::uint32_t minute, std::uint32_t second);

// A local calendar date and clock, month 1..12.
struct LocalDateTime
{
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

// The inverse of MktimeSeconds, by the same rule: the local date and clock
// of seconds since 1970 as the C library's localtime gives them. Seconds
// made by MktimeSeconds go back through this one only, never through
// DateTime, whose standard time is an hour off in summer. False when the
// runtime cannot break the time down.
bool LocalDateTimeOf(std::int64_t seconds, LocalDateTime* out);

} // namespace riri
