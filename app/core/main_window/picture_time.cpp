/*
 * Range-checks picture date-time fields, converts them to time_t through the platform's date
 * value, and maps a permille mark onto a recording's seconds.
 */
#include "app/core/main_window/picture_time.h"

#include "platform/ui/date_time_value.h"

namespace kestrin {

bool IsPlausiblePictureTime(const PictureDateTime& t, MonthBase base)
{
    const int first_month = base == MonthBase::kFromOne ? 1 : 0;
    // The day may be up to 31 in every month; PictureTimeToTimeT rejects dates that do not exist.
    return t.year >= 1900 && t.month >= first_month && t.month <= first_month + 11 && t.day >= 1 &&
           t.day <= 31 && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
           t.second <= 59;
}

bool PictureTimeToTimeT(const PictureDateTime& t, std::int64_t* out)
{
    std::time_t made = 0;
    if (!ui::DateTimeValue(t.year, t.month, t.day, t.hour, t.minute, t.second).GetAsTimeT(&made))
        return false;
    *out = static_cast<std::int64_t>(made);
    return true;
}

std::int64_t CutMarkTime(std::int64_t start, std::uint32_t length, int permille)
{
    const double seconds = permille / 1000.0 * length;
    // Start 1000, length 600, permille 250: 150 seconds, mark 1150; a fraction of a second is cut
    // off.
    return start + static_cast<std::uint32_t>(seconds);
}

} // namespace kestrin
