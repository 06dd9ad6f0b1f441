/*
 * Gives dialogs a drawn frame: a stretched caption bitmap with the title, skinned close, maximize
 * and minimize buttons, a window region with rounded bottom corners, and edges that size the
 * window. WindowProc routes the size, mouse, hit-test and show messages to handlers. The button
 * commands post the same system commands a real caption would send. OnSize rebuilds the region and
 * lays out the buttons on each resize. The maximize button switches between its maximize and
 * restore skins as the window maximizes, restores, shows or closes.
 */
#include "app/core/common_dlg.h"

#include "app/controls/mem_dc.h"
#include "app/core/common_dlg_geometry.h"

#include <windowsx.h>

namespace kestrin {
namespace {

constexpr UINT kCaptionBitmap = 247;
constexpr COLORREF kTitleColour = 0xFAFAFA;

struct Skin
{
    // Ids of the button's four state images, passed to SetSkin in this order.
    UINT normal, down, over, disabled;
};
constexpr Skin kCloseSkin{139, 138, 140, 137};
constexpr Skin kMaximizeSkin{284, 283, 282, 283};
constexpr Skin kRestoreSkin{148, 147, 141, 146};
constexpr Skin kMinimizeSkin{144, 143, 145, 142};

void ApplySkin(CxSkinButton& button, const Skin& skin)
{
    button.SetSkin(skin.normal, skin.down, skin.over, skin.disabled, 0);
}

POINT PointOf(LPARAM lp)
{
    return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

} // namespace

CCommonDlg::CCommonDlg(UINT template_id, HWND parent) : ui::Dialog(template_id, parent)
{
    m_bkBrush.CreateSolidBrush(m_bkColor);
}

BOOL CCommonDlg::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    // Clearing the class background brush leaves every erase to OnEraseBkgnd; the setting belongs
    // to the class, so it reaches every window of that class.
    SetClassLongPtrW(Handle(), GCLP_HBRBACKGROUND, 0);
    if (!m_captionBitmap.LoadBitmap(kCaptionBitmap))
        return FALSE;
    return CreateCaptionButtons() ? TRUE : FALSE;
}

bool CCommonDlg::CreateCaptionButtons()
{
    const RECT size{0, 0, kCaptionButtonWidth, kCaptionButtonHeight};
    const DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    // Creation stops at the first failure and leaves later buttons without a window; the layout
    // skips those.
    if (!m_btnClose.Create(L"", style, size, Handle(), IDC_CAPTION_CLOSE) ||
        !m_btnMax.Create(L"", style, size, Handle(), IDC_CAPTION_MAXIMIZE) ||
        !m_btnMin.Create(L"", style, size, Handle(), IDC_CAPTION_MINIMIZE))
        return false;
    ApplySkin(m_btnClose, kCloseSkin);
    ApplySkin(m_btnMax, kMaximizeSkin);
    ApplySkin(m_btnMin, kMinimizeSkin);
    LayoutCaptionButtons();
    return true;
}

void CCommonDlg::LayoutCaptionButtons()
{
    // All three are hidden first, so a button whose place comes back negative stays hidden.
    m_btnClose.ShowWindow(SW_HIDE);
    m_btnMax.ShowWindow(SW_HIDE);
    m_btnMin.ShowWindow(SW_HIDE);
    const RECT client = GetClientRect();
    const CaptionButtonPlaces places = PlaceCaptionButtons(client.right - client.left, m_border, m_bCaption,
                                                           m_bCloseButton, m_bMaxButton, m_bMinButton);
    const struct
    {
        CxSkinButton& button;
        int x;
    } buttons[] = {{m_btnClose, places.close_x}, {m_btnMax, places.maximize_x}, {m_btnMin, places.minimize_x}};
    for (const auto& b : buttons) {
        if (b.x < 0 || !b.button.Handle())
            continue;
        b.button.MoveWindow(b.x, places.y, kCaptionButtonWidth, kCaptionButtonHeight);
        b.button.ShowWindow(SW_SHOW);
    }
}

LRESULT CCommonDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<HDC>(wp));
    case WM_SIZE:
        OnSize(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wp), PointOf(lp));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(static_cast<UINT>(wp), PointOf(lp));
        return 0;
    case WM_NCHITTEST:
        return OnNcHitTest(PointOf(lp));
    case WM_NCLBUTTONDOWN:
        OnNcLButtonDown(static_cast<UINT>(wp), PointOf(lp));
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_SHOWWINDOW:
        OnShowWindow(static_cast<BOOL>(wp), static_cast<UINT>(lp));
        return 0;
    case WM_SYSCOMMAND:
        OnSysCommand(static_cast<UINT>(wp), lp);
        return 0;
    default:
        return ui::Dialog::WindowProc(message, wp, lp);
    }
}

