// One line of the log: time, level, module and function, the message.
#pragma once

#include <cstdarg>
#include <ctime>
#include <string>

namespace scrivel {

// "2026-03-14 09:30:00 [2] module CClass::Method: message\n"; the message
// is formatted from format and args, and a line ending inside it is kept.
std::string FormatLogLine(const std::tm& local, int level, const char* module, const char* function,
                          const char* format, std::va_list args);

// The log beside a program: its path with the extension replaced by ".log".
std::string LogPathBeside(const std::string& program);

} // namespace scrivel
