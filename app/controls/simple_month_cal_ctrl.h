// The drawn month calendar (control id 1145): a title with the year and month
// between four navigation buttons, a row of weekday names and a grid of six
// weeks from Sunday. The release of a click on a day selects it and tells
// the parent with MCN_SELECT. The owner sets m_bChinese before Create and
// reads m_dtSel.
#pragma once

#include "app/controls/month_calendar_grid.h"
#include "platform/ui/date_time_value.h"
#include "platform/ui/gdi.h"
#include "platform/ui/window.h"

namespace kestrin {

// The hit record: its size, the point, the hit code, the day hit (its day
// count and status) and the rectangle of the part hit; 44 bytes.
#pragma pack(push, 4)
struct MonthCalHitInfo
{
    UINT cbSize;
    POINT pt;
    UINT uHit;
    double date;
    int date_status;
    RECT rc;
};
#pragma pack(pop)
static_assert(sizeof(MonthCalHitInfo) == 44, "the hit record is 44 bytes");

class CSimpleMonthCalCtrl : public ui::Window
{
  public:
    static constexpr UINT kControlId = 1145;

    CSimpleMonthCalCtrl();

    BOOL Create(const RECT& rect, HWND parent);
    // Fills the record for its point; the hit code.
    UINT HitTest(MonthCalHitInfo* info);
    void SetButtonImage(int column, int row, ui::Bitmap& target);

    ui::DateTimeValue m_dtSel;
    int m_nFirstDay = 6;
    bool m_bChinese = true;

  protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

  private:
    void Layout();
    void OnPaint();
    void OnMouse(UINT message, POINT point);
    void OnLButtonDown(POINT point);
    void OnLButtonUp(POINT point);
    void OnMouseMove(POINT point);
    MonthCalHitInfo HitAt(POINT point);
    // The current image of a navigation button and its row in the strip.
    ui::Bitmap* ButtonImage(UINT hit, int* row);
    void ShowButtonState(UINT hit, int column);
    RECT CellOfSelectedDay() const;

    RECT m_rcCalendar{};
    RECT m_rcTitle{0, 0, 1, 23};
    RECT m_rcWeekdays{0, 0, 1, 20};
    RECT m_rcCell{0, 0, 30, 18};
    RECT m_rcNextMonth{}, m_rcNextYear{}, m_rcPrevMonth{}, m_rcPrevYear{};
    ui::Bitmap m_bmpWeekdayBack;
    ui::Bitmap m_bmpTitleBack;
    ui::Bitmap m_bmpPrevYear, m_bmpPrevMonth, m_bmpNextMonth, m_bmpNextYear;
    ui::Bitmap m_bmpButtons;
    RECT m_rcHoverOld{}, m_rcHover{};
    bool m_bMouseDown = false;
    RECT m_rcHotButton{};
    UINT m_nHotButton = 0;
    CalendarLayout m_layout;
};

} // namespace kestrin