bool CCommonDlg::OnCommand(int id, int code, HWND control)
{
    switch (id) {
    case IDC_CAPTION_CLOSE:
        OnClose1006();
        return true;
    case IDC_CAPTION_MINIMIZE:
        OnMinimize1005();
        return true;
    case IDC_CAPTION_MAXIMIZE:
        OnMaximize1004();
        return true;
    default:
        return ui::Dialog::OnCommand(id, code, control);
    }
}

RECT CCommonDlg::CaptionRect() const
{
    const RECT client = GetClientRect();
    // The band starts at the border but ends at m_captionHeight, which is measured from the
    // window's top, not from the border.
    return RECT{m_border, m_border, client.right - m_border, m_captionHeight};
}

BOOL CCommonDlg::OnEraseBkgnd(HDC target)
{
    const RECT client = GetClientRect();
    CMemDC dc(target, client);
    dc.FillSolidRect(client, m_bkColor);
    if (m_bCaption) {
        const SIZE size = m_captionBitmap.GetSize();
        ui::MemoryDc source(dc);
        ui::SelectScope select(source, m_captionBitmap.Handle());
        // The caption bitmap is stretched to the full client width and the caption height,
        // whatever its own size.
        dc.StretchBlt(0, 0, client.right - client.left, m_captionHeight, source, 0, 0, size.cx, size.cy);

        ui::Region region;
        region.CreateRectRgn(0, 0, 0, 0);
        // The window region is outlined in black, two pixels wide; without a region GetWindowRgn
        // fails and no frame is drawn.
        if (GetWindowRgn(Handle(), region) != ERROR)
            dc.FrameRgn(region, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 2, 2);

        const ui::WideString title = GetWindowText();
        ui::SelectScope font(dc, GetStockObject(DEFAULT_GUI_FONT));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kTitleColour);
        // The title is inset equally from the left and the top, which centres it in the caption
        // less the border: caption 30, border 4 and text 14 high give 6.
        const int at = (m_captionHeight - m_border - dc.GetTextExtent(title, title.GetLength()).cy) / 2;
        dc.ExtTextOut(at, at, 0, nullptr, title, title.GetLength());
    }
    return TRUE;
}

void CCommonDlg::OnSize(UINT, int cx, int cy)
{
    // A maximized window is moved to 0,0, and its region is sized to the work area's right and
    // bottom edges instead of the given client size.
    if (IsZoomed()) {
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        cx = work.right;
        cy = work.bottom;
    }
    // A round-rectangle region leaves out its last column and row: one more
    // of each makes it cover the whole client area, the bottom row too.
    ui::Region region;
    if (m_corner > 0)
        region.CreateRoundRectRgn(0, 0, cx + 1, cy + 1, m_corner, m_corner);
    else
        region.CreateRectRgn(0, 0, cx + 1, cy);
    ui::Region top_corners;
    // The rectangle over the top m_corner rows squares off the top corners, so only the bottom
    // ones stay round.
    top_corners.CreateRectRgn(0, 0, cx, m_corner);
    region.CombineRgn(region, top_corners, RGN_OR);
    if (SetWindowRgn(Handle(), region, TRUE))
        region.Detach(); // the window owns it now
    LayoutCaptionButtons();
    Invalidate();
}

void CCommonDlg::OnLButtonDown(UINT, POINT point)
{
    const RECT caption = CaptionRect();
    // A press in the caption of a window that is not maximized is posted as a caption press, so
    // the system drags the window; a maximized one stays put.
    if (!IsZoomed() && m_bCaption && PtInRect(&caption, point)) {
        POINT screen = point;
        ClientToScreen(Handle(), &screen);
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    }
    Default();
}

