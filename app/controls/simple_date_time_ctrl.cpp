/*
 * Implements a date or time field drawn by hand. It shows three numbers (year, month, day or hour,
 * minute, second) with separators, plus a drop button in date mode or up and down buttons in time
 * mode. Mouse, key and timer handlers change m_nSel and the m_nField array through the
 * date_time_fields rules. CheckAndCommit takes the fields into m_dtValue when the selection moves
 * or focus leaves, and tells the parent through WM_NOTIFY. Button images come from cells cut in
 * PreSubclassWindow, indexed by state: 0 plain, 1 under the mouse, 2 pressed, 3 disabled.
 * RecalcLayout places the field and separator rectangles that painting and clicks use.
 */
#include "app/controls/simple_date_time_ctrl.h"

#include "app/controls/bitmap_paint.h"
#include "app/controls/control_colours.h"
#include "app/controls/copy_bitmap_rect.h"
#include "app/controls/date_time_fields.h"
#include "platform/ui/system_time.h"
#include "platform/ui/window_class.h"

#include <windowsx.h>

#include <cwchar>

namespace kestrin {
namespace {

// A held button steps once at once, again after 500 ms, then every 100 ms.
constexpr UINT kFirstDelay = 500, kRepeatDelay = 100;
constexpr int kCellWidth = 18, kCellHeight = 20;
constexpr int kStates = 4;

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

int Width(const RECT& r)
{
    return r.right - r.left;
}

void MoveRectTo(RECT& r, int left, int top)
{
    OffsetRect(&r, left - r.left, top - r.top);
}

// Setters can run before the window exists, and then they only store the value.
void InvalidateIfWindow(ui::Window& window, const RECT* rect)
{
    if (window.IsWindow())
        window.InvalidateRect(rect, true);
}

} // namespace

CSimpleDateTimeCtrl::CSimpleDateTimeCtrl()
    : m_crBack(kFieldBackground), m_crFrame(kOuterFrame),
      m_Font(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)))
{
}

BOOL CSimpleDateTimeCtrl::Create(const RECT& rect, HWND parent, UINT id)
{
    return CreateEx(0, ui::RegisterPlainClass(0), L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id);
}

void CSimpleDateTimeCtrl::PreSubclassWindow()
{
    m_bmpDate.LoadBitmap(321);
    m_bmpTime.LoadBitmap(322);
    for (int i = 0; i < kStates; ++i) {
        const int left = i * kCellWidth;
        if (m_bDateMode) {
            // Date mode uses the full 18x20 cells of bitmap 321.
            CopyBitmapRect(m_bmpButton[i], m_bmpDate, left, 0, left + kCellWidth, kCellHeight);
        } else {
            // In time mode, each 18x20 cell of bitmap 322 splits at y 10: the top half is the up
            // button and the bottom half the down button.
            CopyBitmapRect(m_bmpUpButton[i], m_bmpTime, left, 0, left + kCellWidth, kCellHeight / 2);
            CopyBitmapRect(m_bmpButton[i], m_bmpTime, left, kCellHeight / 2, left + kCellWidth, kCellHeight);
        }
    }
    if (m_bDateMode)
        SetRectEmpty(&m_rcUpButton);
    m_nButtonState = m_nUpState = 0;
    m_dtValue = ui::DateTimeValue::Now();
    FieldsFromValue(m_bDateMode, m_dtValue, m_nField);
}

BOOL CSimpleDateTimeCtrl::SetDate(const ui::DateTimeValue& value)
{
    if (!value.IsValid())
        return FALSE;
    // Only the date is kept, at 00:00:00.
    m_dtValue = ui::DateTimeValue(value.GetYear(), value.GetMonth(), value.GetDay(), 0, 0, 0);
    FieldsFromValue(true, m_dtValue, m_nField);
    InvalidateIfWindow(*this, nullptr);
    return TRUE;
}

BOOL CSimpleDateTimeCtrl::SetTime(const ui::DateTimeValue& value)
{
    if (!value.IsValid())
        return FALSE;
    // Only the time is kept, on one fixed date.
    m_dtValue = ui::DateTimeValue(1899, 12, 30, value.GetHour(), value.GetMinute(), value.GetSecond());
    FieldsFromValue(false, m_dtValue, m_nField);
    InvalidateIfWindow(*this, nullptr);
    return TRUE;
}

