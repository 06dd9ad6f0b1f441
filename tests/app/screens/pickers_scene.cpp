// The date and time fields, the month calendars in both languages, the edit
// and the combo box; then the calendar's hover and pressed looks; then the
// drop-down calendar opened under a date field.
#include "app/controls/simple_combo.h"
#include "app/controls/simple_date_time_ctrl.h"
#include "app/controls/simple_edit.h"
#include "app/controls/simple_month_cal_ctrl.h"
#include "app/dialogs/pop_month_cal_dlg.h"
#include "platform/ui/window_class.h"
#include "scenes.h"

#include <algorithm>

namespace screens {
namespace {

// A white popup window at (60, 60), 700 x 500, parenting every control of the scene;
// WS_CLIPCHILDREN keeps the parent's white fill from painting over the children.
class Panel : public ui::Window
{
  public:
    bool Create()
    {
        const RECT rect{60, 60, 760, 560};
        return CreateEx(0,
                        ui::RegisterPlainClass(0, LoadCursor(nullptr, IDC_ARROW),
                                               static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))),
                        L"pickers", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect, nullptr, 0);
    }
};

// The mode and language flags are set before Create, so the field is built with them; a date field
// gets 6 March 2013 and a time field 09:05:07 that day. False when Create or the setter fails.
bool MakeField(kestrin::CSimpleDateTimeCtrl& field, bool date_mode, bool chinese, int y, HWND parent, UINT id)
{
    field.m_bDateMode = date_mode;
    field.m_bChinese = chinese;
    if (!field.Create(RECT{20, y, 160, y + 20}, parent, id))
        return false;
    return date_mode ? field.SetDate(ui::DateTimeValue(2013, 3, 6, 0, 0, 0))
                     : field.SetTime(ui::DateTimeValue(2013, 3, 6, 9, 5, 7));
}

// The frame, the field and the drop button's two halves of a date field.
void ProbeField(Phases& phases, const std::string& label, HWND field, COLORREF back, COLORREF button_top)
{
    // The client width places the drop button's probe 17 pixels in from the right edge, whatever
    // width the field has.
    RECT client;
    GetClientRect(field, &client);
    // One pixel column each at x 0, 1 and 2, all at y 10: outer frame, inner frame, then the
    // field's own back colour.
    phases.Colour(label + "-outer", ScreenPoint(field, 0, 10), RGB(104, 113, 128));
    phases.Colour(label + "-inner", ScreenPoint(field, 1, 10), RGB(199, 199, 213));
    phases.Colour(label + "-back", ScreenPoint(field, 2, 10), back);
    phases.Colour(label + "-button", ScreenPoint(field, client.right - 17, 2), button_top);
}

// Rings, title, weekday row and an empty cell of a calendar showing March 2013.
void ProbeCalendar(Phases& phases, const std::string& label, HWND calendar)
{
    // The three rings are read one pixel apart at y 80, like the field frames above.
    phases.Colour(label + "-outer-ring", ScreenPoint(calendar, 0, 80), RGB(25, 85, 95));
    phases.Colour(label + "-inner-ring", ScreenPoint(calendar, 1, 80), RGB(137, 214, 255));
    phases.Colour(label + "-white", ScreenPoint(calendar, 2, 80), RGB(255, 255, 255));
    phases.Colour(label + "-title", ScreenPoint(calendar, 60, 5), RGB(0xC8, 0xDC, 0xF0));
    phases.Colour(label + "-weekdays", ScreenPoint(calendar, 4, 27), RGB(0xF0, 0xF4, 0xFA));
    phases.Colour(label + "-empty-cell", ScreenPoint(calendar, 5, 50), RGB(230, 245, 254));
    phases.Colour(label + "-prev-year", ScreenPoint(calendar, 4, 6), RGB(0xC8, 0xDC, 0xF0));
    // 6 March, selected: row 1, column 3, framed.
    phases.Colour(label + "-selected-frame", ScreenPoint(calendar, 3 + 90, 65 + 2), RGB(20, 88, 150));
    // The title text is checked over a 100 x 23 area from (60, 3), the weekday names over 210 x 20
    // from (3, 26).
    const POINT title = ScreenPoint(calendar, 60, 3);
    phases.Varied(label + "-title-text", RECT{title.x, title.y, title.x + 100, title.y + 23}, 3);
    const POINT names = ScreenPoint(calendar, 3, 26);
    phases.Varied(label + "-weekday-names", RECT{names.x, names.y, names.x + 210, names.y + 20}, 3);
}

} // namespace

