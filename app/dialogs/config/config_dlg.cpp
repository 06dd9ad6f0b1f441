/*
 * Builds the settings dialog at 800×450, centred on its owner's top-level window. It creates the
 * tab control, OK and Cancel, then the Path, Window and Other pages, in that order. A tab change
 * shows only that page's controls and redraws everything. Commands send layout and channel combo
 * changes, folder and map-file browsing and map-kind clicks to their handlers. Listed labels,
 * groups and buttons paint transparently on the tab-body brush.
 */
#include "app/dialogs/config/config_dlg.h"

#include "app/core/pane_layout.h"
#include "app/core/settings.h"
#include "app/core/window_placement.h"
#include "app/dialogs/config/config_host.h"
#include "app/dialogs/config/config_texts.h"

namespace kestrin {

namespace {

constexpr int kWidth = 800, kHeight = 450;
constexpr int kTabLeft = 15, kTabBelowCaption = 10, kTabWidthLess = 30, kTabHeightLess = 54;
constexpr int kButtonWidth = 80, kButtonHeight = 24, kButtonStep = 95, kButtonsBelow = 8;
constexpr COLORREF kTabBack = RGB(200, 210, 230);
constexpr COLORREF kTabBody = RGB(166, 196, 234);
constexpr int kTabItemWidth = 100, kTabItemHeight = 30;

} // namespace

CConfigDlg::CConfigDlg(HWND parent)
    : CCommonDlg(IDD, parent), m_brBack(kTabBody), m_pHost(CurrentConfigHost())
{
    // With no host registered the parent stays null, so OnInitDialog centres the dialog on the
    // work area instead.
    if (!parent_ && m_pHost)
        parent_ = m_pHost->ConfigMainWindow();
}

// A declined map change takes effect at the next start; the map windows are
// not told of it.
CConfigDlg::~CConfigDlg()
{
    // Only non-empty values are written. An empty one leaves the stored key as it was.
    if (!m_strPendingMapPath.IsEmpty())
        WriteConfigString(m_strPendingMapPath, L"Map", L"map_path");
    if (!m_strPendingMapType.IsEmpty())
        WriteConfigString(m_strPendingMapType, L"Map", L"map_type");
}

BOOL CConfigDlg::OnInitDialog()
{
    CCommonDlg::OnInitDialog();
    SetWindowText(ConfigText(L"DlgTitle"));
    // The size is set before centring, so CentreWindowOn measures the final 800×450 rectangle.
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The owner is the top-level window of the parent given (the title bar's
    // parent is the main window).
    CentreWindowOn(Handle(), parent_ ? GetAncestor(parent_, GA_ROOT) : nullptr);
    // If any page fails to create, initialisation returns FALSE and skips the style change below.
    if (!CreatePages())
        return FALSE;
    ModifyStyle(WS_CLIPCHILDREN, 0);
    return TRUE;
}

bool CConfigDlg::CreatePages()
{
    if (!CreateFrame() || !CreatePathPage())
        return false;
    // CreateOtherPage runs only after CreateWindowPage succeeds. The result is also the flag OnOK
    // tests before it checks the map file or saves map and language.
    m_bOtherPage = CreateWindowPage() && CreateOtherPage();
    return m_bOtherPage;
}

bool CConfigDlg::CreateFrame()
{
    const RECT client = GetClientRect();
    const int w = client.right, h = client.bottom;
    m_tab.m_crBack = kTabBack;
    m_tab.m_crBody = kTabBody;
    m_tab.m_nTabWidth = kTabItemWidth;
    m_tab.m_nTabHeight = kTabItemHeight;
    // The tab's left edge is pulled in by the border and its top sits 10 below the caption. For
    // example, with a 784×411 client, caption 30 and border 4, the tab is (11, 40)-(765, 367).
    const int tab_left = kTabLeft - m_border, tab_top = m_captionHeight + kTabBelowCaption;
    const RECT tab{tab_left, tab_top, tab_left + w - kTabWidthLess,
                   tab_top + h - m_captionHeight - kTabHeightLess};
    // The two buttons, 80 wide and 95 apart, span 175 pixels, so ok_x centres them. For w = 784,
    // OK starts at 304 and Cancel at 399.
    const int ok_x = (w - 175) / 2, button_y = h - kButtonHeight - m_border - kButtonsBelow;
    const auto button_at = [](int x, int y) { return RECT{x, y, x + kButtonWidth, y + kButtonHeight}; };
    const DWORD button_style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    if (!m_tab.Create(WS_CHILD | WS_VISIBLE, tab, Handle(), IDC_TAB) ||
        !m_btnOK.Create(L"", button_style, button_at(ok_x, button_y), Handle(), IDOK) ||
        !m_btnCancel.Create(L"", button_style, button_at(ok_x + kButtonStep, button_y), Handle(), IDCANCEL))
        return false;
    m_btnOK.SetSkin(250, 249, 251, 248, 5);
    m_btnCancel.SetSkin(250, 249, 251, 248, 5);
    m_btnOK.SetText(LoadText(L"OK"));
    m_btnCancel.SetText(LoadText(L"Cancel"));
    m_tab.SetFont(ConfigFont());
    // The insertion order must match kPathPage, kWindowPage and kOtherPage, because OnTabSelChange
    // compares GetCurSel against them.
    m_tab.InsertItem(kPathPage, ConfigText(L"Path"));
    m_tab.InsertItem(kWindowPage, ConfigText(L"Window"));
    m_tab.InsertItem(kOtherPage, ConfigText(L"Other"));
    m_tab.SetCurSel(kPathPage);
    return true;
}

RECT CConfigDlg::ChildRect(const ui::Window& child) const
{
    RECT r = child.GetWindowRect();
    // Converts the screen rectangle's two corners into the dialog's client coordinates.
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void CConfigDlg::ShowPathPage(bool show)
{
    for (ui::Window* control : std::initializer_list<ui::Window*>{
             &m_stPicture, &m_stVideo, &m_stAvi, &m_edtPicture, &m_edtVideo, &m_edtAvi, &m_btnPicture,
             &m_btnVideo, &m_btnAvi, &m_grpType, &m_rdoTqv, &m_rdoAvi})
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CConfigDlg::ShowWindowFrame(bool show)
{
    for (ui::Window* control : std::initializer_list<ui::Window*>{&m_cbLayout, &m_stLayout, &m_frame})
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CConfigDlg::ShowOtherPage(bool show)
{
    for (ui::Window* control : std::initializer_list<ui::Window*>{
             &m_grpMap, &m_grpLanguage, &m_stMapPath, &m_edtMapPath, &m_btnMapFile, &m_rdoVectorMap,
             &m_rdoWebMap, &m_chkTrack, &m_rdoChinese, &m_rdoEnglish})
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CConfigDlg::OnTabSelChange()
{
    const int page = m_tab.GetCurSel();
    ShowPathPage(page == kPathPage);
    ShowWindowFrame(page == kWindowPage);
    // The layout handler runs on every tab change, after the frame's visibility is set, not only
    // when the Window page is chosen.
    OnLayoutSelChange();
    ShowOtherPage(page == kOtherPage);
    // The tab paints its whole body; the page's controls paint over it after.
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool CConfigDlg::IsTransparentControl(int id) const
{
    switch (id) {
    case IDC_PICTURE_LABEL:
    case IDC_VIDEO_LABEL:
    case IDC_AVI_LABEL:
    case IDC_LAYOUT_LABEL:
    case IDC_TYPE_GROUP:
    case IDC_TQV_TYPE:
    case IDC_AVI_TYPE:
    case IDC_MAP_LABEL:
    case IDC_VECTOR_MAP:
    case IDC_WEB_MAP:
    case IDC_MAP_GROUP:
    case IDC_LANGUAGE_GROUP:
    case IDC_CHINESE:
    case IDC_ENGLISH:
    case IDC_SHOW_TRACK:
        return true;
    default:
        // Pane labels are matched by range rather than listed. For example, if kMaxPanes is 16,
        // IDs 1089 to 1104 are transparent.
        return id >= IDC_FIRST_PANE_LABEL && id < IDC_FIRST_PANE_LABEL + kMaxPanes;
    }
}

bool CConfigDlg::OnCommand(int id, int code, HWND control)
{
    if (code == CBN_SELCHANGE && id == IDC_LAYOUT) {
        OnLayoutSelChange();
        return true;
    }
    // Each pane's channel combo has its own ID counted from IDC_FIRST_CHANNEL, so the ID tells
    // OnChannelSelChange which pane changed.
    if (code == CBN_SELCHANGE && id >= IDC_FIRST_CHANNEL && id < IDC_FIRST_CHANNEL + kMaxPanes) {
        OnChannelSelChange(id);
        return true;
    }
    // Notifications other than clicks are not handled here and go to the base class.
    if (code != BN_CLICKED)
        return CCommonDlg::OnCommand(id, code, control);
    switch (id) {
    case IDC_BROWSE_PICTURE:
        OnBrowseFolder(m_edtPicture, L"PicFolderTip");
        return true;
    case IDC_BROWSE_VIDEO:
        OnBrowseFolder(m_edtVideo, L"VideoFolderTip");
        return true;
    case IDC_BROWSE_AVI:
        OnBrowseFolder(m_edtAvi, L"AviFolderTip");
        return true;
    case IDC_BROWSE_MAP:
        OnBrowseMapFile();
        return true;
    case IDC_VECTOR_MAP:
    case IDC_WEB_MAP:
        OnMapTypeClicked();
        return true;
    case IDC_CHINESE:
    case IDC_ENGLISH:
        // Language clicks are consumed without action. The choice is read only when OK saves.
        return true;
    default:
        return CCommonDlg::OnCommand(id, code, control);
    }
}

bool CConfigDlg::OnNotify(NMHDR* header, LRESULT* result)
{
    if (header->idFrom == IDC_TAB && header->code == static_cast<UINT>(TCN_SELCHANGE)) {
        OnTabSelChange();
        *result = 0;
        return true;
    }
    return CCommonDlg::OnNotify(header, result);
}

LRESULT CConfigDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
        // The base reply is computed first, so controls that are not transparent keep the brush
        // and colours it chose.
        const LRESULT base = CCommonDlg::WindowProc(message, wp, lp);
        if (!IsTransparentControl(::GetDlgCtrlID(reinterpret_cast<HWND>(lp))))
            return base;
        // Transparent controls draw text with no background fill and get the tab-body brush, the
        // same colour the tab paints behind them.
        SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
        return reinterpret_cast<LRESULT>(m_brBack.Handle());
    }
    return CCommonDlg::WindowProc(message, wp, lp);
}

} // namespace kestrin
