/*
 * Holds the month calendar's layout, day placement, hit testing and month stepping as plain
 * functions over a CalendarLayout and a year and month. LayOutCalendar builds the rectangles once
 * from the part sizes. DayInCell places days using FirstColumnOfMonth, and HitTestCalendar uses
 * both to name the part under a point. The year and month steps all go through DayInMonth, which
 * keeps the result within years 100..9999.
 */
#include "app/controls/month_calendar_grid.h"

namespace kestrin {
namespace {

GridRect Sized(int left, int top, int width, int height)
{
    return GridRect{left, top, left + width, top + height};
}

// Indexed as WeekdayName reads them: 0 Monday through 6 Sunday.
const wchar_t* const kChineseWeekdays[7] = {L"\x4e00", L"\x4e8c", L"\x4e09", L"\x56db",
                                            L"\x4e94", L"\x516d", L"\x65e5"};
const wchar_t* const kEnglishWeekdays[7] = {L"Mon.", L"Tue.", L"Wed.", L"Thu.", L"Fri.", L"Sat.", L"Sun."};

constexpr int kFirstYear = 100, kLastYear = 9999;

// The day in another month, or the first when that month is shorter.
ui::DateTimeValue DayInMonth(const ui::DateTimeValue& from, int year, int month)
{
    if (year < kFirstYear || year > kLastYear)
        return from;
    // A day the target month lacks falls back to 1 rather than to the month's last day. For
    // example, 31 January steps to 1 February.
    const int day = from.GetDay() <= ui::DaysInMonth(year, month) ? from.GetDay() : 1;
    return ui::DateTimeValue(year, month, day, 0, 0, 0);
}

} // namespace

GridRect CalendarLayout::Cell(int row, int column) const
{
    // Rows start one pixel below the weekday row, matching the extra pixel in LayOutCalendar's
    // height.
    return Sized(weekdays.left + column * cell_width, weekdays.bottom + 1 + row * cell_height, cell_width,
                 cell_height);
}

CalendarLayout LayOutCalendar(int cell_width, int cell_height, int title_height, int weekday_height,
                              int button_width, int button_height)
{
    CalendarLayout l;
    l.cell_width = cell_width;
    l.cell_height = cell_height;
    const int width = kCalendarColumns * cell_width;
    // For example, cells of 20x16, a title of 24 and a weekday row of 18 give width 7*20 = 140 and
    // height 24 + 96 + 18 + 1 = 139.
    const int height = title_height + kCalendarRows * cell_height + weekday_height + 1;
    // The client area adds the margin on each side, so the example above gives 146x145 with the
    // calendar at (3, 3).
    l.client = Sized(0, 0, width + 2 * kCalendarMargin, height + 2 * kCalendarMargin);
    l.calendar = Sized(kCalendarMargin, kCalendarMargin, width, height);
    l.title = Sized(l.calendar.left, l.calendar.top, width, title_height);
    l.weekdays = Sized(l.calendar.left, l.title.bottom, width, weekday_height);
    // The buttons are centred in the title's height. A 24-pixel title and 16-pixel buttons at
    // title top 3 put them at y 7.
    const int top = l.title.top + (title_height - button_height) / 2;
    l.prev_year = Sized(l.title.left, top, button_width, button_height);
    l.prev_month = Sized(l.prev_year.right, top, button_width, button_height);
    // The next-year button sits at the title's right end, and the next-month button just left of
    // it, mirroring the previous pair on the left.
    l.next_year = Sized(l.title.right - button_width, top, button_width, button_height);
    l.next_month = Sized(l.next_year.left - button_width, top, button_width, button_height);
    return l;
}

int FirstColumnOfMonth(int year, int month)
{
    const ui::DateTimeValue first(year, month, 1, 0, 0, 0);
    // The column is GetDayOfWeek() less one. A first of the month that is not valid gives column
    // 0.
    return first.IsValid() ? first.GetDayOfWeek() - 1 : 0;
}

int DayInCell(int year, int month, int row, int column)
{
    // For example, with the first day in column 3, row 0 column 3 gives 0 + 3 - 3 + 1 = 1, and
    // column 2 gives 0, which is outside the month.
    const int day = row * kCalendarColumns + column - FirstColumnOfMonth(year, month) + 1;
    return day >= 1 && day <= ui::DaysInMonth(year, month) ? day : 0;
}

CalendarHitResult HitTestCalendar(const CalendarLayout& layout, int year, int month, int x, int y)
{
    CalendarHitResult r;
    // Points in the margin hit nothing and return an empty part.
    if (!layout.calendar.Contains(x, y))
        return r;
    if (layout.title.Contains(x, y)) {
        // The entries hold references into the layout, so the rectangle returned is the layout's
        // own.
        const struct
        {
            CalendarHit hit;
            const GridRect& rect;
        } buttons[] = {{kHitPrevYear, layout.prev_year},
                       {kHitPrevMonth, layout.prev_month},
                       {kHitNextMonth, layout.next_month},
                       {kHitNextYear, layout.next_year}};
        // The buttons lie inside the title, so they are tested before the title as a whole.
        for (const auto& b : buttons)
            if (b.rect.Contains(x, y)) {
                r.hit = b.hit;
                r.part = b.rect;
                return r;
            }
        r.hit = kHitTitle;
        r.part = layout.title;
        return r;
    }
    if (layout.weekdays.Contains(x, y)) {
        r.hit = kHitWeekdays;
        r.part = layout.weekdays;
        return r;
    }
    // Every cell is tested, but cells outside the month (day 0) never count, so a point on them
    // hits the calendar as a whole.
    for (int row = 0; row < kCalendarRows; ++row)
        for (int column = 0; column < kCalendarColumns; ++column) {
            const GridRect cell = layout.Cell(row, column);
            const int day = DayInCell(year, month, row, column);
            if (day != 0 && cell.Contains(x, y)) {
                r.hit = kHitDate;
                r.day = day;
                r.part = cell;
                return r;
            }
        }
    r.hit = kHitCalendar;
    r.part = layout.calendar;
    return r;
}

std::wstring CalendarTitle(bool chinese, int year, int month)
{
    if (chinese)
        return std::to_wstring(year) + L"\x5e74" + std::to_wstring(month) + L"\x6708";
    return std::to_wstring(year) + L"-" + std::to_wstring(month);
}

const wchar_t* WeekdayName(bool chinese, int index)
{
    // Indices outside 0..6 wrap: -1 gives (-1 + 7) % 7 = 6, and 8 gives 1.
    const int i = (index % 7 + 7) % 7;
    return chinese ? kChineseWeekdays[i] : kEnglishWeekdays[i];
}

ui::DateTimeValue PreviousYear(const ui::DateTimeValue& date)
{
    return DayInMonth(date, date.GetYear() - 1, date.GetMonth());
}

ui::DateTimeValue NextYear(const ui::DateTimeValue& date)
{
    return DayInMonth(date, date.GetYear() + 1, date.GetMonth());
}

ui::DateTimeValue PreviousMonth(const ui::DateTimeValue& date)
{
    const int month = date.GetMonth();
    // January steps back to December of the year before. DayInMonth refuses the step if that year
    // is below 100.
    return month == 1 ? DayInMonth(date, date.GetYear() - 1, 12)
                      : DayInMonth(date, date.GetYear(), month - 1);
}

ui::DateTimeValue NextMonth(const ui::DateTimeValue& date)
{
    const int month = date.GetMonth();
    // December steps on to January of the next year, which is refused past year 9999.
    return month == 12 ? DayInMonth(date, date.GetYear() + 1, 1)
                       : DayInMonth(date, date.GetYear(), month + 1);
}

} // namespace kestrin
