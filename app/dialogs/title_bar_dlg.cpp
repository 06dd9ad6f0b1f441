/*
 * Builds the borderless main window's caption bar and routes its buttons. One table, kButtons,
 * lists every button with its member, id, kind, skin, tooltip key and offset. OnInitDialog has
 * CreateButtons make, skin and lay out each row of that table, then loads the bar's four bitmaps.
 * WM_SIZE places the buttons again for the new width. OnCommand turns clicks into window commands
 * posted or sent to the parent, or into calls on the host. ToggleMaximized swaps the maximise
 * button's skin and tooltip to match the state the window is about to take.
 */
#include "app/dialogs/title_bar_dlg.h"

#include "app/controls/bitmap_paint.h"
#include "app/controls/mem_dc.h"
#include "app/core/app_messages.h"
#include "app/core/settings.h"
#include "app/dialogs/config/config_dlg.h"
#include "app/dialogs/log_info_dlg.h"
#include "app/dialogs/serch_dlg.h"

namespace kestrin {

namespace {

constexpr UINT kBackgroundBitmap = 129, kLeftBitmap = 131, kRightBitmap = 132, kLeftInsetBitmap = 149;
constexpr int kCaptionButtonWidth = 30, kCaptionButtonHeight = 17;
constexpr int kToolButtonWidth = 45, kToolButtonHeight = 41;

struct ButtonSkin
{
    // Bitmap resource ids for the four states, handed to SetSkin in this order.
    UINT normal, down, over, disabled;
};

struct TitleButton
{
    // A pointer to member, so one static table can address a button of any instance through
    // this->*.
    CxSkinButton CTitleBarDlg::*button;
    int id;
    bool caption;
    ButtonSkin skin;
    const wchar_t* tip_key;
    // Tools: the left edge; caption buttons: the distance of the left edge
    // from the right end.
    int x;
};

// The caption buttons' tooltips are in section "TitleBarDLG", the tools' in
// "TitleBarDlg": one section, as the lookup ignores case.
const wchar_t* TipSection(const TitleButton& b)
{
    return b.caption ? L"TitleBarDLG" : L"TitleBarDlg";
}

using T = CTitleBarDlg;
// Caption offsets are taken from the right end. At width 800, Close sits at 768, Maximize at 738
// and Minimize at 708; steps of 30 equal the caption button's width, so they touch. Tool edges
// step by 55 against a width of 45, which leaves 10-pixel gaps.
const TitleButton kButtons[] = {
    {&T::m_btnClose, T::IDC_CLOSE, true, {139, 138, 140, 137}, L"Close", 32},
    {&T::m_btnMaximize, T::IDC_MAXIMIZE, true, {284, 283, 282, 290}, L"Maximize", 62},
    {&T::m_btnMinimize, T::IDC_MINIMIZE, true, {144, 143, 145, 142}, L"Minimize", 92},
    {&T::m_btnQuickLocate, T::IDC_QUICK_LOCATE, false, {172, 171, 173, 170}, L"QuickLocate", 160},
    {&T::m_btnFindVideo, T::IDC_FIND_VIDEO, false, {180, 179, 181, 178}, L"FindVideo", 215},
    {&T::m_btnMap, T::IDC_MAP, false, {168, 167, 169, 166}, L"Map", 270},
    {&T::m_btnLogInfo, T::IDC_LOG_INFO, false, {164, 163, 165, 162}, L"LogInfo", 325},
    {&T::m_btnFormat, T::IDC_FORMAT, false, {160, 159, 161, 158}, L"HardiskFormat", 380},
    {&T::m_btnConfig, T::IDC_CONFIG, false, {156, 155, 157, 154}, L"Config", 435},
    {&T::m_btnUpdate, T::IDC_UPDATE, false, {298, 297, 299, 296}, L"Update", 490},
};

// The maximise button's looks while the window is restored and while it is
// maximised; back from maximised its disabled look is the pressed one.
constexpr ButtonSkin kMaximizeSkin = {284, 283, 282, 283};
constexpr ButtonSkin kRestoreSkin = {148, 147, 141, 146};

void ApplySkin(CxSkinButton& button, const ButtonSkin& skin, const wchar_t* section, const wchar_t* tip_key)
{
    button.SetSkin(skin.normal, skin.down, skin.over, skin.disabled, 0);
    // A missing tooltip key yields an empty tooltip.
    button.SetToolTipText(GetLangString(section, tip_key, L""));
}

} // namespace

CTitleBarDlg::CTitleBarDlg(TitleBarHost& host) : ui::Dialog(IDD), m_host(host)
{
}

// A linear search of the table; an id not in it returns the close button rather than failing.
CxSkinButton& CTitleBarDlg::Button(int id)
{
    for (const TitleButton& b : kButtons)
        if (b.id == id)
            return this->*b.button;
    return m_btnClose;
}

BOOL CTitleBarDlg::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    // If any button cannot be created, the dialog's set-up fails. The bitmaps are not loaded then,
    // and OnPaint paints nothing.
    if (!CreateButtons())
        return FALSE;
    m_bmpBackground.LoadBitmap(kBackgroundBitmap);
    m_bmpLeft.LoadBitmap(kLeftBitmap);
    m_bmpRight.LoadBitmap(kRightBitmap);
    m_bmpLeftInset.LoadBitmap(kLeftInsetBitmap);
    return TRUE;
}

