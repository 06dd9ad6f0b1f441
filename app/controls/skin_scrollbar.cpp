/*
 * Runs the press, drag, repeat and release handling shared by both bitmap scroll bars; the derived
 * bar supplies geometry through Axis, Along and Across and paints in DrawImages. A press takes the
 * capture and records the zone hit. Held arrows step the list on timer ticks, a thumb drag scrolls
 * on each move, and the release does the click's own line or page scroll. Each scroll goes to
 * m_pList as a scroll message, after which UpdateThumb reads the list's position back.
 */
#include "app/controls/skin_scrollbar.h"

#include "app/controls/mem_dc.h"

#include <algorithm>
#include <windowsx.h>

namespace kestrin {

int GetScrollLimit(HWND window, int bar)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    if (!GetScrollInfo(window, bar, &info))
        return 0;
    // Example: a range of 0..99 with a page of 10 gives 99 - 9 = 90, and a page of 0 leaves the
    // maximum itself. A failed read gives 0, which UpdateThumb and Draw treat as a list that
    // cannot scroll.
    return info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0);
}

void SkinScrollbar::UpdateThumb()
{
    // The vertical bar keeps its thumb where the press left it; the release clears m_bMouseDown
    // first, so the thumb catches up then.
    if (!m_pList || (m_bMouseDown && !FollowsDuringPress()))
        return;
    const int limit = ScrollLimit();
    if (limit <= 0)
        return;
    const ScrollAxis axis = Axis();
    m_nThumb = axis.Clamp(axis.ThumbFor(ScrollPos(), limit));
    Draw();
}

void SkinScrollbar::Draw()
{
    ui::ClientDc client_dc(Handle());
    const RECT client = GetClientRect();
    CMemDC dc(client_dc, client);
    DrawImages(dc, client, m_pList && ScrollLimit() != 0);
}

LRESULT SkinScrollbar::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    const POINT point{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    switch (message) {
    case WM_PAINT: {
        { ui::PaintDc paint(Handle()); }
        Draw();
        return 0;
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
    case WM_TIMER:
        OnTimer(wp);
        return 0;
    case WM_CAPTURECHANGED:
        // lParam names the window taking the capture. The bar's own ReleaseCapture hands it to
        // none, and OnCaptureLost then finds m_bMouseDown already cleared.
        if (reinterpret_cast<HWND>(lp) != Handle())
            OnCaptureLost();
        return Default();
    default:
        return Static::WindowProc(message, wp, lp);
    }
}

void SkinScrollbar::Scroll(int code)
{
    m_pList->SendMessage(Bar() == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, 0));
    UpdateThumb();
}

void SkinScrollbar::OnLButtonDown(POINT point)
{
    SetCapture(Handle());
    m_bMouseDown = true;
    switch (Axis().HitTest(Along(point), Across(point), m_nThumb)) {
    case ScrollZone::thumb:
        m_bThumbDrag = true;
        break;
    case ScrollZone::trail_arrow:
        m_bTrailHeld = true;
        // Nothing scrolls on the press. A quick click gets its one line at the release, and
        // kRepeat starts only after the 250 ms wait.
        SetTimer(kFirstDelay, 250);
        break;
    case ScrollZone::lead_arrow:
        m_bLeadHeld = true;
        SetTimer(kFirstDelay, 250);
        break;
    case ScrollZone::channel:
        break;
    }
}

void SkinScrollbar::OnTimer(UINT_PTR id)
{
    if (!m_pList)
        return;
    if (id == kFirstDelay && (m_bLeadHeld || m_bTrailHeld)) {
        KillTimer(kFirstDelay);
        SetTimer(kRepeat, 50);
    } else if (id == kRepeat) {
        if (m_bTrailHeld)
            Scroll(SB_LINEDOWN);
        if (m_bLeadHeld)
            Scroll(SB_LINEUP);
    }
}

void SkinScrollbar::OnLButtonUp(POINT point)
{
    // This is cleared before ReleaseCapture, so the WM_CAPTURECHANGED that the call causes returns
    // early instead of forgetting the held arrow the release scroll below needs.
    m_bMouseDown = false;
    UpdateThumb();
    StopRepeat();
    ReleaseCapture();
    if (m_pList) {
        const ScrollZone zone = Axis().HitTest(Along(point), Across(point), m_nThumb);
        const bool any_press = !ReleaseNeedsArrowPress();
        if (zone == ScrollZone::lead_arrow && (any_press || m_bLeadHeld))
            Scroll(SB_LINEUP);
        else if (zone == ScrollZone::trail_arrow && (any_press || m_bTrailHeld))
            Scroll(SB_LINEDOWN);
        else if (zone != ScrollZone::thumb && !m_bThumbDrag)
            Scroll(Along(point) > m_nThumb ? SB_PAGEDOWN : SB_PAGEUP);
    }
    ForgetPress();
}

void SkinScrollbar::StopRepeat()
{
    KillTimer(kRepeat);
    KillTimer(kFirstDelay);
}

void SkinScrollbar::ForgetPress()
{
    m_bThumbDrag = false;
    m_bLeadHeld = false;
    m_bTrailHeld = false;
}

// A box opening or Alt+Tab takes the capture without a button-up reaching
// the bar: the press ends there, without the release's scroll, and a held
// arrow stops repeating.
void SkinScrollbar::OnCaptureLost()
{
    if (!m_bMouseDown)
        return; // the bar's own release at the button-up
    m_bMouseDown = false;
    StopRepeat();
    ForgetPress();
    UpdateThumb();
}

void SkinScrollbar::OnMouseMove(POINT point)
{
    if (!m_bThumbDrag || !m_pList)
        return;
    const ScrollAxis axis = Axis();
    // The thumb is centred on the pointer: a 20-pixel thumb with the pointer at 150 gives 140.
    // That unclamped place is what PositionFor reads.
    m_nThumb = Along(point) - axis.thumb / 2;
    if (const auto target = axis.PositionFor(m_nThumb, ScrollLimit()))
        ScrollTo(*target, ScrollPos());
    m_nThumb = axis.Clamp(m_nThumb);
    Draw();
}

} // namespace kestrin
