/*
 * Ties a SliderModel to a static window. The model holds range, position and drag state, and turns
 * pixel coordinates and keys into optional notices. This code feeds it the mouse coordinate along
 * the axis and the mapped keys, repaints, and posts each notice to the parent. The channel bitmap
 * sets the control size, and with the thumb size it gives the axis length. Painting goes through
 * an off-screen buffer that saves the pixels under the thumb.
 */
#include "mapcontrol/controls/bitmap_slider.h"

#include "mapcontrol/controls/mem_dc.h"

namespace quillon {
namespace {

// Keys other than the eight navigation keys map to kOther, which is still passed to the model.
SliderKey KeyOf(WPARAM key)
{
    switch (key) {
    case VK_PRIOR:
        return SliderKey::kPageUp;
    case VK_NEXT:
        return SliderKey::kPageDown;
    case VK_END:
        return SliderKey::kEnd;
    case VK_HOME:
        return SliderKey::kHome;
    case VK_RIGHT:
        return SliderKey::kRight;
    case VK_DOWN:
        return SliderKey::kDown;
    case VK_LEFT:
        return SliderKey::kLeft;
    case VK_UP:
        return SliderKey::kUp;
    default:
        return SliderKey::kOther;
    }
}

} // namespace

void CBitmapSlider::SetPos(int position)
{
    model_.SetPosition(position);
    // Before the window exists, only the model changes.
    if (Handle())
        Invalidate(false);
}

void CBitmapSlider::SetVertical(bool vertical)
{
    vertical_ = vertical;
    UpdateAxis();
}

bool CBitmapSlider::SetBitmapChannel(UINT id)
{
    if (!channel_.Load(id))
        return false;
    const SIZE size = channel_.Size();
    // SWP_NOMOVE keeps the position; the axis uses the client size read back afterwards, which
    // excludes any border.
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    const RECT client = GetClientRect();
    control_ = SIZE{client.right, client.bottom};
    UpdateAxis();
    return true;
}

bool CBitmapSlider::SetBitmapThumb(UINT id)
{
    if (!thumb_.Load(id))
        return false;
    // With no channel, the window's current client size serves as the control size.
    if (channel_.IsEmpty()) {
        const RECT client = GetClientRect();
        control_ = SIZE{client.right, client.bottom};
    }
    UpdateAxis();
    return true;
}

void CBitmapSlider::UpdateAxis()
{
    const SIZE thumb = thumb_.Size();
    // The model gets the control length and the thumb length along the slider's direction, e.g.
    // 200 and 12 for a horizontal 200-pixel channel.
    if (vertical_)
        model_.SetAxis(control_.cy, thumb.cy);
    else
        model_.SetAxis(control_.cx, thumb.cx);
}

int CBitmapSlider::AxisOf(LPARAM lp) const
{
    // Cast through short so that, under capture, points left of or above the control come out
    // negative: 0xFFF6 gives -10.
    return vertical_ ? static_cast<short>(HIWORD(lp)) : static_cast<short>(LOWORD(lp));
}

POINT CBitmapSlider::ThumbTopLeft() const
{
    const SIZE thumb = thumb_.Size();
    const int centre = model_.PixelOf(model_.Position());
    // The thumb is centred on the model's pixel along the axis and centred across it: a 10x12
    // thumb in a 200x20 horizontal control at pixel 50 sits at (45, 4).
    if (vertical_)
        return POINT{(control_.cx - thumb.cx) / 2, centre - thumb.cy / 2};
    return POINT{centre - thumb.cx / 2, (control_.cy - thumb.cy) / 2};
}

void CBitmapSlider::Post(std::optional<SliderNotice> notice)
{
    // The control id travels as wParam and the position as lParam; an empty notice posts nothing.
    if (notice)
        ::PostMessageW(GetParent(), notice->message, static_cast<WPARAM>(GetDlgCtrlID()), notice->position);
}

// A transparent window copies the picture of the siblings beneath it, so
// they paint first; the system waits only for siblings that need paint
// themselves, not for their children (the map lives inside its host).
void CBitmapSlider::PaintSiblingsBeneath()
{
    const RECT mine = GetWindowRect();
    for (HWND below = ::GetWindow(Handle(), GW_HWNDNEXT); below; below = ::GetWindow(below, GW_HWNDNEXT)) {
        RECT theirs, overlap;
        ::GetWindowRect(below, &theirs);
        if (::IsWindowVisible(below) && IntersectRect(&overlap, &mine, &theirs))
            ::RedrawWindow(below, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

void CBitmapSlider::OnPaint()
{
    PaintSiblingsBeneath();
    ui::PaintDc paint(Handle());
    const RECT client = GetClientRect();
    // The buffer starts from the screen's current picture when a channel is set, else from the
    // background colour. It is declared after paint, so it is copied to the screen before painting
    // ends.
    CMemDC dc(paint, &client, !channel_.IsEmpty());
    channel_.Draw(dc, 0, 0);
    const SIZE thumb = thumb_.Size();
    ui::MemoryDc saved(dc);
    // Created once at the thumb's size and kept across paints.
    if (thumb_background_.IsEmpty())
        thumb_background_.CreateCompatibleBitmap(dc, thumb.cx, thumb.cy);
    {
        ui::SelectScope scope(saved, thumb_background_);
        // -1 marks that nothing was saved. Otherwise the pixels stored at the last thumb spot are
        // put back, then the pixels at the new spot are saved and the thumb is drawn over them.
        if (saved_at_.x != -1)
            BitBlt(dc, saved_at_.x, saved_at_.y, thumb.cx, thumb.cy, saved, 0, 0, SRCCOPY);
        const POINT at = ThumbTopLeft();
        BitBlt(saved, 0, 0, thumb.cx, thumb.cy, dc, at.x, at.y, SRCCOPY);
        saved_at_ = at;
        thumb_.Draw(dc, at.x, at.y);
    }
    if (has_focus_ && draw_focus_rect_)
        DrawFocusRect(dc, &client);
}

LRESULT CBitmapSlider::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // Nothing is erased, so the picture of the siblings beneath stays for the buffer to copy.
        SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT; // a static is otherwise transparent to the mouse
    case WM_LBUTTONDOWN:
        if (!IsWindowEnabled())
            return 0;
        // Capture keeps moves and the release arriving when the pointer leaves the control; focus
        // lets the keys reach it.
        SetCapture(Handle());
        SetFocus(Handle());
        Post(model_.OnMouseDown(AxisOf(lp)));
        Invalidate(false);
        return 0;
    case WM_MOUSEMOVE:
        // Moves count only during a drag started by a press; a notice means the position changed,
        // so the repaint goes with it.
        if (IsWindowEnabled() && model_.Dragging()) {
            const auto notice = model_.OnMouseMove(AxisOf(lp));
            if (notice) {
                Invalidate(false);
                Post(notice);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        // The release is passed to the model only while a drag is under way.
        if (!IsWindowEnabled() || !model_.Dragging())
            return 0;
        ReleaseCapture();
        Invalidate(false);
        Post(model_.OnMouseUp());
        return 0;
    case WM_KEYDOWN:
        if (IsWindowEnabled()) {
            const auto notice = model_.OnKey(KeyOf(wp));
            if (notice) {
                Invalidate(false);
                Post(notice);
            }
        }
        return 0;
    case WM_GETDLGCODE:
        // With Tab held, the dialog keeps its navigation; otherwise the control claims the arrow
        // keys so they arrive as WM_KEYDOWN.
        if (GetKeyState(VK_TAB) < 0)
            return Default();
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Focus changes repaint so the focus rectangle follows.
        has_focus_ = message == WM_SETFOCUS;
        Invalidate(false);
        return 0;
    case WM_DESTROY:
        channel_.Clear();
        thumb_.Clear();
        thumb_background_.DeleteObject();
        // Reset so a later paint does not restore pixels from the destroyed window; the message
        // still goes on to the base class.
        saved_at_ = POINT{-1, -1};
        break;
    default:
        break;
    }
    return ui::Static::WindowProc(message, wp, lp);
}

} // namespace quillon
