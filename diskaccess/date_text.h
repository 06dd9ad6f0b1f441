// The library's date-time texts: "YYYY-MM-DD hh:mm:ss" read as local time.
#pragma once

#include <cstdint>

namespace dornick {

// 19 characters split at the first blank, '-' and ':'; each field read like
// atoi. True with the 64-bit local time when every field is in range and
// the C runtime can convert it.
bool ParseDateTime(const wchar_t* text, std::int64_t* time);

} // namespace dornick
