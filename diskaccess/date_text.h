// The library's date-time texts: "YYYY-MM-DD hh:mm:ss" read as local time.
#pragma once

#include <cstdint>

namespace dornick {

struct CalendarDay;

// 19 characters split at the first blank, '-' and ':'; each field read like
// atoi. True with the 64-bit local time when every field is in range and
// the C runtime can convert it, and with the day the text names: never take
// it back from the seconds, which the C runtime may put on the day before
// when the clocks skip the text's hour.
bool ParseDateTime(const wchar_t* text, std::int64_t* time, CalendarDay* day = nullptr);

} // namespace dornick
