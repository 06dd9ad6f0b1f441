/*
 * Draws a month calendar of its own: a title with year and month buttons, a weekday row and a grid
 * of day cells. Layout feeds the member rectangles and bitmap sizes to LayOutCalendar and keeps
 * the result in m_layout, which painting, HitTestCalendar and CellOfSelectedDay all read, so hits
 * and cells follow the last Layout. Every mouse message goes through HitAt. A press on a button
 * steps m_dtSel by a year or a month and swaps the button's image among the strip's columns (0
 * idle, 1 hot, 2 pressed). A release on a day selects it and sends MCN_SELECT to the parent. The
 * hover frame lives in m_rcHover and m_rcHoverOld, and WM_MOUSELEAVE clears both.
 */
#include "app/controls/simple_month_cal_ctrl.h"

#include "app/controls/bitmap_paint.h"
#include "app/controls/control_colours.h"
#include "app/controls/copy_bitmap_rect.h"
#include "app/controls/mem_dc.h"
#include "platform/ui/system_time.h"
#include "platform/ui/window_class.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cwchar>

namespace kestrin {
namespace {

// Side of one square image in the button strip. Column 2, row 1 is copied from x 38 to 57 and y 19
// to 38.
constexpr int kButtonCell = 19;
constexpr COLORREF kCellBack = Rgb(230, 245, 254);
constexpr COLORREF kSelectedFrame = Rgb(20, 88, 150);
constexpr COLORREF kHoverFrame = Rgb(200, 88, 150);
constexpr COLORREF kInnerRing = Rgb(137, 214, 255);
constexpr COLORREF kOuterRing = Rgb(25, 85, 95);

RECT ToRect(const GridRect& r)
{
    return RECT{r.left, r.top, r.right, r.bottom};
}

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

} // namespace

// The selection starts at the current date and time.
CSimpleMonthCalCtrl::CSimpleMonthCalCtrl() : m_dtSel(ui::DateTimeValue::Now())
{
}

BOOL CSimpleMonthCalCtrl::Create(const RECT& rect, HWND parent)
{
    return CreateEx(0, ui::RegisterPlainClass(0), L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent,
                    kControlId);
}

void CSimpleMonthCalCtrl::SetButtonImage(int column, int row, ui::Bitmap& target)
{
    // The strip is loaded on first use and kept, and every later call copies from it.
    if (m_bmpButtons.IsEmpty())
        m_bmpButtons.LoadBitmap(323);
    CopyBitmapRect(target, m_bmpButtons, column * kButtonCell, row * kButtonCell, (column + 1) * kButtonCell,
                   (row + 1) * kButtonCell);
}

void CSimpleMonthCalCtrl::PreSubclassWindow()
{
    Layout();
}

void CSimpleMonthCalCtrl::Layout()
{
    if (!IsWindow())
        return;
    // The current button rectangle's size is the fallback, used whenever any of the bitmaps below
    // is missing.
    SIZE button{m_rcPrevYear.right - m_rcPrevYear.left, Height(m_rcPrevYear)};
    SetButtonImage(0, 2, m_bmpPrevYear);
    SetButtonImage(0, 0, m_bmpPrevMonth);
    SetButtonImage(0, 1, m_bmpNextMonth);
    SetButtonImage(0, 3, m_bmpNextYear);
    // Only when both backgrounds and all four button images exist do the bitmap heights set the
    // title and weekday heights and the button size. Otherwise the existing heights stand.
    if (m_bmpWeekdayBack.LoadBitmap(325) && m_bmpTitleBack.LoadBitmap(324) && !m_bmpPrevYear.IsEmpty() &&
        !m_bmpPrevMonth.IsEmpty() && !m_bmpNextMonth.IsEmpty() && !m_bmpNextYear.IsEmpty()) {
        m_rcWeekdays.bottom = m_rcWeekdays.top + m_bmpWeekdayBack.GetSize().cy;
        m_rcTitle.bottom = m_rcTitle.top + m_bmpTitleBack.GetSize().cy;
        button = m_bmpPrevYear.GetSize();
    }
    m_layout = LayOutCalendar(m_rcCell.right - m_rcCell.left, Height(m_rcCell), Height(m_rcTitle),
                              Height(m_rcWeekdays), button.cx, button.cy);
    m_rcCalendar = ToRect(m_layout.calendar);
    m_rcTitle = ToRect(m_layout.title);
    m_rcWeekdays = ToRect(m_layout.weekdays);
    m_rcPrevYear = ToRect(m_layout.prev_year);
    m_rcPrevMonth = ToRect(m_layout.prev_month);
    m_rcNextMonth = ToRect(m_layout.next_month);
    m_rcNextYear = ToRect(m_layout.next_year);
    const RECT client = GetClientRect();
    // Resizing sends WM_SIZE, which runs Layout again. The size check is what stops that repeat
    // once the client matches the layout.
    if (client.right != m_layout.client.right || client.bottom != m_layout.client.bottom)
        SetWindowPos(nullptr, 0, 0, m_layout.client.right, m_layout.client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CSimpleMonthCalCtrl::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // lp holds client coordinates for the mouse messages, the only ones that use point.
    const POINT point{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SIZE: {
        // Default runs first, then the calendar is laid out for the new size.
        const LRESULT result = Default();
        Layout();
        return result;
    }
    case WM_ERASEBKGND:
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        OnMouse(message, point);
        return Default();
    // The hover frame is dropped and the control repainted. OnMouseMove requests this message
    // again on the next move.
    case WM_MOUSELEAVE:
        Invalidate();
        SetRectEmpty(&m_rcHoverOld);
        SetRectEmpty(&m_rcHover);
        return 0;
    default:
        return Window::WindowProc(message, wp, lp);
    }
}

// For a date hit, the day is taken from the displayed month and year with a zero time. Any other
// hit yields a default DateTimeValue's days and status. info->pt must be set before the call.
UINT CSimpleMonthCalCtrl::HitTest(MonthCalHitInfo* info)
{
    const CalendarHitResult r =
        HitTestCalendar(m_layout, m_dtSel.GetYear(), m_dtSel.GetMonth(), info->pt.x, info->pt.y);
    info->uHit = r.hit;
    info->rc = ToRect(r.part);
    const ui::DateTimeValue day =
        r.hit == kHitDate ? ui::DateTimeValue(m_dtSel.GetYear(), m_dtSel.GetMonth(), r.day, 0, 0, 0)
                          : ui::DateTimeValue();
    info->date = day.GetDays();
    info->date_status = static_cast<int>(day.GetStatus());
    return r.hit;
}

void CSimpleMonthCalCtrl::OnMouse(UINT message, POINT point)
{
    if (message == WM_LBUTTONDOWN)
        OnLButtonDown(point);
    else if (message == WM_LBUTTONUP)
        OnLButtonUp(point);
    else
        OnMouseMove(point);
}

MonthCalHitInfo CSimpleMonthCalCtrl::HitAt(POINT point)
{
    MonthCalHitInfo info{};
    info.cbSize = sizeof info;
    info.pt = point;
    HitTest(&info);
    return info;
}

// row is the image's row in the strip. For a hit that is not a button, null is returned and row is
// left as it was.
ui::Bitmap* CSimpleMonthCalCtrl::ButtonImage(UINT hit, int* row)
{
    switch (hit) {
    case kHitPrevMonth:
        *row = 0;
        return &m_bmpPrevMonth;
    case kHitNextMonth:
        *row = 1;
        return &m_bmpNextMonth;
    case kHitPrevYear:
        *row = 2;
        return &m_bmpPrevYear;
    case kHitNextYear:
        *row = 3;
        return &m_bmpNextYear;
    default:
        return nullptr;
    }
}

void CSimpleMonthCalCtrl::ShowButtonState(UINT hit, int column)
{
    int row = 0;
    if (ui::Bitmap* image = ButtonImage(hit, &row))
        SetButtonImage(column, row, *image);
}

RECT CSimpleMonthCalCtrl::CellOfSelectedDay() const
{
    // The index counts from the first cell: the column of day 1 plus day minus 1. With seven
    // columns, day 10 of a month starting in column 3 gives index 12, so row 1, column 5.
    const int index = FirstColumnOfMonth(m_dtSel.GetYear(), m_dtSel.GetMonth()) + m_dtSel.GetDay() - 1;
    return ToRect(m_layout.Cell(index / kCalendarColumns, index % kCalendarColumns));
}

void CSimpleMonthCalCtrl::OnLButtonDown(POINT point)
{
    MonthCalHitInfo info = HitAt(point);
    const UINT hit = info.uHit;
    // Only the four button hits pick a step; any other hit leaves it null and the date unchanged.
    ui::DateTimeValue (*step)(const ui::DateTimeValue&) = nullptr;
    switch (hit) {
    case kHitPrevYear:
        step = PreviousYear;
        break;
    case kHitNextYear:
        step = NextYear;
        break;
    case kHitPrevMonth:
        step = PreviousMonth;
        break;
    case kHitNextMonth:
        step = NextMonth;
        break;
    }
    if (step) {
        // The date steps on the press, not on the release, and the button shows its pressed image.
        m_dtSel = step(m_dtSel);
        ShowButtonState(hit, 2);
        Invalidate();
    }
    // This is set for a press anywhere, so moving onto a button while the mouse is held shows it
    // pressed.
    m_bMouseDown = true;
}

void CSimpleMonthCalCtrl::OnLButtonUp(POINT point)
{
    m_bMouseDown = false;
    MonthCalHitInfo info = HitAt(point);
    const UINT hit = info.uHit;
    int row = 0;
    // Releasing over a button shows its hot image and steps nothing.
    if (ButtonImage(hit, &row)) {
        ShowButtonState(hit, 1);
        Invalidate();
    } else if (hit == kHitDate) {
        // The old cell is invalidated before m_dtSel changes, because its rectangle is derived
        // from the selected day.
        const RECT before = CellOfSelectedDay();
        InvalidateRect(&before);
        m_dtSel = ui::DateTimeValue::FromDays(info.date);
        InvalidateRect(&info.rc);
        ui::CalendarFields fields;
        m_dtSel.GetAsCalendarFields(&fields);
        NMSELCHANGE select{};
        // Start and end are the same day. The parent receives this synchronously, and only on a
        // release over a day.
        select.nmhdr = NMHDR{Handle(), static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(MCN_SELECT)};
        select.stSelStart = select.stSelEnd = ui::ToSystemTime(fields);
        SendMessageW(GetParent(), WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                     reinterpret_cast<LPARAM>(&select));
    }
}

void CSimpleMonthCalCtrl::OnMouseMove(POINT point)
{
    MonthCalHitInfo info = HitAt(point);
    const UINT hit = info.uHit;
    if (hit == kHitDate)
        m_rcHover = info.rc;
    else
        SetRectEmpty(&m_rcHover);
    if (!EqualRect(&m_rcHover, &m_rcHoverOld)) {
        InvalidateRect(&m_rcHoverOld);
        InvalidateRect(&m_rcHover);
        m_rcHoverOld = m_rcHover;
    }
    // Leaving a button returns the previous one to its idle image. When none was hot (0),
    // ButtonImage gives null and nothing changes.
    if (hit != m_nHotButton)
        ShowButtonState(m_nHotButton, 0);
    int row = 0;
    if (ButtonImage(hit, &row)) {
        ShowButtonState(hit, m_bMouseDown ? 2 : 1);
        InvalidateRect(&m_rcHotButton);
        InvalidateRect(&info.rc);
        m_rcHotButton = info.rc;
        m_nHotButton = hit;
    } else if (m_nHotButton != 0) {
        Invalidate();
        m_nHotButton = 0;
    }
    // Requested on each move, so WM_MOUSELEAVE arrives when the pointer leaves.
    TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, Handle(), HOVER_DEFAULT};
    TrackMouseEvent(&leave);
}

void CSimpleMonthCalCtrl::OnPaint()
{
    ui::PaintDc paint(Handle());
    const RECT client = GetClientRect();
    CMemDC dc(paint, client);
    dc.FillSolidRect(client, Rgb(255, 255, 255));
    // Two rings surround the grid: the inner one 2 px outside it, the outer one 3 px outside.
    RECT ring = m_rcCalendar;
    InflateRect(&ring, 2, 2);
    ui::Brush inner(kInnerRing), outer(kOuterRing);
    dc.FrameRect(ring, inner);
    InflateRect(&ring, 1, 1);
    dc.FrameRect(ring, outer);

    StretchBitmap(dc, m_bmpTitleBack, m_rcTitle.left, m_rcTitle.top, m_rcTitle.right, m_rcTitle.bottom);
    BlitBitmap(dc, m_bmpPrevYear, m_rcPrevYear.left, m_rcPrevYear.top);
    BlitBitmap(dc, m_bmpPrevMonth, m_rcPrevMonth.left, m_rcPrevMonth.top);
    BlitBitmap(dc, m_bmpNextMonth, m_rcNextMonth.left, m_rcNextMonth.top);
    BlitBitmap(dc, m_bmpNextYear, m_rcNextYear.left, m_rcNextYear.top);

    ui::SelectScope font(dc, GetStockObject(DEFAULT_GUI_FONT));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Rgb(0, 0, 0));
    const int year = m_dtSel.GetYear(), month = m_dtSel.GetMonth();
    RECT title = m_rcTitle;
    dc.DrawText(CalendarTitle(m_bChinese, year, month).c_str(), -1, &title,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    StretchBitmap(dc, m_bmpWeekdayBack, m_rcWeekdays.left, m_rcWeekdays.top, m_rcWeekdays.right,
                  m_rcWeekdays.bottom);
    for (int i = 0; i < kCalendarColumns; ++i) {
        RECT cell{m_rcWeekdays.left + i * m_layout.cell_width, m_rcWeekdays.top,
                  m_rcWeekdays.left + (i + 1) * m_layout.cell_width, m_rcWeekdays.top + m_layout.cell_height};
        // Each label is shifted by m_nFirstDay, so the weekday row starts on the configured first
        // day.
        dc.DrawText(WeekdayName(m_bChinese, m_nFirstDay + i), -1, &cell,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    ui::Brush selected(kSelectedFrame);
    for (int row = 0; row < kCalendarRows; ++row)
        for (int column = 0; column < kCalendarColumns; ++column) {
            RECT cell = ToRect(m_layout.Cell(row, column));
            dc.FillSolidRect(cell, kCellBack);
            // A 0 marks a cell outside the month, which stays an empty filled cell. The selected
            // day gets a frame.
            const int day = DayInCell(year, month, row, column);
            if (day == 0)
                continue;
            if (day == m_dtSel.GetDay())
                dc.FrameRect(cell, selected);
            wchar_t text[8];
            std::swprintf(text, 8, L"%d", day);
            dc.DrawText(text, -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }

    // The hover frame is drawn last, as a 1 px rounded-region outline over the cell.
    if (!IsRectEmpty(&m_rcHover)) {
        ui::Region hover;
        hover.CreateRoundRectRgn(m_rcHover.left, m_rcHover.top, m_rcHover.right, m_rcHover.bottom, 2, 2);
        ui::Brush frame(kHoverFrame);
        dc.FrameRgn(hover, frame, 1, 1);
    }
}

} // namespace kestrin