bool CTitleBarDlg::CreateButtons()
{
    for (const TitleButton& b : kButtons) {
        const RECT r = b.caption ? RECT{0, 0, kCaptionButtonWidth, kCaptionButtonHeight}
                                 : RECT{0, 0, kToolButtonWidth, kToolButtonHeight};
        CxSkinButton& button = this->*b.button;
        if (!button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, Handle(), static_cast<UINT>(b.id)))
            return false;
        ApplySkin(button, b.skin, TipSection(b), b.tip_key);
    }
    LayOut(GetClientRect().right);
    return true;
}

// Returns at the first button that has no window yet, so a WM_SIZE that comes before CreateButtons
// finishes moves nothing from that button on.
void CTitleBarDlg::LayOut(int width)
{
    for (const TitleButton& b : kButtons) {
        CxSkinButton& button = this->*b.button;
        if (!button.IsWindow())
            return;
        if (b.caption)
            button.MoveWindow(width - b.x, 1, kCaptionButtonWidth, kCaptionButtonHeight);
        else
            button.MoveWindow(b.x, 0, kToolButtonWidth, kToolButtonHeight);
    }
}

LRESULT CTitleBarDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        OnLButtonDown(lp);
        return 0;
    case WM_LBUTTONDBLCLK:
        // A double click anywhere on the bar acts like the maximise button.
        ToggleMaximized();
        return 0;
    case WM_ERASEBKGND:
        // OnPaint covers the whole client from a memory bitmap, so an erase would only be painted
        // over.
        return 0;
    case WM_SIZE:
        // The low word of lParam is the new client width.
        LayOut(LOWORD(lp));
        // RDW_UPDATENOW paints at once, so the moved buttons and the stretched background show
        // together.
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    default:
        return ui::Dialog::WindowProc(message, wp, lp);
    }
}

