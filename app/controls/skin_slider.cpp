/*
 * Runs a bitmap slider whose value changes by a thumb drag or by a track press that jumps or
 * steps, and reaches the parent only through posted WM_SLIDER_POSCHANGED messages. Frame and
 * ThumbPlace turn the client size, range and value into the thumb's place, which painting, hit
 * tests and pointer reads share. One press is tracked by m_bPressed, m_bReleased and the capture:
 * a thumb press captures, captured moves change the value, and the button-up or a lost capture
 * ends it.
 */
#include "app/controls/skin_slider.h"

#include "app/controls/bitmap_paint.h"
#include "app/controls/copy_bitmap_rect.h"
#include "platform/ui/window_class.h"

#include <windowsx.h>

namespace kestrin {

UINT WM_SLIDER_POSCHANGED = 0;

namespace {

// The last pointer place of a move, shared by every slider of the process.
POINT g_lastMovePoint{0, 0};

POINT PointOf(LPARAM lp)
{
    return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

} // namespace

CSkinSlider::CSkinSlider() = default;

CSkinSlider::~CSkinSlider()
{
    m_ToolTip.DestroyWindow();
}

bool CSkinSlider::Create(DWORD style, const RECT& rect, HWND parent, UINT id)
{
    return CreateEx(0, ui::RegisterPlainClass(0), L"", style, rect, parent, id);
}

void CSkinSlider::SetBitmaps(const RECT cells[8], UINT bitmap_id)
{
    ui::Bitmap strip;
    if (strip.LoadBitmap(bitmap_id)) {
        ui::Bitmap* targets[8] = {&m_bmpThumb[normal], &m_bmpThumb[hover],  &m_bmpThumb[pressed],
                                  &m_bmpThumb[disabled], &m_bmpStartCap, &m_bmpEndCap,
                                  &m_bmpFillBefore,     &m_bmpFillAfter};
        for (int i = 0; i < 8; ++i)
            CopyBitmapRect(*targets[i], strip, cells[i].left, cells[i].top, cells[i].right, cells[i].bottom);
        const SIZE thumb = m_bmpThumb[normal].GetSize();
        // Thumb hit tests and clipping use the normal image's full rectangle; a failed load keeps
        // the region made at WM_CREATE.
        m_rgnThumb.CreateRectRgn(0, 0, thumb.cx, thumb.cy);
    }
    m_hCursor = LoadHandCursor();
}

void CSkinSlider::SetPos(int pos)
{
    // Refusing during a press or capture keeps an owner's SetPos from moving the thumb under the
    // user's drag.
    if (pos < m_nMin || pos > m_nMax || pos == m_nPos || m_bPressed || HoldsCapture())
        return;
    m_nPos = pos;
    Invalidate(false);
}

SliderFrame CSkinSlider::Frame() const
{
    const RECT client = GetClientRect();
    return SliderFrame{client.right, client.bottom, m_nMin, m_nMax, (m_nStyle & kSliderVertical) != 0};
}

SliderPoint CSkinSlider::ThumbPlace() const
{
    const SIZE thumb = ThumbSize();
    return SliderThumbPlace(Frame(), m_nPos, thumb.cx, thumb.cy);
}

int CSkinSlider::ValueAtPointer(POINT point) const
{
    const SliderFrame frame = Frame();
    SliderPoint place = ThumbPlace();
    // Only the coordinate along the axis comes from the pointer; the other stays at the thumb's,
    // so any point across the track reads the same value.
    if (frame.vertical)
        place.y = point.y;
    else
        place.x = point.x;
    const SIZE thumb = ThumbSize();
    return SliderValueAt(frame, place, thumb.cx, thumb.cy);
}

bool CSkinSlider::InThumb(POINT point) const
{
    if (m_rgnThumb.IsEmpty())
        return false;
    ui::Region moved;
    moved.CreateRectRgn(0, 0, 0, 0);
    // Offsetting a copy keeps m_rgnThumb anchored at 0,0 for the next test and for painting.
    moved.CombineRgn(m_rgnThumb, nullptr, RGN_COPY);
    const SliderPoint place = ThumbPlace();
    OffsetRgn(moved, place.x, place.y);
    return moved.PtInRegion(point.x, point.y);
}

// Posted, so the parent gets it after this handler returns. The low word holds m_nPos cut to 16
// bits, and the id is whatever WM_SLIDER_POSCHANGED holds at this moment.
void CSkinSlider::PostPosition()
{
    ::PostMessageW(GetParent(), WM_SLIDER_POSCHANGED, reinterpret_cast<WPARAM>(this),
                   MAKELPARAM(static_cast<WORD>(m_nPos), 1));
}

LRESULT CSkinSlider::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_CREATE:
        if (Default() == -1)
            return -1;
        // This 7 by 18 hit region stays until SetBitmaps loads a thumb.
        m_rgnThumb.CreateRectRgn(0, 0, 7, 18);
        m_nThumbState = normal;
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ENABLE:
        m_nThumbState = wp ? normal : disabled;
        Invalidate(false);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(PointOf(lp));
        return Default();
    case WM_MOUSELEAVE:
        // Leaving ends any press state and the hover image; the TrackMouseEvent in OnMouseMove
        // asks for this message again.
        m_nThumbState = normal;
        m_bPressed = false;
        m_bReleased = false;
        Invalidate(false);
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(PointOf(lp));
        return Default();
    case WM_LBUTTONUP:
        OnLButtonUp(PointOf(lp));
        return Default();
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lp) != Handle())
            OnCaptureLost();
        return Default();
    case WM_SETCURSOR:
        // Without a hand cursor the message is answered FALSE instead of going to the default
        // handling.
        if (!m_hCursor)
            return FALSE;
        SetCursor(m_hCursor);
        return TRUE;
    default:
        return Window::WindowProc(message, wp, lp);
    }
}

