/*
 * Builds the search filter dialog at init: channel and type combos and four date or time fields
 * are created beside labels from the template, and the check box enables the fields. A change of
 * the start date or time copies it into the end fields. Either date field's drop-down shows the
 * one shared popup calendar, whose selection is routed back by the opener's id. OK recomposes the
 * four fields, refuses a backwards range, and keeps the result in m_choice. AskVideoFilter runs
 * the dialog modally and copies that result out.
 */
#include "app/dialogs/video_filter_dlg.h"

#include "app/core/info_box.h"
#include "app/core/language.h"
#include "app/core/settings.h"
#include "app/core/window_placement.h"
#include "platform/ui/system_time.h"

#include <algorithm>
#include <cstdio>

namespace kestrin {

namespace {

constexpr int kWidth = 400, kHeight = 250;
constexpr int kComboWidth = 140, kComboDropHeight = 350;
constexpr int kDateWidth = 130, kTimeWidth = 90, kFieldHeight = 24, kTimeOffset = 145;
constexpr int kButtonWidth = 89, kButtonHeight = 24, kButtonGap = 104;
constexpr int kAboveLabel = 3;
constexpr int kCalendarRightInset = 18;
constexpr int kChannels = 16;
constexpr const wchar_t* kSection = L"SerchDLG";
// Order matters: combo index i selects type i - 1 through ChoiceAtOk, so "All" must stay first.
constexpr const wchar_t* kTypeKeys[] = {L"All", L"CommonVideo", L"CheckVideo", L"AlarmVideo", L"CardVideo"};

HFONT GuiFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

ui::WideString Text(const wchar_t* key)
{
    return GetLangString(kSection, key, L"");
}

bool IsLabel(UINT id)
{
    // Relies on the four label ids being consecutive; the time check box is drawn like a label
    // too.
    return (id >= CVideoFilterDlg::IDC_CHANNEL_LABEL && id <= CVideoFilterDlg::IDC_END_LABEL) ||
           id == CVideoFilterDlg::IDC_TIME_CHECK;
}

} // namespace

// Both bounds start at the current time; only a successful OK replaces m_choice.
CVideoFilterDlg::CVideoFilterDlg() : CCommonDlg(IDD, InfoBoxMainWindow())
{
    const ui::DateTimeValue now = ui::DateTimeValue::Now();
    m_choice.start = now;
    m_choice.end = now;
}

BOOL CVideoFilterDlg::OnInitDialog()
{
    CCommonDlg::OnInitDialog();
    SetWindowText(Text(L"SerchDlgTitle"));
    // The size is set to 400 by 250 with the position kept, then the window is centred on its
    // parent.
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CentreWindowOn(Handle(), parent_);
    // A creation failure ends init before the combos are filled.
    if (!CreateControls())
        return FALSE;
    m_btnOK.SetSkin(250, 249, 251, 248, 5);
    m_btnCancel.SetSkin(250, 249, 251, 248, 5);
    m_cbChannel.AddString(Text(L"All"));
    // Combo index n stands for channel n, with index 0 for all, matching FilterFromChoice's
    // subtraction of one.
    for (int channel = 1; channel <= kChannels; ++channel) {
        wchar_t number[8];
        std::swprintf(number, 8, L"%d", channel);
        m_cbChannel.AddString(number);
    }
    for (const wchar_t* key : kTypeKeys)
        m_cbType.AddString(Text(key));
    m_cbChannel.SendMessage(CB_SETCURSEL, 0);
    m_cbType.SendMessage(CB_SETCURSEL, 0);
    SetTexts();
    // Applies the check box's initial state to the four fields.
    OnTimeCheck();
    return TRUE;
}

// The created controls stand at the right of their labels, 3 pixels higher.
bool CVideoFilterDlg::CreateControls()
{
    if (!m_btnOK.SubclassDlgItem(IDOK, Handle()) || !m_btnCancel.SubclassDlgItem(IDCANCEL, Handle()))
        return false;
    const auto beside = [this](int label, int width, int height) {
        RECT r{};
        ::GetWindowRect(GetDlgItem(label), &r);
        MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&r), 2);
        // The control starts at the label's right edge, 3 pixels above its top; a label at right
        // 80 and top 40 gives a combo RECT of 80, 37, 220, 387, where the height of 350 is the
        // combo's drop-down height.
        return RECT{r.right, r.top - kAboveLabel, r.right + width, r.top - kAboveLabel + height};
    };
    const DWORD combo_style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // Language 0 sets the Chinese flag of both date fields and of the calendar.
    const bool chinese = CurrentLanguage() == 0;
    m_dtStartDate.m_bChinese = m_dtEndDate.m_bChinese = chinese;
    m_dtStartTime.m_bDateMode = m_dtEndTime.m_bDateMode = false;
    m_popCalendar.m_calendar.m_bChinese = chinese;
    const RECT start_date = beside(IDC_START_LABEL, kDateWidth, kFieldHeight);
    const RECT end_date = beside(IDC_END_LABEL, kDateWidth, kFieldHeight);
    const auto time_beside = [](const RECT& date) {
        // The time field starts 145 pixels right of the date field's left edge, 15 past the date
        // field's 130-pixel width, on the same row; a date field at left 80 gives a time field
        // from 225 to 315.
        return RECT{date.left + kTimeOffset, date.top, date.left + kTimeOffset + kTimeWidth, date.bottom};
    };
    // The first failing creation returns false, and the controls after it are not created.
    if (!m_cbChannel.Create(combo_style, beside(IDC_CHANNEL_LABEL, kComboWidth, kComboDropHeight), Handle(),
                            IDC_CHANNEL) ||
        !m_cbType.Create(combo_style, beside(IDC_TYPE_LABEL, kComboWidth, kComboDropHeight), Handle(),
                         IDC_TYPE) ||
        !m_dtStartDate.Create(start_date, Handle(), IDC_START_DATE) ||
        !m_dtStartTime.Create(time_beside(start_date), Handle(), IDC_START_TIME) ||
        !m_dtEndDate.Create(end_date, Handle(), IDC_END_DATE) ||
        !m_dtEndTime.Create(time_beside(end_date), Handle(), IDC_END_TIME) || !m_popCalendar.Create(Handle()))
        return false;
    const RECT client = GetClientRect();
    // 193 is kButtonWidth plus kButtonGap, the width of the button pair; a client width of 385
    // gives x 96.
    const int button_x = (client.right - 193) / 2;
    m_btnOK.MoveWindow(button_x, client.bottom - 39, kButtonWidth, kButtonHeight);
    m_btnCancel.MoveWindow(button_x + kButtonGap, client.bottom - 39, kButtonWidth, kButtonHeight);
    // Every child, the labels included, gets the GUI font except the popup calendar.
    for (HWND child = ::GetWindow(Handle(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (child != m_popCalendar.Handle())
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GuiFont()), TRUE);
    return true;
}