void CSimpleDateTimeCtrl::RecalcLayout(const RECT& rect)
{
    if (!IsWindow())
        return;
    RECT area = rect;
    InflateRect(&area, -1, -1);
    // Fields are sized for their widest digits: "0000" for the year, "00" for the rest.
    const wchar_t* field_texts[3] = {m_bDateMode ? L"0000" : L"00", L"00", L"00"};
    const wchar_t* sep_texts[3] = {L":", L":", L""};
    if (m_bDateMode && m_bChinese) {
        sep_texts[0] = L"\x5e74"; // year
        sep_texts[1] = L"\x6708"; // month
        sep_texts[2] = L"\x65e5"; // day
    } else if (m_bDateMode) {
        sep_texts[0] = sep_texts[1] = L"-";
    }
    ui::ClientDc dc(Handle());
    ui::SelectScope font(dc, m_Font);
    const auto place = [&](const wchar_t* text, int x, RECT* out) {
        const int length = static_cast<int>(std::wcslen(text));
        SIZE size = dc.GetTextExtent(text, length);
        // An empty separator gets no width, so the next field starts where the last one ended.
        if (length == 0)
            size.cx = 0;
        const int top = (Height(area) - size.cy) / 2;
        *out = RECT{x, top, x + size.cx, top + size.cy};
        return out->right;
    };
    // Fields and separators are laid out left to right, starting 3 pixels inside the 1-pixel frame
    // and each centred in the inner height.
    int x = area.left + 3;
    for (int i = 0; i < 3; ++i) {
        x = place(field_texts[i], x, &m_rcField[i]);
        x = place(sep_texts[i], x, &m_rcSep[i]);
    }
}

LRESULT CSimpleDateTimeCtrl::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    const POINT point{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    switch (message) {
    case WM_ERASEBKGND:
        // The background is left alone because OnPaint fills the client area itself.
        return TRUE;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SIZE: {
        const LRESULT result = Default();
        OnSize(LOWORD(lp), HIWORD(lp));
        return result;
    }
    case WM_LBUTTONDOWN:
        OnLButtonDown(point);
        return Default();
    case WM_LBUTTONUP:
        OnLButtonUp(point);
        return Default();
    case WM_MOUSEMOVE:
        OnMouseMove(point);
        return Default();
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    case WM_SETFOCUS: {
        const LRESULT result = Default();
        // Takes back the selection that OnKillFocus put aside.
        m_nSel = m_nPrevSel;
        m_nPrevSel = 0;
        Invalidate();
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = Default();
        OnKillFocus();
        return result;
    }
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wp));
        return Default();
    case WM_TIMER:
        OnTimer(wp);
        return 0;
    case WM_CAPTURECHANGED:
        // lp names the window taking the capture. Anything other than this field means the capture
        // went elsewhere.
        if (reinterpret_cast<HWND>(lp) != Handle())
            OnCaptureLost();
        return Default();
    default:
        return Window::WindowProc(message, wp, lp);
    }
}

void CSimpleDateTimeCtrl::OnSize(int cx, int cy)
{
    if (!IsWindow())
        return;
    // The window's height follows the buttons: the one drop button, or the up and down halves
    // stacked.
    const int button_height = m_bDateMode ? Height(m_rcButton) : Height(m_rcUpButton) + Height(m_rcButton);
    m_rcClient.right = m_rcClient.left + cx;
    m_rcClient.bottom = m_rcClient.top + button_height;
    // The control resizes itself to that height, keeping its width.
    SetWindowPos(nullptr, 0, 0, Width(m_rcClient), Height(m_rcClient),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_bDateMode) {
        MoveRectTo(m_rcButton, m_rcClient.right - Width(m_rcButton), m_rcClient.top);
    } else {
        MoveRectTo(m_rcUpButton, m_rcClient.right - Width(m_rcUpButton), m_rcClient.top);
        // The down button goes in the lower half, under the up button.
        MoveRectTo(m_rcButton, m_rcClient.right - Width(m_rcButton), m_rcClient.top + Height(m_rcClient) / 2);
    }
    RecalcLayout(RECT{0, 0, cx, cy});
}