bool CTitleBarDlg::OnCommand(int id, int code, HWND control)
{
    if (code != BN_CLICKED)
        return ui::Dialog::OnCommand(id, code, control);
    HWND parent = ::GetParent(Handle());
    switch (id) {
    case IDC_CLOSE:
        // Posted, so the parent closes after this handler has returned and on its own terms.
        PostMessageW(parent, WM_CLOSE, 0, 0);
        return true;
    case IDC_MINIMIZE:
        PostMessageW(parent, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return true;
    case IDC_MAXIMIZE:
        ToggleMaximized();
        return true;
    case IDC_QUICK_LOCATE:
        RunQuickLocate(m_host, Handle());
        return true;
    case IDC_FIND_VIDEO: {
        ui::WideString source;
        // Searches only when AskSearchSource returns true.
        if (AskSearchSource(&source))
            m_host.FindVideo(source);
        return true;
    }
    case IDC_MAP:
        ToggleLiveMap();
        return true;
    case IDC_LOG_INFO:
        ShowDeviceLog(parent, m_host.DeviceLogList());
        return true;
    case IDC_FORMAT:
        m_host.FormatVehicleDisk();
        return true;
    case IDC_CONFIG: {
        // Modal and owned by the main window; the bar waits here until it closes.
        CConfigDlg dialog(parent);
        dialog.DoModal();
        return true;
    }
    case IDC_UPDATE:
        // Sent, not posted, so the version check is handled before this returns.
        SendMessageW(parent, WM_CHECK_VERSION, 0, 0);
        return true;
    default:
        return ui::Dialog::OnCommand(id, code, control);
    }
}

// A maximised window stays where it is; any other is dragged by its caption.
void CTitleBarDlg::OnLButtonDown(LPARAM lp)
{
    HWND parent = ::GetParent(Handle());
    if (!::IsZoomed(parent)) {
        // The casts to short keep coordinates left of or above the bar negative.
        POINT point = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        ClientToScreen(Handle(), &point);
        // With HTCAPTION in screen coordinates, Windows runs its move loop on the main window as
        // if its own caption had been pressed.
        SendMessageW(parent, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    }
    Default();
}

// The test reads the state before the posted command acts. Restoring therefore shows the maximise
// look with tip "Maximize", and maximising shows the restore look with tip "Restore".
void CTitleBarDlg::ToggleMaximized()
{
    HWND parent = ::GetParent(Handle());
    if (::IsZoomed(parent)) {
        PostMessageW(parent, WM_SYSCOMMAND, SC_RESTORE, 0);
        ApplySkin(m_btnMaximize, kMaximizeSkin, L"TitleBarDLG", L"Maximize");
    } else {
        PostMessageW(parent, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ApplySkin(m_btnMaximize, kRestoreSkin, L"TitleBarDLG", L"Restore");
    }
    m_btnMaximize.Invalidate(false);
}

// A minimised map counts as hidden: it is restored and shown.
void CTitleBarDlg::ToggleLiveMap()
{
    // A visible map is hidden; a hidden one, or one restored from minimised, is shown.
    HWND map = m_host.LiveMapWindow();
    bool visible = ::IsWindowVisible(map) != FALSE;
    if (IsIconic(map)) {
        PostMessageW(map, WM_SYSCOMMAND, SC_RESTORE, 0);
        visible = false;
    }
    ::ShowWindow(map, visible ? SW_HIDE : SW_SHOWNORMAL);
    RedrawWindow(map, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CTitleBarDlg::OnPaint()
{
    ui::PaintDc paint(Handle());
    // The paint DC still ends the paint, so a missing bitmap leaves the bar unpainted without
    // repeated WM_PAINTs.
    if (m_bmpBackground.IsEmpty() || m_bmpLeft.IsEmpty() || m_bmpRight.IsEmpty() || m_bmpLeftInset.IsEmpty())
        return;
    const RECT client = GetClientRect();
    CMemDC dc(paint.Handle(), client);
    // The right piece is aligned to the right edge. The left piece is drawn last, so where it
    // overlaps the inset it is on top.
    StretchBitmap(dc.Handle(), m_bmpBackground, 0, 0, client.right, client.bottom);
    BlitBitmap(dc.Handle(), m_bmpRight, client.right - m_bmpRight.GetSize().cx, 0);
    BlitBitmap(dc.Handle(), m_bmpLeftInset, 0, 0);
    BlitBitmap(dc.Handle(), m_bmpLeft, 0, 0);
}

} // namespace kestrin
