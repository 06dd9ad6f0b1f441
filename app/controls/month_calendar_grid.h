// The month calendar's geometry and day arithmetic, apart from its window:
// where its parts lie, which day a grid cell holds (6 weeks of 7 days, the
// first column Sunday), what a point hits, and the navigation buttons' steps.
#pragma once

#include "platform/ui/date_time_value.h"

#include <string>

namespace kestrin {

struct GridRect
{
    int left = 0, top = 0, right = 0, bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const GridRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const GridRect& o) const { return !(*this == o); }
};

constexpr int kCalendarRows = 6;
constexpr int kCalendarColumns = 7;
// The window is this much wider than the calendar on every side.
constexpr int kCalendarMargin = 3;

// Hit codes: the system month calendar's where one exists, else our own.
enum CalendarHit : unsigned {
    kHitNowhere = 0,
    kHitCalendar = 0x20000,    // MCHT_CALENDAR
    kHitTitle = 0x10000,       // MCHT_TITLE
    kHitPrevMonth = 0x2010003, // MCHT_TITLEBTNPREV
    kHitNextMonth = 0x1010003, // MCHT_TITLEBTNNEXT
    kHitPrevYear = 0x10200,
    kHitNextYear = 0x10100,
    kHitWeekdays = 0x20002, // MCHT_CALENDARDAY
    kHitDate = 0x20001,     // MCHT_CALENDARDATE
};

struct CalendarLayout
{
    GridRect client;   // the window's client area
    GridRect calendar; // title, weekday row and grid
    GridRect title, weekdays;
    GridRect prev_year, prev_month, next_month, next_year;
    int cell_width = 0, cell_height = 0;

    // The day cell in grid row r, column c.
    GridRect Cell(int row, int column) const;
};

// Lays the calendar out from its parts' sizes; the window takes `client`.
CalendarLayout LayOutCalendar(int cell_width, int cell_height, int title_height, int weekday_height,
                              int button_width, int button_height);

// The column (0 Sunday) of the month's first day.
int FirstColumnOfMonth(int year, int month);
// The day in a grid cell, 0 for a cell outside the month.
int DayInCell(int year, int month, int row, int column);

struct CalendarHitResult
{
    CalendarHit hit = kHitNowhere;
    int day = 0;   // with kHitDate
    GridRect part; // the part hit
};

CalendarHitResult HitTestCalendar(const CalendarLayout& layout, int year, int month, int x, int y);

// The title for a month, "2013-3" or with the Chinese year and month signs.
std::wstring CalendarTitle(bool chinese, int year, int month);
// Weekday names by index, 0 Monday .. 6 Sunday.
const wchar_t* WeekdayName(bool chinese, int index);

// The navigation buttons' steps from the selected day, at 00:00:00; a day the
// new month lacks becomes 1. A step past year 9999 or below year 100 keeps
// the date it started from.
ui::DateTimeValue PreviousYear(const ui::DateTimeValue& date);
ui::DateTimeValue NextYear(const ui::DateTimeValue& date);
ui::DateTimeValue PreviousMonth(const ui::DateTimeValue& date);
ui::DateTimeValue NextMonth(const ui::DateTimeValue& date);

} // namespace kestrin