void CSkinSlider::OnPaint()
{
    ui::PaintDc dc(Handle());
    const RECT client = GetClientRect();
    const int width = client.right, height = client.bottom;
    const SliderPoint place = ThumbPlace();
    const SIZE thumb = m_bmpThumb[normal].GetSize();
    // The track is drawn only when all four track images loaded.
    if (!m_bmpFillAfter.IsEmpty() && !m_bmpStartCap.IsEmpty() && !m_bmpEndCap.IsEmpty() &&
        !m_bmpFillBefore.IsEmpty()) {
        const SIZE start = m_bmpStartCap.GetSize(), end = m_bmpEndCap.GetSize();
        if (m_nStyle & kSliderVertical) {
            // A vertical slider starts at the bottom: the fill before runs from under the thumb
            // down to the start cap, and the fill after runs from the end cap down to the thumb.
            BlitBitmap(dc, m_bmpStartCap, 0, height - start.cy);
            BlitBitmap(dc, m_bmpEndCap, 0, 0);
            if (place.y + thumb.cy + start.cy < height)
                StretchBitmap(dc, m_bmpFillBefore, 0, place.y + thumb.cy, width, height - start.cy);
            if (place.y - end.cy > 0)
                StretchBitmap(dc, m_bmpFillAfter, 0, end.cy, width, place.y);
        } else {
            BlitBitmap(dc, m_bmpStartCap, 0, 0);
            BlitBitmap(dc, m_bmpEndCap, width - end.cx, 0);
            // Example: width 200, 5-pixel caps and a 7-pixel thumb at x 50 stretch the fill before
            // over 5..50 and the fill after over 57..195. A gap of zero or less is skipped.
            if (place.x > start.cx)
                StretchBitmap(dc, m_bmpFillBefore, start.cx, 0, place.x, height);
            if (place.x + thumb.cx + end.cx < width)
                StretchBitmap(dc, m_bmpFillAfter, place.x + thumb.cx, 0, width - end.cx, height);
        }
    }
    // The thumb is clipped to its hit region at its place, and the clip is reset before the DC
    // goes.
    if (m_nMax >= m_nMin && m_nPos >= m_nMin && m_nPos <= m_nMax && (m_nStyle & kSliderShowsThumb) &&
        !m_rgnThumb.IsEmpty()) {
        ui::Region clip;
        clip.CreateRectRgn(0, 0, 0, 0);
        clip.CombineRgn(m_rgnThumb, nullptr, RGN_COPY);
        OffsetRgn(clip, place.x, place.y);
        SelectClipRgn(dc, clip);
        BlitBitmap(dc, m_bmpThumb[m_nThumbState], place.x, place.y);
        SelectClipRgn(dc, nullptr);
    }
}

