/*
 * Builds the quick locate dialog, with a date field, a time field, a hidden pop-up calendar and OK
 * and Cancel under a coloured group box, and acts on its result. The date field's drop-down
 * notification opens the pop-up calendar next to the field, and a calendar selection writes that
 * day back into the date field. OK joins the date field's day with the time field's time in
 * m_dtChosen. RunQuickLocate runs the dialog modally and passes that value to PlayLocatedTime,
 * which locates the time in the host's sections before touching the player.
 */
#include "app/dialogs/quick_position_dlg.h"

#include "app/core/info_box.h"
#include "app/core/info_dlg.h"
#include "app/core/language.h"
#include "app/core/player.h"
#include "app/core/record_store.h"
#include "app/core/settings.h"
#include "app/core/window_placement.h"
#include "app/dialogs/quick_position/quick_position_layout.h"

namespace kestrin {

namespace {

// The window's size in pixels, set before centring so the centring uses it.
constexpr int kWidth = 450, kHeight = 150;
constexpr UINT kFrameId = 0xFFFF;
// Painted behind the group box's caption through m_brush.
constexpr COLORREF kFrameBackground = RGB(200, 210, 230);

RECT ToRect(const Box& box)
{
    return RECT{box.left, box.top, box.right, box.bottom};
}

// The store's current section, kept across a locate that finds nothing.
struct SectionCopy
{
    // Copies the section's start, end and each channel's path, all the section fields that
    // RestoreTo writes back.
    explicit SectionCopy(const RecordStore& store) : start(store.m_sectionStart), end(store.m_sectionEnd)
    {
        for (int c = 0; c < kChannelCount; ++c)
            paths[c] = store.m_sectionPaths[c];
    }
    void RestoreTo(RecordStore& store) const
    {
        for (int c = 0; c < kChannelCount; ++c)
            store.m_sectionPaths[c] = paths[c];
        store.m_sectionStart = start;
        store.m_sectionEnd = end;
    }
    ui::WideString paths[kChannelCount];
    ui::DateTimeValue start, end;
};

} // namespace

// The brush lives as long as the dialog and is deleted in the destructor.
CQuickPositionDlg::CQuickPositionDlg()
    : CCommonDlg(IDD, InfoBoxMainWindow()), m_brush(CreateSolidBrush(kFrameBackground))
{
}

CQuickPositionDlg::~CQuickPositionDlg()
{
    DeleteObject(m_brush);
}

BOOL CQuickPositionDlg::OnInitDialog()
{
    if (!CCommonDlg::OnInitDialog())
        return FALSE;
    SetWindowText(GetLangString(L"TitleBarDLG", L"QuickLocate", L""));
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CentreWindowOn(Handle(), parent_);
    if (!CreateControls())
        return FALSE;
    // Runs after the children exist; the dialog's own painting is then no longer clipped around
    // them.
    ModifyStyle(WS_CLIPCHILDREN, 0);
    return TRUE;
}

bool CQuickPositionDlg::CreateControls()
{
    // A language index of 0 sets the m_bChinese flag of both the date field and the pop-up
    // calendar.
    const bool chinese = CurrentLanguage() == 0;
    m_time.m_bDateMode = false;
    m_date.m_bChinese = chinese;
    m_popCalendar.m_calendar.m_bChinese = chinese;
    const RECT client = GetClientRect();
    // Placed from the client area after the resize, less the base dialog's border and caption.
    const QuickPositionPlaces places =
        PlaceQuickPositionControls(client.right, client.bottom, m_border, m_captionHeight);
    const DWORD button_style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    // Any control that fails to create makes OnInitDialog return FALSE.
    if (!m_date.Create(ToRect(places.date), Handle(), IDC_DATE) ||
        !m_time.Create(ToRect(places.time), Handle(), IDC_TIME) || !m_popCalendar.Create(Handle()) ||
        !m_btnOK.Create(L"", button_style, ToRect(places.ok), Handle(), IDOK) ||
        !m_btnCancel.Create(L"", button_style, ToRect(places.cancel), Handle(), IDCANCEL) ||
        !m_frame.Create(LoadText(L"Location"), WS_CHILD | WS_VISIBLE | BS_GROUPBOX, ToRect(places.frame),
                        Handle(), kFrameId))
        return false;
    // The calendar stays hidden until the date field drops it down.
    m_popCalendar.ShowWindow(SW_HIDE);
    m_frame.SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    // The frame lies under the fields.
    m_frame.SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (CxSkinButton* button : {&m_btnOK, &m_btnCancel}) {
        button->SetSkin(250, 249, 251, 248, 5);
        button->SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    }
    m_btnOK.SetText(LoadText(L"OK"));
    m_btnCancel.SetText(LoadText(L"Cancel"));
    return true;
}

LRESULT CQuickPositionDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // Only the group box gets black transparent text on m_brush; every other control's colours
    // come from the base dialog.
    if ((message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) &&
        reinterpret_cast<HWND>(lp) == m_frame.Handle()) {
        const HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(m_brush);
    }
    return CCommonDlg::WindowProc(message, wp, lp);
}

