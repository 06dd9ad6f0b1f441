/*
 * Packs a date and time into 32 bits: year - 2000 in bits 26-31, month 22-25, day 17-21, hour
 * 12-16, minute 6-11, second 0-5. Fields run from most to least significant, so plain integer
 * comparison orders times. Arithmetic goes through seconds counted from 2000-01-01 00:00:00, using
 * packed_time_day_number and packed_time_from_seconds.
 */
#include "fs/packed_time.h"

namespace riri {
namespace {

constexpr std::uint32_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

constexpr unsigned field(PackedTime t, unsigned shift, unsigned bits)
{
    return (t >> shift) & ((1u << bits) - 1u);
}

unsigned clamp_month(unsigned month)
{
    if (month == 0)
        return 1;
    return month > 12 ? 12 : month;
}

std::uint32_t days_in_year(unsigned y) { return packed_time_is_leap_year(y) ? 366 : 365; }

std::uint32_t days_in_month(unsigned y, unsigned month)
{
    static constexpr std::uint8_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kDays[month - 1] + ((month == 2 && packed_time_is_leap_year(y)) ? 1 : 0);
}

} // namespace

PackedTime packed_time_make(const PackedFields& f)
{
    // Each field is masked to its width, so years past 2063 wrap around.
    return ((f.year - 2000u) & 0x3F) << 26 | (f.month & 0xF) << 22 | (f.day & 0x1F) << 17 | (f.hour & 0x1F) << 12 |
           (f.minute & 0x3F) << 6 | (f.second & 0x3F);
}

PackedFields packed_time_fields(PackedTime t)
{
    return PackedFields{2000u + field(t, 26, 6), field(t, 22, 4), field(t, 17, 5),
                        field(t, 12, 5),         field(t, 6, 6),  field(t, 0, 6)};
}

int packed_time_compare(PackedTime a, PackedTime b)
{
    // Works on the raw word, which is correct only because the field order matches time order.
    if (a < b)
        return -1;
    return a > b ? 1 : 0;
}

bool packed_time_is_leap_year(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::uint32_t packed_time_day_number(PackedTime t)
{
    const unsigned y = field(t, 26, 6);
    const unsigned month = clamp_month(field(t, 22, 4));
    // A zero month or day is read as 1, so an all-zero word maps to day 0, 2000-01-01.
    const unsigned day = field(t, 17, 5) == 0 ? 1 : field(t, 17, 5);
    // y / 4 + 1 counts the leap years from 2000 through year y, and one day is taken back before
    // March of a leap year. 2000-01-01 gives 0, and 2000-03-01 gives 1 + 59 = 60.
    std::uint32_t days = y * 365 + y / 4 + 1 + kDaysBeforeMonth[month - 1] + day - 1;
    if (packed_time_is_leap_year(y) && month < 3)
        days -= 1;
    return days;
}

std::int64_t packed_time_seconds(PackedTime t)
{
    const std::int64_t days = packed_time_day_number(t);
    return ((days * 24 + field(t, 12, 5)) * 60 + field(t, 6, 6)) * 60 + field(t, 0, 6);
}

PackedTime packed_time_from_seconds(std::int64_t seconds)
{
    // Negative values clamp to 2000-01-01 00:00:00.
    if (seconds < 0)
        seconds = 0;
    const unsigned second = static_cast<unsigned>(seconds % 60);
    const unsigned minute = static_cast<unsigned>(seconds / 60 % 60);
    const unsigned hour = static_cast<unsigned>(seconds / 3600 % 24);
    std::int64_t days = seconds / 86400;
    unsigned y = 0;
    // Subtracts whole years and then whole months; the years stop at 63, the largest the 6-bit
    // field holds, and the months stop at 12.
    while (y < 63 && days >= days_in_year(y)) {
        days -= days_in_year(y);
        ++y;
    }
    unsigned month = 1;
    while (month < 12 && days >= days_in_month(y, month)) {
        days -= days_in_month(y, month);
        ++month;
    }
    return packed_time_make(
        PackedFields{2000 + y, month, static_cast<unsigned>(days) + 1, hour, minute, second});
}

std::int64_t packed_time_diff(PackedTime a, PackedTime b) { return packed_time_seconds(a) - packed_time_seconds(b); }

PackedTime packed_time_add(PackedTime t, std::int64_t seconds)
{
    return packed_time_from_seconds(packed_time_seconds(t) + seconds);
}

} // namespace riri
