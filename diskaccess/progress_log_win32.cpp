#include "diskaccess/progress_log.h"

#include "platform/scrivel/scrivel.h"

#include <cstdarg>
#include <cstdio>

namespace dornick {

void LogProgress(const char* function, const char* format, ...)
{
    char text[1024];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Paths may hold '%': the text goes in as a value, never as a format.
    WriteLogA(0, "", function, "%s", text);
}

} // namespace dornick
