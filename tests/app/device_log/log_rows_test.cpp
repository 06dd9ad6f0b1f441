// The device log dialog's cells: the time text in the zone's local time and
// the fields, which may fill their 128 bytes without a terminator.
#include "app/dialogs/device_log/log_rows.h"
#include "tests/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using kestrin::LogFieldText;
using kestrin::LogTimeText;

struct TimeCase
{
    // A POSIX TZ string.
    const char* zone;
    std::int64_t time;
    const wchar_t* text;
};

class LogTime : public ::testing::TestWithParam<TimeCase>
{
};

TEST_P(LogTime, ShowsTheLocalDateAndTime)
{
    const TimeCase& c = GetParam();
    // Sets the time zone for this test only.
    test_support::ScopedTimeZone zone(c.zone);
    EXPECT_EQ(LogTimeText(c.time).str(), c.text);
}

INSTANTIATE_TEST_SUITE_P(DeviceLog, LogTime,
                         ::testing::Values(TimeCase{"UTC0", 1336307400, L"2012-05-06 12:30:00"},
                                           TimeCase{"CST-8", 1336307400, L"2012-05-06 20:30:00"},
                                           TimeCase{"UTC0", 0, L"1970-01-01 00:00:00"},
                                           // Past every calendar the conversion knows.
                                           TimeCase{"UTC0", std::numeric_limits<std::int64_t>::max(),
                                                    L"0000-00-00 -1:-1:-1"}));

TEST(LogField, AFieldThatFillsItsBytesEndsAtItsLastByte)
{
    // Zeroed first, so every field starts empty.
    LogListData item{};
    // logEvent is filled to its last byte and has no terminator.
    std::memset(item.logEvent, 'E', sizeof item.logEvent);
    std::memset(item.logType, 'T', sizeof item.logType); // the neighbour that must not follow
    const ui::WideString text = LogFieldText(item.logEvent);
    // Reading stops at the field's 128 bytes instead of running into logType.
    EXPECT_EQ(text.GetLength(), 128);
    EXPECT_EQ(text.str(), std::wstring(128, L'E'));
}

TEST(LogField, ATextEndsAtItsZero)
{
    char field[128] = "Disk";
    // The bytes after the zero are ignored.
    std::memcpy(field + 5, "stale", 5);
    EXPECT_EQ(LogFieldText(field).str(), L"Disk");
}

TEST(LogRow, ColumnsAreTimeTypeEventUserDetailAndEmptyFieldsStayEmpty)
{
    test_support::ScopedTimeZone zone("UTC0");
    LogListData item{};
    item.logTime = 1336307400;
    std::strcpy(item.logEvent, "Start");
    std::strcpy(item.logType, "Disk");
    // The cells are time, type, event, user and detail, in that order.
    const kestrin::LogRow row = kestrin::MakeLogRow(item);
    EXPECT_EQ(row.cells[0].str(), L"2012-05-06 12:30:00");
    EXPECT_EQ(row.cells[1].str(), L"Disk");
    EXPECT_EQ(row.cells[2].str(), L"Start");
    // User and detail were left zero and stay empty.
    EXPECT_TRUE(row.cells[3].IsEmpty());
    EXPECT_TRUE(row.cells[4].IsEmpty());
}

} // namespace
