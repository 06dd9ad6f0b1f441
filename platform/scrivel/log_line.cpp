/*
 * Builds log lines and the path of the log file. FormatLogLine puts the time and level first, then
 * an optional module and the function name, then the message, formatted in two passes: measure,
 * then write. A newline is added only when the line does not already end with one. LogPathBeside
 * replaces the program's extension with ".log".
 */
#include "platform/scrivel/log_line.h"

#include <cstdio>
#include <vector>

namespace scrivel {

std::string FormatLogLine(const std::tm& local, int level, const char* module, const char* function,
                          const char* format, std::va_list args)
{
    char head[64];
    // tm counts years from 1900 and months from 0, hence the offsets.
    std::snprintf(head, sizeof head, "%04d-%02d-%02d %02d:%02d:%02d [%d] ", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, level);
    std::string line = head;
    if (module && *module)
        line += std::string(module) + " ";
    line += std::string(function ? function : "") + ": ";
    if (format) {
        std::va_list count;
        // The copy is spent on measuring, because a va_list cannot be reused after vsnprintf; args
        // itself is used once, for the write.
        va_copy(count, args);
        const int length = std::vsnprintf(nullptr, 0, format, count);
        va_end(count);
        // An empty message or a formatting error adds nothing after "function: ".
        if (length > 0) {
            std::vector<char> message(static_cast<std::size_t>(length) + 1);
            std::vsnprintf(message.data(), message.size(), format, args);
            line += message.data();
        }
    }
    if (line.empty() || line.back() != '\n')
        line += '\n';
    return line;
}

std::string LogPathBeside(const std::string& program)
{
    const std::size_t slash = program.find_last_of("\\/");
    const std::size_t dot = program.find_last_of('.');
    // A dot counts as an extension only after the last separator: "C:\a.b\prog" gives
    // "C:\a.b\prog.log", and "prog.exe" gives "prog.log".
    const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (has_extension ? program.substr(0, dot) : program) + ".log";
}

} // namespace scrivel
