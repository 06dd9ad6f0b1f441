// The library's log lines: Scrivel's WriteLogA at level 0 with an empty
// module text, under the class and method name (no log off Windows).
#pragma once

namespace dornick {

void LogProgress(const char* function, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

} // namespace dornick
