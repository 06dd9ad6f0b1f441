// Date-times that pictures report: which fields are plausible, and the
// times of the time line's cut marks.
#pragma once

#include <cstdint>

namespace kestrin {

struct PictureDateTime
{
    int year, month, day, hour, minute, second;
};

// The engine counts months 1..12 in a picture's video info and 0..11 in a
// file's time range.
enum class MonthBase {
    kFromOne,
    kFromZero,
};

bool IsPlausiblePictureTime(const PictureDateTime& t, MonthBase base);
// Local time (daylight saving as the system decides), months from one;
// false for a date that does not exist (February 30, say).
bool PictureTimeToTimeT(const PictureDateTime& t, std::int64_t* out);

// The mark at permille (0..1000) of a recording of length seconds from start.
std::int64_t CutMarkTime(std::int64_t start, std::uint32_t length, int permille);

} // namespace kestrin
