// The month calendar's layout, its grid of days, its hit codes and its
// navigation steps.
#include "app/controls/month_calendar_grid.h"

#include <gtest/gtest.h>

namespace {

using kestrin::GridRect;

// The shipped sizes: cells 30 x 18, title 23, weekday row 20, buttons 19 x 19.
kestrin::CalendarLayout Shipped()
{
    // Cells are 30 x 18, the title is 23 high, the weekday row 20 and the buttons 19 x 19.
    return kestrin::LayOutCalendar(30, 18, 23, 20, 19, 19);
}

TEST(MonthCalendarGrid, ShippedSizesGiveA210By152CalendarIn216By158)
{
    const kestrin::CalendarLayout l = Shipped();
    // A border of 3 around a 210 x 152 calendar gives the 216 x 158 client. Cell (0, 0) starts at
    // y 47, one pixel below the weekday row, which ends at 46. Six rows of 18 then end at 47 + 108
    // = 155.
    EXPECT_EQ(l.client, (GridRect{0, 0, 216, 158}));
    EXPECT_EQ(l.calendar, (GridRect{3, 3, 213, 155}));
    EXPECT_EQ(l.title, (GridRect{3, 3, 213, 26}));
    EXPECT_EQ(l.weekdays, (GridRect{3, 26, 213, 46}));
    EXPECT_EQ(l.prev_year, (GridRect{3, 5, 22, 24}));
    EXPECT_EQ(l.prev_month, (GridRect{22, 5, 41, 24}));
    EXPECT_EQ(l.next_month, (GridRect{175, 5, 194, 24}));
    EXPECT_EQ(l.next_year, (GridRect{194, 5, 213, 24}));
    EXPECT_EQ(l.Cell(0, 0), (GridRect{3, 47, 33, 65}));
    EXPECT_EQ(l.Cell(5, 6).bottom, 155) << "the sixth row ends at the calendar's bottom";
}

TEST(MonthCalendarGrid, MonthsStartInTheColumnOfTheirFirstWeekday)
{
    const struct
    {
        // Column 0 is Sunday. `last_row` is the last grid row that holds a day. March 2013 starts
        // in column 5, and 5 + 31 = 36 cells reach row 5. February 2015 starts in column 0, and 28
        // cells fill rows 0 to 3.
        int year, month, first_column, last_row;
    } cases[] = {
        {2013, 3, 5, 5},                   // Friday, 31 days: the sixth row
        {2013, 6, 6, 5},                   // Saturday: the last column of the first row
        {2012, 9, 6, 5},                   // Saturday, 30 days
        {2015, 2, 0, 3},                   // Sunday, 28 days: four rows exactly
        {2013, 9, 0, 4},                   // Sunday, 30 days
        {2000, 1, 6, 5}, {9999, 12, 3, 4}, // the last month there is
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kestrin::FirstColumnOfMonth(c.year, c.month), c.first_column) << c.year << "-" << c.month;
        // Day 1 must sit in the first column, and the cell before it returns 0, which marks an
        // empty cell.
        EXPECT_EQ(kestrin::DayInCell(c.year, c.month, 0, c.first_column), 1);
        if (c.first_column > 0) {
            EXPECT_EQ(kestrin::DayInCell(c.year, c.month, 0, c.first_column - 1), 0)
                << "empty before the 1st";
        }
        int last_row = -1;
        // Scans the whole grid for the last row that has any day.
        for (int row = 0; row < kestrin::kCalendarRows; ++row)
            for (int column = 0; column < kestrin::kCalendarColumns; ++column)
                if (kestrin::DayInCell(c.year, c.month, row, column) != 0)
                    last_row = row;
        EXPECT_EQ(last_row, c.last_row) << c.year << "-" << c.month;
    }
}

TEST(MonthCalendarGrid, HitCodesOfEachPart)
{
    const kestrin::CalendarLayout l = Shipped();
    const struct
    {
        int x, y;
        kestrin::CalendarHit hit;
        int day;
        GridRect part;
    } cases[] = {
        {1, 1, kestrin::kHitNowhere, 0, {}},
        {214, 100, kestrin::kHitNowhere, 0, {}},
        {5, 10, kestrin::kHitPrevYear, 0, l.prev_year},
        {30, 10, kestrin::kHitPrevMonth, 0, l.prev_month},
        {180, 10, kestrin::kHitNextMonth, 0, l.next_month},
        {212, 23, kestrin::kHitNextYear, 0, l.next_year},
        {100, 10, kestrin::kHitTitle, 0, l.title},
        {5, 4, kestrin::kHitTitle, 0, l.title},
        {100, 30, kestrin::kHitWeekdays, 0, l.weekdays},
        {100, 46, kestrin::kHitCalendar, 0, l.calendar}, // the line under the weekday row
        {10, 50, kestrin::kHitCalendar, 0, l.calendar},  // before 1 March 2013
        {160, 50, kestrin::kHitDate, 1, l.Cell(0, 5)},
        {190, 64, kestrin::kHitDate, 2, l.Cell(0, 6)},
        {10, 65, kestrin::kHitDate, 3, l.Cell(1, 0)},
        {10, 140, kestrin::kHitDate, 31, l.Cell(5, 0)},
        {40, 140, kestrin::kHitCalendar, 0, l.calendar}, // after 31 March
    };
    for (const auto& c : cases) {
        const kestrin::CalendarHitResult r = kestrin::HitTestCalendar(l, 2013, 3, c.x, c.y);
        EXPECT_EQ(r.hit, c.hit) << "(" << c.x << "," << c.y << ")";
        EXPECT_EQ(r.day, c.day) << "(" << c.x << "," << c.y << ")";
        EXPECT_EQ(r.part, c.part) << "(" << c.x << "," << c.y << ")";
    }
}

