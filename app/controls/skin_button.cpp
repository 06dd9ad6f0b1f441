/*
 * Draws an owner-drawn button whose image DrawItem picks from the item state and two flags kept by
 * the message handlers. m_bHover is set when leave tracking starts on a mouse move and cleared on
 * WM_MOUSELEAVE or a press. m_bPressTracking is set on a press and cleared on release or loss of
 * focus. While a press is tracked with the mouse captured, the pushed state follows whether the
 * pointer is over this window. SetSkin cuts the rounded region from the size the window has at
 * that call.
 */
#include "app/controls/skin_button.h"

#include "app/controls/control_colours.h"

#include <windowsx.h>

namespace kestrin {

CxSkinButton::CxSkinButton()
    : m_crText(GetSysColor(COLOR_BTNTEXT)), m_brFrameOuter(kButtonFrameOuter), m_brFrameInner(kButtonFrameInner)
{
}

void CxSkinButton::PreSubclassWindow()
{
    ModifyStyle(0, BS_OWNERDRAW);
}

void CxSkinButton::SetSkin(UINT normal, UINT down, UINT over, UINT disabled, int radius)
{
    m_bmpNormal.LoadBitmap(normal);
    m_bmpDown.LoadBitmap(down);
    m_bmpOver.LoadBitmap(over);
    m_bmpDisabled.LoadBitmap(disabled);
    m_nRadius = radius;
    if (radius > 0) {
        const RECT client = GetClientRect();
        ui::Region region;
        region.CreateRoundRectRgn(client.left, client.top, client.right, client.bottom, radius, radius);
        if (SetWindowRgn(Handle(), region, TRUE))
            region.Detach(); // the window owns it now
    }
}

void CxSkinButton::SetToolTipText(const wchar_t* text)
{
    if (m_ToolTip.IsWindow()) {
        m_ToolTip.UpdateTipText(Handle(), text);
        return;
    }
    // The tooltip is created on the first call only; later calls just change the text of its one
    // tool.
    if (!m_ToolTip.Create(Handle()))
        return;
    m_ToolTip.AddTool(Handle(), text);
    m_ToolTip.Activate(true);
    // The tip appears 600 ms after the pointer settles.
    m_ToolTip.SetInitialDelay(600);
}

LRESULT CxSkinButton::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_ERASEBKGND:
        return FALSE;
    case WM_LBUTTONDOWN:
        OnLButtonDown();
        return Default();
    case WM_LBUTTONUP:
        m_bPressTracking = false;
        return Default();
    case WM_LBUTTONDBLCLK:
        // A double click is turned into another press, so quick repeated clicks each push the
        // button; the double-click message itself is not passed on.
        SendMessage(WM_LBUTTONDOWN, wp, lp);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(wp, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return Default();
    case WM_MOUSELEAVE:
        m_bHover = false;
        // The button is drawn again without the hover image.
        Invalidate(true);
        return 0;
    case WM_KILLFOCUS:
        // Losing focus while the mouse is captured ends press tracking, so later moves stop
        // changing the pushed look.
        if (GetCapture() == Handle()) {
            ReleaseCapture();
            m_bPressTracking = false;
        }
        return Default();
    case WM_SETCURSOR:
        if (m_hCursor) {
            SetCursor(m_hCursor);
            // TRUE keeps the system from setting the class cursor over this one.
            return TRUE;
        }
        return Default();
    default:
        return Button::WindowProc(message, wp, lp);
    }
}

void CxSkinButton::OnLButtonDown()
{
    if (m_bHover) {
        // A press ends leave tracking and hover; the first mouse move after the release, with no
        // press tracked, starts them again.
        TRACKMOUSEEVENT cancel{sizeof cancel, TME_CANCEL | TME_LEAVE, Handle(), 0};
        if (TrackMouseEvent(&cancel))
            m_bHover = false;
    }
    m_bPressTracking = true;
}