void CSimpleDateTimeCtrl::OnPaint()
{
    ui::PaintDc dc(Handle());
    const bool enabled = IsWindowEnabled();
    COLORREF back = m_crBack;
    if (enabled) {
        // A state of 3 left over from a disabled paint goes back to 0 once the window is enabled
        // again.
        if (m_nButtonState == 3)
            m_nButtonState = 0;
        if (m_nUpState == 3)
            m_nUpState = 0;
    } else {
        m_nButtonState = m_nUpState = 3;
        back = kDisabledFieldBackground;
    }
    RECT client = GetClientRect();
    dc.FillSolidRect(client, back);
    ui::Brush frame(m_crFrame), inner(kInnerFrame);
    dc.FrameRect(client, frame);
    InflateRect(&client, -1, -1);
    dc.FrameRect(client, inner);

    BlitBitmap(dc, m_bmpButton[m_nButtonState], m_rcButton.left, m_rcButton.top, Width(m_rcButton),
               Height(m_rcButton));
    if (!m_bDateMode)
        BlitBitmap(dc, m_bmpUpButton[m_nUpState], m_rcUpButton.left, m_rcUpButton.top, Width(m_rcUpButton),
                   Height(m_rcUpButton));

    ui::SelectScope font(dc, m_Font);
    const COLORREF text_colour = enabled ? kFieldText : kDisabledText;
    for (int i = 1; i <= 3; ++i) {
        // The selected field is drawn opaque in the selection colours; the others are drawn
        // transparent over the fill.
        if (i == m_nSel) {
            dc.SetBkMode(OPAQUE);
            dc.SetBkColor(kSelectedTextBackground);
            dc.SetTextColor(kSelectedText);
        } else {
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(text_colour);
        }
        wchar_t text[16];
        // Only the time's seconds are zero-padded, so 5 seconds shows as "05" while 5 minutes
        // shows as "5".
        std::swprintf(text, 16, !m_bDateMode && i == 3 ? L"%.2d" : L"%d", m_nField[i - 1]);
        RECT r = FieldRect(i);
        dc.DrawText(text, -1, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text_colour);
    const wchar_t* seps[3] = {L":", L":", L""};
    if (m_bDateMode) {
        seps[0] = m_bChinese ? L"\x5e74" : L"-";
        seps[1] = m_bChinese ? L"\x6708" : L"-";
        seps[2] = m_bChinese ? L"\x65e5" : L"";
    }
    for (int i = 0; i < 3; ++i)
        dc.DrawText(seps[i], -1, &m_rcSep[i], DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CSimpleDateTimeCtrl::OnLButtonDown(POINT point)
{
    // The focus is set first, so WM_SETFOCUS has restored any saved selection before this click
    // changes it.
    SetFocus(Handle());
    m_bMouseDown = true;
    SetCapture(Handle());
    if (PtInRect(&m_rcButton, point)) {
        m_nButtonPrevState = m_nButtonState;
        m_nButtonState = 2;
        if (m_bDateMode) {
            // The header is a member, not a local, because PostMessage returns before the parent
            // reads it.
            m_nmDropDown =
                NMHDR{Handle(), static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(DTN_DROPDOWN)};
            PostMessageW(GetParent(), WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                         reinterpret_cast<LPARAM>(&m_nmDropDown));
        } else {
            // Time mode's lower button steps down once now, and the timer repeats it while held.
            StepDown();
            StartRepeat(kDownTimer, m_nDownTimer);
        }
    } else if (PtInRect(&m_rcUpButton, point)) {
        m_nUpPrevState = m_nUpState;
        m_nUpState = 2;
        StepUp();
        StartRepeat(kUpTimer, m_nUpTimer);
    }
    // A click left of the button picks a field by comparing x with the left edges of fields 2 and
    // 3.
    if (point.x < m_rcButton.left) {
        m_nPrevSel = m_nSel;
        m_nSel = point.x < FieldRect(2).left ? 1 : point.x < FieldRect(3).left ? 2 : 3;
    }
    // Leaving a selected field commits it, with a notification.
    if (m_nPrevSel != 0)
        CheckAndCommit(true);
    Invalidate();
}

void CSimpleDateTimeCtrl::OnLButtonUp(POINT point)
{
    KillRepeatTimers();
    // A release over a button shows it in its hover state.
    if (PtInRect(&m_rcButton, point))
        SetButtonState(m_nButtonState, m_nButtonPrevState, 1, m_rcButton);
    if (PtInRect(&m_rcUpButton, point))
        SetButtonState(m_nUpState, m_nUpPrevState, 1, m_rcUpButton);
    m_bMouseDown = false;
    // The capture is released only if it is still held. That release sends WM_CAPTURECHANGED,
    // which OnCaptureLost then ignores.
    if (GetCapture() == Handle())
        ReleaseCapture();
}

// A box opening or Alt+Tab takes the capture without a button-up reaching
// the field: the press ends there, and the held half stops stepping.
void CSimpleDateTimeCtrl::OnCaptureLost()
{
    if (!m_bMouseDown)
        return; // the field's own release at the button-up
    KillRepeatTimers();
    m_bMouseDown = false;
}

void CSimpleDateTimeCtrl::OnMouseMove(POINT point)
{
    // Under the pointer, a button shows 1, or 2 while the mouse button is held from a press.
    const int over = m_bMouseDown ? 2 : 1;
    const int button = PtInRect(&m_rcButton, point) ? over : 0;
    const int up = PtInRect(&m_rcUpButton, point) ? over : 0;
    // Only a change of state redraws a button.
    if (button != m_nButtonState)
        SetButtonState(m_nButtonState, m_nButtonPrevState, button, m_rcButton);
    if (up != m_nUpState)
        SetButtonState(m_nUpState, m_nUpPrevState, up, m_rcUpButton);
    // The leave request is renewed on each move, because TME_LEAVE ends once WM_MOUSELEAVE has
    // been sent.
    TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, Handle(), HOVER_DEFAULT};
    TrackMouseEvent(&leave);
}

void CSimpleDateTimeCtrl::OnMouseLeave()
{
    // Only buttons that were showing a non-plain image are redrawn.
    if (m_nButtonState != 0)
        InvalidateRect(&m_rcButton);
    if (m_nUpState != 0)
        InvalidateRect(&m_rcUpButton);
    m_nButtonState = m_nButtonPrevState = 0;
    m_nUpState = m_nUpPrevState = 0;
}

void CSimpleDateTimeCtrl::SetButtonState(int& state, int& previous, int next, const RECT& rect)
{
    previous = state;
    state = next;
    InvalidateRect(&rect);
}

void CSimpleDateTimeCtrl::OnKillFocus()
{
    // The selection is put aside for WM_SETFOCUS to restore. The fields are committed without a
    // notification.
    m_nPrevSel = m_nSel;
    m_nSel = 0;
    if (m_nPrevSel != 0)
        CheckAndCommit(false);
    // An arrow key set this flag, so focus lost after it is taken back once. WM_SETFOCUS then
    // restores the selection saved above.
    if (m_bRefocus) {
        m_bRefocus = false;
        SetFocus(Handle());
    }
    Invalidate();
}

void CSimpleDateTimeCtrl::OnKeyDown(UINT key)
{
    int digit = -1;
    // Both the top-row digits and the numpad digits count as digits.
    if (key >= '0' && key <= '9')
        digit = static_cast<int>(key - '0');
    else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        digit = static_cast<int>(key - VK_NUMPAD0);
    if (digit < 0 || m_nSel == 0)
        return;
    // The typed digit changes only the shown field. It is committed when the selection moves or
    // focus leaves.
    int& field = m_nField[m_nSel - 1];
    field = TypeDigitIntoField(m_bDateMode, m_nSel, field, digit);
    const RECT r = FieldRect(m_nSel);
    InvalidateRect(&r);
}

bool CSimpleDateTimeCtrl::PreTranslateMessage(MSG* msg)
{
    // Arrow keys are handled before the dialog's own key handling sees them.
    if (msg->message == WM_KEYDOWN && OnArrowKey(static_cast<UINT>(msg->wParam)))
        return true;
    return Window::PreTranslateMessage(msg);
}

// The arrow keys never reach the dialog, which would move the focus with them.
bool CSimpleDateTimeCtrl::OnArrowKey(UINT key)
{
    if (key != VK_LEFT && key != VK_RIGHT && key != VK_UP && key != VK_DOWN)
        return false;
    // With no field selected, the arrows are still swallowed and do nothing.
    if (m_nSel == 0)
        return true;
    m_bRefocus = true;
    switch (key) {
    case VK_LEFT:
        SelectField(FieldLeftOf(m_nSel));
        break;
    case VK_RIGHT:
        SelectField(FieldRightOf(m_nSel));
        break;
    case VK_UP:
        StepUp();
        break;
    case VK_DOWN:
        StepDown();
        break;
    }
    return true;
}

void CSimpleDateTimeCtrl::SelectField(int field)
{
    m_nPrevSel = m_nSel;
    m_nSel = field;
    // Both the old and the new field are redrawn, so the selection colours move.
    const RECT before = FieldRect(m_nPrevSel), now = FieldRect(m_nSel);
    InvalidateRect(&before);
    InvalidateRect(&now);
    if (m_nPrevSel != 0)
        CheckAndCommit(true);
}

void CSimpleDateTimeCtrl::CheckAndCommit(bool notify)
{
    const FieldCheck check = CheckFields(m_bDateMode, m_nField, &m_dtValue);
    if (check == FieldCheck::reset)
        InvalidateIfWindow(*this, nullptr);
    if (check != FieldCheck::changed || !notify)
        return;
    NMDATETIMECHANGE change{};
    change.nmhdr =
        NMHDR{Handle(), static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(DTN_DATETIMECHANGE)};
    change.dwFlags = GDT_VALID;
    ui::CalendarFields fields;
    m_dtValue.GetAsCalendarFields(&fields);
    change.st = ui::ToSystemTime(fields);
    // The change is sent rather than posted, so the local structure is still alive while the
    // parent reads it.
    SendMessageW(GetParent(), WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                 reinterpret_cast<LPARAM>(&change));
}

void CSimpleDateTimeCtrl::StepUp()
{
    // With no field selected, the step does nothing and nothing is redrawn.
    StepFieldUp(m_bDateMode, m_nSel, m_nField);
    if (m_nSel != 0) {
        const RECT r = FieldRect(m_nSel);
        InvalidateRect(&r);
    }
}

void CSimpleDateTimeCtrl::StepDown()
{
    StepFieldDown(m_bDateMode, m_nSel, m_nField);
    if (m_nSel != 0) {
        const RECT r = FieldRect(m_nSel);
        InvalidateRect(&r);
    }
}

void CSimpleDateTimeCtrl::StartRepeat(UINT_PTR id, UINT_PTR& running)
{
    // The first tick comes after 500 ms. OnTimer then re-arms the same ID at the shorter delay.
    running = SetTimer(id, kFirstDelay);
}

void CSimpleDateTimeCtrl::KillRepeatTimers()
{
    // Zero marks a timer that is not running.
    if (m_nUpTimer) {
        KillTimer(m_nUpTimer);
        m_nUpTimer = 0;
    }
    if (m_nDownTimer) {
        KillTimer(m_nDownTimer);
        m_nDownTimer = 0;
    }
}

void CSimpleDateTimeCtrl::OnTimer(UINT_PTR id)
{
    if (m_nUpTimer && id == m_nUpTimer) {
        // SetTimer with the running ID replaces that timer, so repeats come every 100 ms after the
        // first.
        m_nUpTimer = SetTimer(kUpTimer, kRepeatDelay);
        StepUp();
    } else if (m_nDownTimer && id == m_nDownTimer) {
        m_nDownTimer = SetTimer(kDownTimer, kRepeatDelay);
        StepDown();
    }
}

} // namespace kestrin