bool CQuickPositionDlg::OnNotify(NMHDR* header, LRESULT* result)
{
    // The date field's own drop-down is replaced by the pop-up calendar; result 0 and true mark
    // the notification handled.
    if (header->idFrom == IDC_DATE && header->code == static_cast<UINT>(DTN_DROPDOWN)) {
        OnDateDropDown();
        *result = 0;
        return true;
    }
    if (header->idFrom == CSimpleMonthCalCtrl::kControlId && header->code == static_cast<UINT>(MCN_SELECT)) {
        OnCalendarSelect(reinterpret_cast<const NMSELCHANGE*>(header));
        *result = 0;
        return true;
    }
    return CCommonDlg::OnNotify(header, result);
}

void CQuickPositionDlg::OnDateDropDown()
{
    // Both rectangles are in screen coordinates; only the calendar's size is used, its place is
    // chosen here.
    const RECT field = m_date.GetWindowRect();
    const RECT size = m_popCalendar.GetWindowRect();
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const Point place = PlaceDropDownCalendar(Box{field.left, field.top, field.right, field.bottom},
                                              size.right - size.left, size.bottom - size.top, work.bottom);
    // An invalid date leaves the calendar on its previous selection.
    if (m_date.m_dtValue.IsValid())
        m_popCalendar.m_calendar.m_dtSel = m_date.m_dtValue;
    // Records which field opened the calendar.
    m_popCalendar.m_nOpenerId = IDC_DATE;
    m_popCalendar.SetWindowPos(HWND_TOP, place.x, place.y, 0, 0, SWP_NOSIZE);
    m_popCalendar.ShowWindow(SW_SHOW);
    m_popCalendar.m_calendar.Invalidate();
}

void CQuickPositionDlg::OnCalendarSelect(const NMSELCHANGE* selection)
{
    // The selection's end day is taken at midnight.
    const SYSTEMTIME& day = selection->stSelEnd;
    m_date.SetDate(ui::DateTimeValue(day.wYear, day.wMonth, day.wDay, 0, 0, 0));
}

void CQuickPositionDlg::OnOK()
{
    // Closes with IDOK directly, not through the base OnOK.
    const ui::DateTimeValue& date = m_date.m_dtValue;
    const ui::DateTimeValue& time = m_time.m_dtValue;
    m_dtChosen = ui::DateTimeValue(date.GetYear(), date.GetMonth(), date.GetDay(), time.GetHour(),
                                   time.GetMinute(), time.GetSecond());
    EndDialog(IDOK);
}

void RunQuickLocate(QuickLocateHost& host, HWND box_parent)
{
    // Neither a slice preview nor a running search lets the dialog open.
    if (host.IsSlicePreviewShown() || host.IsSearching())
        return;
    CQuickPositionDlg dialog;
    // Set up before the modal loop; Closed() tells whether the main window closed while the dialog
    // ran, and then nothing is played.
    const MainWindowWatch watch;
    if (dialog.DoModal() != IDOK || watch.Closed())
        return;
    PlayLocatedTime(host, dialog.m_dtChosen, box_parent);
}

// Locating comes first, so a time without recordings leaves playback alone
// instead of closing it and seeking to -1. A search may have started under
// the dialog.
void PlayLocatedTime(QuickLocateHost& host, const ui::DateTimeValue& when, HWND box_parent)
{
    if (host.IsSearching())
        return;
    RecordStore& store = host.BarSections();
    // LocateTime works on the store's section fields, so they are copied first and written back
    // when it finds nothing.
    const SectionCopy playing(store);
    const float position = store.LocateTime(when);
    // Also catches a NaN position, which fails every comparison.
    if (!(position >= 0.0f)) {
        playing.RestoreTo(store);
        ShowKeyInfoBox(box_parent, L"No Video");
        return;
    }
    CPlayer& player = host.BarPlayer();
    // The old video closes before the located section's paths open, and the seek to the position
    // comes last, after playback has started at 0.
    player.CloseVideo(host.BarVideoWindow());
    player.OpenFile(store.m_sectionPaths);
    player.SetPlayMode(kNormalPlayMode);
    player.Play(host.BarVideoWindow(), 0);
    host.SetPlayBarPlaying();
    host.SetCurrentMode(kNormalPlayMode);
    player.QuickSearchPlay(position);
}

} // namespace kestrin