void CxSkinButton::OnMouseMove(WPARAM flags, POINT point)
{
    if (m_ToolTip.IsWindow()) {
        MSG relay{Handle(), WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y), 0, point};
        // The tooltip sees mouse moves only when they are relayed to it, so a MSG is built from
        // this one.
        m_ToolTip.RelayEvent(&relay);
    }
    if (m_bPressTracking && GetCapture() == Handle()) {
        POINT screen = point;
        ClientToScreen(Handle(), &screen);
        // The test uses WindowFromPoint, so a window covering the button counts as outside.
        const bool inside = UnderCursor(screen);
        if (inside != IsPushed()) {
            SetState(inside);
            Invalidate();
        }
    } else if (!m_bHover) {
        TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, Handle(), 0};
        // TME_LEAVE asks for one WM_MOUSELEAVE; hover is set only if the request succeeds.
        if (TrackMouseEvent(&leave)) {
            m_bHover = true;
            Invalidate();
        }
    }
}

// While a press is tracked the pushed look follows the pointer: a state that
// disagrees is set, which draws the button again.
bool CxSkinButton::FollowPressTracking()
{
    POINT cursor;
    if (!m_bPressTracking || GetCapture() != Handle() || !GetCursorPos(&cursor))
        return false;
    const bool inside = UnderCursor(cursor);
    if (inside == IsPushed())
        return false;
    SetState(inside);
    return true;
}

bool CxSkinButton::DrawItem(DRAWITEMSTRUCT* item)
{
    // When the pushed state was just changed, SetState brings another paint, so this one is
    // skipped.
    if (FollowPressTracking())
        return true;
    ui::Dc dc(item->hDC);
    const RECT r = item->rcItem;
    const int width = r.right - r.left, height = r.bottom - r.top;
    ui::SelectScope font(dc, GetStockObject(DEFAULT_GUI_FONT));
    dc.SetBkMode(TRANSPARENT);
    const TEXTMETRICW metrics = dc.GetTextMetrics();
    const int x = width / 2 + m_nTextOffsetX;
    // Height 24 and text height 14 give y 5; with the default TA_CENTER, x is the middle plus
    // m_nTextOffsetX.
    const int y = (height - metrics.tmHeight) / 2;

    const ui::Bitmap* image = &m_bmpNormal;
    COLORREF colour = m_crText;
    if (item->itemState & ODS_DISABLED) {
        image = &m_bmpDisabled;
        colour = kDisabledButtonText;
    } else if (item->itemState & ODS_SELECTED) {
        image = &m_bmpDown;
    } else if (m_bHover && !m_bmpOver.IsEmpty() && !m_bmpNormal.IsEmpty()) {
        image = &m_bmpOver;
    }
    if (image->IsEmpty()) {
        // If the state has no image, the button-face colour is filled instead.
        dc.FillRect(r, GetSysColorBrush(COLOR_BTNFACE));
    } else {
        const SIZE size = image->GetSize();
        ui::MemoryDc source(dc);
        ui::SelectScope select(source, image->Handle());
        dc.StretchBlt(r.left, r.top, width, height, source, 0, 0, size.cx, size.cy);
    }

    if (m_nRadius > 0) {
        ui::Region outer, inner;
        outer.CreateRoundRectRgn(0, 0, width, height, m_nRadius, m_nRadius);
        // The inner region sits one pixel in with a radius one smaller, so the two frames form a
        // two-tone border.
        inner.CreateRoundRectRgn(1, 1, width - 1, height - 1, m_nRadius - 1, m_nRadius - 1);
        dc.FrameRgn(outer, m_brFrameOuter, 1, 1);
        dc.FrameRgn(inner, m_brFrameInner, 1, 1);
    }

    dc.SetTextAlign(m_nTextAlign);
    dc.SetTextColor(colour);
    // ETO_CLIPPED keeps the caption inside the item rectangle.
    dc.ExtTextOut(x, y, ETO_CLIPPED, &r, m_strText.c_str(), m_strText.GetLength());
    return true;
}

} // namespace kestrin