// Returns 2 when a window cannot be created, 1 at the first failed shot and 0 when all four shots
// pass.
int PickersScene(Phases& phases)
{
    Panel panel;
    if (!panel.Create())
        return 2;
    kestrin::CSimpleDateTimeCtrl date_cn, date_en, time, disabled;
    // The four fields stand 30 pixels apart from y 20 and use ids 1020 to 1023; the last one is
    // disabled below.
    if (!MakeField(date_cn, true, true, 20, panel, 1020) ||
        !MakeField(date_en, true, false, 50, panel, 1021) || !MakeField(time, false, true, 80, panel, 1022) ||
        !MakeField(disabled, true, true, 110, panel, 1023))
        return 2;
    // Disabled, its back and drop button are expected in the greyer colours that ProbeField is
    // given for it.
    disabled.EnableWindow(false);

    // Only calendar_en is switched to English; calendar_cn keeps the control's default language.
    kestrin::CSimpleMonthCalCtrl calendar_cn, calendar_en;
    calendar_en.m_bChinese = false;
    for (kestrin::CSimpleMonthCalCtrl* c : {&calendar_cn, &calendar_en}) {
        // The left edges 220 and 460 put the two calendars side by side to the right of the
        // fields.
        if (!c->Create(RECT{c == &calendar_cn ? 220 : 460, 20, 300, 40}, panel))
            return 2;
        // The selection is set after Create, so Invalidate is needed for the 6 March frame to be
        // painted.
        c->m_dtSel = ui::DateTimeValue(2013, 3, 6, 0, 0, 0);
        c->Invalidate();
    }

    // A plain edit is made first, given the stock GUI font, then taken over by CSimpleEdit through
    // SubclassWindow.
    HWND plain = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"\x5f55\x50cf Kestrin",
                                 WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 20, 150, 180, 22, panel,
                                 reinterpret_cast<HMENU>(1030), nullptr, nullptr);
    SendMessageW(plain, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    kestrin::CSimpleEdit edit;
    kestrin::CSimpleCombo combo;
    if (!plain || !edit.SubclassWindow(plain) ||
        !combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{20, 190, 180, 300}, panel, 1018))
        return 2;
    edit.SetSel(3, 7);
    combo.SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    combo.AddString(L"\x901a\x9053 1");
    combo.AddString(L"Channel 2");
    // Selecting item 0 makes the combo show its first string, which the combo-text probe reads.
    combo.SendMessage(CB_SETCURSEL, 0);

    // Pump lets the pending paints run before the screen is probed.
    Pump(300);
    ProbeField(phases, "date-cn", date_cn, RGB(216, 226, 238), RGB(0xEC, 0xF2, 0xFA));
    ProbeField(phases, "date-en", date_en, RGB(216, 226, 238), RGB(0xEC, 0xF2, 0xFA));
    ProbeField(phases, "time", time, RGB(216, 226, 238), RGB(0xEC, 0xF2, 0xFA));
    ProbeField(phases, "disabled", disabled, RGB(166, 176, 188), RGB(0xD7, 0xD7, 0xD7));
    const POINT year_sign = ScreenPoint(date_cn, 30, 2);
    phases.Varied("date-cn-text", RECT{year_sign.x, year_sign.y, year_sign.x + 90, year_sign.y + 16}, 3);
    ProbeCalendar(phases, "calendar-cn", calendar_cn);
    ProbeCalendar(phases, "calendar-en", calendar_en);
    phases.Colour("edit-back", ScreenPoint(edit, 3, 3), RGB(216, 226, 238));
    phases.Colour("combo-outer", ScreenPoint(combo, 0, 5), RGB(104, 113, 128));
    const POINT combo_text = ScreenPoint(combo, 3, 3);
    phases.Varied("combo-text", RECT{combo_text.x, combo_text.y, combo_text.x + 60, combo_text.y + 14}, 3);
    if (!phases.Shoot())
        return 1;

    // The pointer over the previous-month button, then a press on next year;
    // the date field with the focus shows its selected year.
    const POINT hover = ScreenPoint(calendar_cn, 30, 10);
    SetCursorPos(hover.x, hover.y);
    // Besides moving the real pointer, the move is sent straight to the calendar at the same
    // client point (30, 10).
    SendMessageW(calendar_cn, WM_MOUSEMOVE, 0, MAKELPARAM(30, 10));
    // A press and a move at the same point, with no release, leave the next-year button in its
    // pressed look for this shot.
    SendMessageW(calendar_en, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 10));
    SendMessageW(calendar_en, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 10));
    SetFocus(date_cn);
    Pump(300);
    phases.Colour("prev-month-hover", ScreenPoint(calendar_cn, 23, 6), RGB(0xFF, 0xF0, 0xC8));
    phases.Colour("next-year-pressed", ScreenPoint(calendar_en, 195, 6), RGB(0x96, 0xB4, 0xDC));
    phases.Colour("year-selected", ScreenPoint(date_cn, 5, 3), RGB(0, 0, 255));
    if (!phases.Shoot())
        return 1;
    // The release comes only after the shot; the pointer was last at (200, 10), so the button then
    // shows its hover look.
    SendMessageW(calendar_en, WM_LBUTTONUP, 0, MAKELPARAM(200, 10));

    // The pointer on to a day: its cell is framed, the button is normal again.
    SendMessageW(calendar_cn, WM_MOUSEMOVE, 0, MAKELPARAM(3 + 120 + 15, 65 + 9));
    Pump(300);
    // The hover frame differs from the selected frame's RGB(20, 88, 150) only in red, which tells
    // the two apart.
    phases.Colour("day-hover-frame", ScreenPoint(calendar_cn, 3 + 120 + 15, 65), RGB(200, 88, 150));
    phases.Colour("prev-month-normal", ScreenPoint(calendar_cn, 23, 6), RGB(0xC8, 0xDC, 0xF0));
    phases.Colour("next-year-hover", ScreenPoint(calendar_en, 195, 6), RGB(0xFF, 0xF0, 0xC8));
    if (!phases.Shoot())
        return 1;

    // The drop-down calendar as a date field's owner opens it: under the
    // field, its right edge 18 pixels left of the field's.
    kestrin::CPopMonthCalDlg popup;
    if (!popup.Create(panel))
        return 2;
    const RECT field = date_cn.GetWindowRect();
    const RECT size = popup.GetClientRect();
    popup.m_calendar.m_dtSel = ui::DateTimeValue(2013, 3, 6, 0, 0, 0);
    // std::max keeps the popup from starting left of x 0: a field ending at x 220 with a popup 250
    // wide would give 220 - 250 - 18 = -48, so 0.
    popup.SetWindowPos(nullptr, std::max<LONG>(field.right - size.right - 18, 0), field.bottom, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    popup.ShowWindow(SW_SHOW);
    Pump(300);
    ProbeCalendar(phases, "popup-cn", popup.m_calendar);
    if (!phases.Shoot())
        return 1;

    // The same popup is switched to English and repainted, so the last shot compares the English
    // titles with the Chinese ones of the shot before.
    popup.m_calendar.m_bChinese = false;
    popup.m_calendar.Invalidate();
    ProbeCalendar(phases, "popup-en", popup.m_calendar);
    if (!phases.Shoot())
        return 1;
    return 0;
}

} // namespace screens