void CVideoFilterDlg::SetTexts()
{
    SetDlgItemTextW(Handle(), IDC_CHANNEL_LABEL, Text(L"Channel"));
    SetDlgItemTextW(Handle(), IDC_TYPE_LABEL, Text(L"Type"));
    SetDlgItemTextW(Handle(), IDC_TIME_CHECK, Text(L"DateTime"));
    SetDlgItemTextW(Handle(), IDC_START_LABEL, Text(L"StartDatetime"));
    SetDlgItemTextW(Handle(), IDC_END_LABEL, Text(L"EndDatetime"));
    m_btnOK.SetText(Text(L"Find"));
    m_btnCancel.SetText(LoadText(L"Cancel"));
}

bool CVideoFilterDlg::IsTimeTicked() const
{
    return IsDlgButtonChecked(Handle(), IDC_TIME_CHECK) == BST_CHECKED;
}

void CVideoFilterDlg::OnTimeCheck()
{
    const bool ticked = IsTimeTicked();
    for (CSimpleDateTimeCtrl* field : {&m_dtStartDate, &m_dtStartTime, &m_dtEndDate, &m_dtEndTime}) {
        field->EnableWindow(ticked);
        // Invalidated so each field redraws in its enabled or disabled look at once.
        field->Invalidate();
    }
}

void CVideoFilterDlg::OnStartChange()
{
    // After a start edit, the end fields take the same date and time, so the range starts out
    // empty rather than backwards.
    m_choice.start = ComposeFieldDateTime(m_dtStartDate.m_dtValue, m_dtStartTime.m_dtValue);
    m_dtEndDate.SetDate(m_choice.start);
    m_dtEndTime.SetTime(m_choice.start);
}