void CCommonDlg::OnLButtonDblClk(UINT, POINT point)
{
    const RECT caption = CaptionRect();
    // Double-clicking the caption toggles maximize only when the dialog has a maximize button.
    if (m_bCaption && m_bMaxButton && PtInRect(&caption, point))
        PostMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE);
}

LRESULT CCommonDlg::OnNcHitTest(POINT screen_point)
{
    if (m_bResizable) {
        POINT p = screen_point;
        ScreenToClient(Handle(), &p);
        const RECT c = GetClientRect();
        // Indexed by the EdgeZone value, so its order has to follow the enum's.
        static const LRESULT kCodes[] = {HTNOWHERE, HTLEFT,     HTRIGHT,   HTTOP,         HTTOPLEFT,
                                         HTTOPRIGHT, HTBOTTOM, HTBOTTOMLEFT, HTBOTTOMRIGHT};
        const EdgeZone zone = HitTestEdge({p.x, p.y}, {c.left, c.top, c.right, c.bottom}, m_border, m_corner);
        if (zone != EdgeZone::none)
            return kCodes[static_cast<int>(zone)];
    }
    return Default();
}

void CCommonDlg::OnNcLButtonDown(UINT hit, POINT screen_point)
{
    static const struct
    {
        UINT hit;
        EdgeZone edge;
    } kEdges[] = {{HTLEFT, EdgeZone::left},         {HTRIGHT, EdgeZone::right},
                  {HTTOP, EdgeZone::top},           {HTTOPLEFT, EdgeZone::top_left},
                  {HTTOPRIGHT, EdgeZone::top_right}, {HTBOTTOM, EdgeZone::bottom},
                  {HTBOTTOMLEFT, EdgeZone::bottom_left}, {HTBOTTOMRIGHT, EdgeZone::bottom_right}};
    bool sized = false;
    for (const auto& e : kEdges) {
        if (e.hit == hit) {
            // SC_SIZE plus the edge's value (1 for left through 8 for bottom right, as the kCodes
            // table implies) picks the side the system's sizing loop moves; SendMessage returns
            // only when the sizing ends.
            SendMessage(WM_SYSCOMMAND, SC_SIZE + static_cast<UINT>(e.edge),
                        MAKELPARAM(screen_point.x, screen_point.y));
            sized = true;
        }
    }
    if (!sized)
        Default();
    Invalidate();
}

void CCommonDlg::OnClose()
{
    ShowMaximizeLook();
    Default();
}

void CCommonDlg::OnShowWindow(BOOL show, UINT)
{
    if (show)
        ShowMaximizeLook();
    Default();
}

void CCommonDlg::OnSysCommand(UINT id, LPARAM)
{
    // The mask drops the low four bits, which the system uses internally, so SC_MAXIMIZE from a
    // caption double-click also matches.
    if ((id & 0xFFF0) == SC_MAXIMIZE)
        ShowRestoreLook();
    else if ((id & 0xFFF0) == SC_RESTORE)
        ShowMaximizeLook();
    Default();
}

void CCommonDlg::OnClose1006()
{
    PostMessage(WM_CLOSE);
}

void CCommonDlg::OnMinimize1005()
{
    PostMessage(WM_SYSCOMMAND, SC_MINIMIZE);
}

void CCommonDlg::OnMaximize1004()
{
    // A point just inside the border lies in the caption, so this acts like a caption double-click
    // and does nothing without a caption or a maximize button.
    OnLButtonDblClk(0, POINT{m_border + 1, m_border + 1});
}

void CCommonDlg::ShowMaximizeLook()
{
    // Both skin changes need a maximize button that was created; otherwise they do nothing.
    if (!m_bMaxButton || !m_btnMax.Handle())
        return;
    ApplySkin(m_btnMax, kMaximizeSkin);
    m_btnMax.Invalidate();
}

void CCommonDlg::ShowRestoreLook()
{
    if (!m_bMaxButton || !m_btnMax.Handle())
        return;
    ApplySkin(m_btnMax, kRestoreSkin);
    m_btnMax.Invalidate();
}

} // namespace kestrin
