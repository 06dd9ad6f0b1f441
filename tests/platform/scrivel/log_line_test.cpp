// Scrivel's line: time, level, module, function and the formatted message.
#include "platform/scrivel/log_line.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

namespace scrivel {
namespace {

// Builds a log line at one fixed broken-down time, so every expected string shares the same time
// prefix. The variadic tail is opened as a va_list and closed around the one call.
std::string Line(int level, const char* module, const char* function, const char* format, ...)
{
    // std::tm counts years from 1900 and months from 0, which gives the expected strings' date.
    // All other fields stay zero.
    std::tm when{};
    when.tm_year = 126;
    when.tm_mon = 2;
    when.tm_mday = 14;
    when.tm_hour = 9;
    when.tm_min = 30;
    when.tm_sec = 5;
    std::va_list args;
    va_start(args, format);
    std::string line = FormatLogLine(when, level, module, function, format, args);
    va_end(args);
    return line;
}

TEST(ScrivelLine, CarriesTimeLevelFunctionAndMessage)
{
    EXPECT_EQ(Line(0, "", "CDiskSearch::Search", "%s: %d", "End2", 4),
              "2026-03-14 09:30:05 [0] CDiskSearch::Search: End2: 4\n");
    EXPECT_EQ(Line(3, "Kestrin", "CKestrinDlg::OnClose", "done\n"),
              "2026-03-14 09:30:05 [3] Kestrin CKestrinDlg::OnClose: done\n");
    // A null module, function and format each come out as empty text rather than failing.
    EXPECT_EQ(Line(2, nullptr, nullptr, nullptr), "2026-03-14 09:30:05 [2] : \n");
    const std::string long_message(5000, 'x');
    // The 28 is everything around the message: 19 for the time, 5 for " [0] ", 3 for "f: " (an
    // empty module adds nothing) and 1 for the newline. So a 5000-character message must not be
    // cut.
    EXPECT_EQ(Line(0, "", "f", "%s", long_message.c_str()).size(), 5000u + 28u);
}

TEST(ScrivelLine, TheLogLiesBesideTheProgram)
{
    EXPECT_EQ(LogPathBeside("C:\\Program Files\\Kestrin\\Kestrin.exe"), "C:\\Program Files\\Kestrin\\Kestrin.log");
    // Only the last path part's extension is replaced. A dot in a folder name stays, and a name
    // without an extension just gains ".log".
    EXPECT_EQ(LogPathBeside("C:\\a.b\\Kestrin"), "C:\\a.b\\Kestrin.log");
}

} // namespace
} // namespace scrivel