// The calendar opens under the field with its right edge 18 pixels inside
// the field's, or above the field when it would pass the work area's bottom.
void CVideoFilterDlg::OnDateDropDown(CSimpleDateTimeCtrl& field)
{
    const RECT f = field.GetWindowRect();
    const RECT popup = m_popCalendar.GetWindowRect();
    const int popup_height = popup.bottom - popup.top;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = std::max(0L, f.right - m_popCalendar.GetClientRect().right - kCalendarRightInset);
    // The calendar flips above the field when it would pass the work area's bottom; a field with
    // bottom 700 and top 676, a popup 200 high and a work area ending at 860 gives y 476.
    const int y = f.bottom + popup_height > work.bottom ? f.top - popup_height : f.bottom;
    m_popCalendar.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // An invalid field value leaves the calendar's previous selection.
    if (field.m_dtValue.IsValid()) {
        m_popCalendar.m_calendar.m_dtSel = field.m_dtValue;
        m_popCalendar.m_calendar.Invalidate();
    }
    // OnCalendarSelect reads this id to decide which date fields the pick sets.
    m_popCalendar.m_nOpenerId = field.GetDlgCtrlID();
    m_popCalendar.ShowWindow(SW_SHOW);
}

void CVideoFilterDlg::OnCalendarSelect(const NMSELCHANGE& select)
{
    const ui::DateTimeValue date(ui::FromSystemTime(select.stSelEnd));
    // The picked day is kept at midnight; the time fields supply the time of day.
    const ui::DateTimeValue day(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
    // A start pick also sets the end date; an end pick sets only the end date.
    if (m_popCalendar.m_nOpenerId == IDC_START_DATE) {
        m_dtStartDate.SetDate(day);
        m_dtEndDate.SetDate(day);
    } else if (m_popCalendar.m_nOpenerId == IDC_END_DATE) {
        m_dtEndDate.SetDate(day);
    }
}

void CVideoFilterDlg::OnOK()
{
    // OK reads the fields again rather than m_choice.start, so edits made through the calendar
    // count as well.
    const VideoFilterChoice choice =
        ChoiceAtOk(m_cbChannel.GetCurSel(), m_cbType.GetCurSel(), IsTimeTicked(),
                   ComposeFieldDateTime(m_dtStartDate.m_dtValue, m_dtStartTime.m_dtValue),
                   ComposeFieldDateTime(m_dtEndDate.m_dtValue, m_dtEndTime.m_dtValue));
    // The dialog stays open and m_choice keeps its earlier value.
    if (RangeRunsBackwards(choice)) {
        ShowKeyInfoBox(Handle(), L"End time must after or equal start time!");
        return;
    }
    m_choice = choice;
    CCommonDlg::OnOK();
}

bool CVideoFilterDlg::OnCommand(int id, int code, HWND control)
{
    if (id == IDC_TIME_CHECK && code == BN_CLICKED) {
        OnTimeCheck();
        return true;
    }
    return CCommonDlg::OnCommand(id, code, control);
}

bool CVideoFilterDlg::OnNotify(NMHDR* header, LRESULT* result)
{
    const UINT code = header->code;
    const UINT_PTR id = header->idFrom;
    // Edits of either start field update the end fields through OnStartChange.
    if (code == static_cast<UINT>(DTN_DATETIMECHANGE) && (id == IDC_START_DATE || id == IDC_START_TIME)) {
        OnStartChange();
    } else if (code == static_cast<UINT>(DTN_DROPDOWN) && id == IDC_START_DATE) {
        OnDateDropDown(m_dtStartDate);
    } else if (code == static_cast<UINT>(DTN_DROPDOWN) && id == IDC_END_DATE) {
        OnDateDropDown(m_dtEndDate);
    } else if (code == static_cast<UINT>(MCN_SELECT) && id == CSimpleMonthCalCtrl::kControlId) {
        OnCalendarSelect(*reinterpret_cast<NMSELCHANGE*>(header));
    } else {
        return CCommonDlg::OnNotify(header, result);
    }
    *result = 0;
    return true;
}

LRESULT CVideoFilterDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // Labels and the check box get black text on a transparent background over the dialog's brush
    // m_bkBrush.
    if (message == WM_CTLCOLORSTATIC &&
        IsLabel(static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(lp))))) {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(m_bkBrush.Handle());
    }
    return CCommonDlg::WindowProc(message, wp, lp);
}

bool AskVideoFilter(VideoFilterChoice* choice)
{
    CVideoFilterDlg dialog;
    // The watch is made before the modal loop, so a main window closed while the dialog ran makes
    // the call fail with choice left untouched.
    const MainWindowWatch watch;
    if (dialog.DoModal() != IDOK || watch.Closed())
        return false;
    *choice = dialog.m_choice;
    return true;
}

} // namespace kestrin