TEST(MonthCalendarGrid, TitlesAndWeekdayNamesInBothLanguages)
{
    // English titles are "year-month". The other form puts characters after the year and the
    // month.
    EXPECT_EQ(kestrin::CalendarTitle(false, 2013, 3), L"2013-3");
    EXPECT_EQ(kestrin::CalendarTitle(true, 2013, 12), L"2013\x5e74"
                                                      L"12\x6708");
    // The first column is name 6, then on modulo 7: Sunday first.
    const wchar_t* english[7] = {L"Sun.", L"Mon.", L"Tue.", L"Wed.", L"Thu.", L"Fri.", L"Sat."};
    const wchar_t* chinese[7] = {L"\x65e5", L"\x4e00", L"\x4e8c", L"\x4e09", L"\x56db", L"\x4e94", L"\x516d"};
    for (int column = 0; column < 7; ++column) {
        // Column 0 asks for name 6, column 1 for name 7, and so on. The names run on modulo 7, so
        // both tables start with Sunday.
        EXPECT_EQ(std::wstring(kestrin::WeekdayName(false, 6 + column)), english[column]) << column;
        EXPECT_EQ(std::wstring(kestrin::WeekdayName(true, 6 + column)), chinese[column]) << column;
    }
}

TEST(MonthCalendarGrid, NavigationKeepsTheDayWhereItExists)
{
    using ui::DateTimeValue;
    const struct
    {
        DateTimeValue (*step)(const DateTimeValue&);
        DateTimeValue from, to;
    } cases[] = {
        {kestrin::PreviousMonth, {2013, 3, 31, 0, 0, 0}, {2013, 2, 1, 0, 0, 0}},
        {kestrin::PreviousMonth, {2013, 3, 28, 10, 0, 0}, {2013, 2, 28, 0, 0, 0}},
        {kestrin::PreviousMonth, {2013, 1, 15, 0, 0, 0}, {2012, 12, 15, 0, 0, 0}},
        {kestrin::NextMonth, {2013, 1, 31, 0, 0, 0}, {2013, 2, 1, 0, 0, 0}},
        {kestrin::NextMonth, {2012, 12, 31, 0, 0, 0}, {2013, 1, 31, 0, 0, 0}},
        {kestrin::NextYear, {2012, 2, 29, 0, 0, 0}, {2013, 2, 1, 0, 0, 0}},
        {kestrin::PreviousYear, {2012, 2, 29, 0, 0, 0}, {2011, 2, 1, 0, 0, 0}},
        {kestrin::PreviousYear, {2013, 7, 4, 23, 59, 59}, {2012, 7, 4, 0, 0, 0}},
        // the limits of the date type: the step is not taken
        {kestrin::NextYear, {9999, 5, 5, 0, 0, 0}, {9999, 5, 5, 0, 0, 0}},
        {kestrin::NextMonth, {9999, 12, 5, 0, 0, 0}, {9999, 12, 5, 0, 0, 0}},
        {kestrin::PreviousYear, {100, 5, 5, 0, 0, 0}, {100, 5, 5, 0, 0, 0}},
        {kestrin::PreviousMonth, {100, 1, 5, 0, 0, 0}, {100, 1, 5, 0, 0, 0}},
        {kestrin::NextMonth, {9999, 11, 30, 0, 0, 0}, {9999, 12, 30, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const DateTimeValue got = c.step(c.from);
        // Every result, including the refused steps, must still be a valid date.
        EXPECT_TRUE(got.IsValid());
        EXPECT_EQ(got, c.to) << c.from.GetYear() << "-" << c.from.GetMonth() << "-" << c.from.GetDay()
                             << " gave " << got.GetYear() << "-" << got.GetMonth() << "-" << got.GetDay();
    }
}

} // namespace