void CSkinSlider::RelayToTip(UINT message, POINT point)
{
    if (!m_ToolTip.IsWindow())
        return;
    MSG relay{Handle(), message, 0, MAKELPARAM(point.x, point.y), 0, point};
    m_ToolTip.RelayEvent(&relay);
}

void CSkinSlider::UpdateTip()
{
    if (!m_bShowTip)
        return;
    ui::WideString text;
    text.Format(m_bPercentTip ? L"%d%%" : L"%d", m_nPos);
    if (m_ToolTip.IsWindow()) {
        m_ToolTip.UpdateTipText(Handle(), text.c_str());
        return;
    }
    // The tip is made at the first move that needs it, covering the whole slider, and shows
    // without delay.
    if (!m_ToolTip.Create(Handle()))
        return;
    m_ToolTip.AddTool(Handle(), text.c_str());
    m_ToolTip.Activate(true);
    m_ToolTip.SetInitialDelay(0);
}

// The tip shows the value as it stood when the move came; a drag changes it after.
void CSkinSlider::OnMouseMove(POINT point)
{
    UpdateTip();
    if (!HoldsCapture()) {
        if (InThumb(point)) {
            m_nThumbState = hover;
            RelayToTip(WM_MOUSEMOVE, point);
        } else {
            m_nThumbState = normal;
        }
    } else {
        // While captured, the value follows the pointer, but a move at the same point as the last
        // move of any slider posts nothing.
        if (point.x != g_lastMovePoint.x || point.y != g_lastMovePoint.y) {
            m_nPos = ValueAtPointer(point);
            PostPosition();
        }
        RelayToTip(WM_MOUSEMOVE, point);
    }
    Invalidate(false);
    g_lastMovePoint = point;
    TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, Handle(), HOVER_DEFAULT};
    TrackMouseEvent(&leave);
}

void CSkinSlider::OnLButtonDown(POINT point)
{
    RelayToTip(WM_LBUTTONDOWN, point);
    if (m_bPressed || !(m_nStyle & kSliderShowsThumb))
        return;
    m_bPressed = true;
    m_bReleased = false;
    // A thumb press only captures the pointer and shows the pressed image; the value changes with
    // the moves that follow.
    if (InThumb(point)) {
        m_nThumbState = pressed;
        SetCapture(Handle());
        Invalidate(false);
        return;
    }
    // A track press takes no capture, so later moves only hover until the button-up.
    const int target = ValueAtPointer(point);
    if (m_nStyle & kSliderJumps) {
        m_nPos = target;
    } else {
        // A press at the present value posts nothing, and m_bPressed stays set until the
        // button-up.
        if (target == m_nPos)
            return;
        m_nPos = SliderStepToward(m_nPos, target, m_nStep, m_nMin, m_nMax);
    }
    PostPosition();
    Invalidate(false);
}

// A drag whose capture went without a button-up (a box opened, Alt+Tab) has
// ended; the next press starts a new one.
void CSkinSlider::OnCaptureLost()
{
    if (!m_bPressed)
        return;
    m_bPressed = false;
    m_bReleased = true;
    m_nThumbState = normal;
    Invalidate(false);
}

void CSkinSlider::OnLButtonUp(POINT point)
{
    RelayToTip(WM_LBUTTONUP, point);
    // A second button-up without a new press does nothing.
    if (m_bReleased)
        return;
    m_bPressed = false;
    m_bReleased = true;
    // Capture is held only after a thumb press. The WM_CAPTURECHANGED that ReleaseCapture causes
    // finds m_bPressed cleared and returns, and the thumb keeps its pressed image until the next
    // move.
    if (HoldsCapture())
        ReleaseCapture();
}

} // namespace kestrin
