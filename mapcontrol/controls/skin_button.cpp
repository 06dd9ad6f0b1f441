/*
 * Owner-draws a button from bitmaps chosen by state: a forced state first, then disabled, pressed,
 * hovered or normal. It can add a raised or sunken edge, a focus rectangle and centred text. While
 * a press holds the capture, the pushed state follows whether the cursor is over the button. When
 * the mask loads, SetSkin shapes and sizes the window and DrawBitmap shows pictures only where the
 * mask is black. A critical section guards the bitmaps between SetSkin and DrawItem.
 */
#include "mapcontrol/controls/skin_button.h"

#include <vector>

namespace quillon {
namespace {

// The mask picture of a shaped button; this module carries none.
constexpr UINT kMaskBitmap = 50611;

// Every run of pixels that are not pure white, row by row.
HRGN RegionFromMask(HBITMAP mask, SIZE size)
{
    // Starts empty and each run is ORed in: a 10-pixel row white only at x 3 and 4 adds [0,3) and
    // [5,10).
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ui::ClientDc screen(nullptr);
    ui::MemoryDc dc(screen);
    ui::SelectScope scope(dc, mask);
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx;) {
            if (GetPixel(dc, x, y) == RGB(255, 255, 255)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < size.cx && GetPixel(dc, x, y) != RGB(255, 255, 255))
                ++x;
            HRGN run = CreateRectRgn(start, y, x, y + 1);
            CombineRgn(region, region, run, RGN_OR);
            DeleteObject(run);
        }
    }
    return region;
}

} // namespace

void CxSkinButton::PreSubclassWindow()
{
    // Replacing the button type with owner draw makes DrawItem paint every state.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void CxSkinButton::SetSkin(UINT normal, UINT down, UINT over, UINT disabled)
{
    ui::CriticalSectionLock lock(skin_lock_);
    normal_.LoadBitmap(normal);
    down_.LoadBitmap(down);
    over_.LoadBitmap(over);
    // A zero disabled id reuses the normal picture.
    disabled_.LoadBitmap(disabled ? disabled : normal);
    // Skins are then drawn unscaled, with no edge and no focus rectangle, whatever was set before.
    draw_mode_ = kCopy;
    border_ = false;
    focus_margin_ = 0;
    // Without the mask, the window keeps its shape and size.
    if (!mask_.LoadBitmap(kMaskBitmap))
        return;
    const SIZE size = mask_.GetSize();
    // The system owns the region after SetWindowRgn; the window then takes the mask's size.
    SetWindowRgn(Handle(), RegionFromMask(mask_, size), TRUE);
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
}

void CxSkinButton::DrawBitmap(HDC dc, const ui::Bitmap& bitmap, const RECT& rect) const
{
    const SIZE size = bitmap.GetSize();
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    ui::MemoryDc source(dc);
    ui::SelectScope scope(source, bitmap);
    auto blit = [&](DWORD rop) {
        switch (draw_mode_) {
        case kStretch:
            StretchBlt(dc, rect.left, rect.top, width, height, source, 0, 0, size.cx, size.cy, rop);
            break;
        case kTile:
            // The size checks stop an empty bitmap from looping forever.
            for (int y = rect.top; size.cy > 0 && y < rect.bottom; y += size.cy)
                for (int x = rect.left; size.cx > 0 && x < rect.right; x += size.cx)
                    BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, rop);
            break;
        case kCopy:
            BitBlt(dc, rect.left, rect.top, width, height, source, 0, 0, rop);
            break;
        }
    };
    // Without a mask, the picture is copied as it is.
    if (mask_.IsEmpty()) {
        blit(SRCCOPY);
        return;
    }
    // Background XOR picture, AND mask, XOR picture again: where the mask is white the background
    // comes back unchanged, and where it is black only the picture remains.
    blit(SRCINVERT);
    {
        ui::MemoryDc mask_dc(dc);
        ui::SelectScope mask_scope(mask_dc, mask_);
        BitBlt(dc, rect.left, rect.top, width, height, mask_dc, 0, 0, SRCAND);
    }
    blit(SRCINVERT);
}

bool CxSkinButton::CursorOver() const
{
    POINT cursor;
    GetCursorPos(&cursor);
    RECT window = GetWindowRect();
    return PtInRect(&window, cursor) != FALSE;
}

bool CxSkinButton::DrawItem(DRAWITEMSTRUCT* item)
{
    // While a press holds the capture, the pushed state is flipped to match whether the cursor is
    // over the window.
    if (button_down_ && ::GetCapture() == Handle()) {
        const bool pushed = (GetState() & BST_PUSHED) != 0;
        if (pushed != CursorOver())
            SetState(!pushed);
        return true;
    }
    ui::CriticalSectionLock lock(skin_lock_);
    ui::Dc dc(item->hDC);
    const RECT rect = item->rcItem;
    dc.SetBkMode(TRANSPARENT);
    ui::SelectScope font(dc, GetStockObject(DEFAULT_GUI_FONT));
    auto picture = [&](const ui::Bitmap& bitmap) {
        if (bitmap.IsEmpty())
            dc.FillSolidRect(rect, GetSysColor(COLOR_BTNFACE));
        else
            DrawBitmap(dc, bitmap, rect);
    };
    RECT edge = rect;
    if (forced_ != kNotForced) {
        // A forced state overrides the item state; kForcedDisabled, and any other forced value,
        // takes the disabled picture.
        picture(forced_ == kForcedDown ? down_ : forced_ == kForcedOver ? over_ : disabled_);
    } else if (item->itemState & ODS_DISABLED) {
        picture(disabled_);
        if (border_)
            DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    } else if (item->itemState & ODS_SELECTED) {
        picture(down_);
        if (border_)
            DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    } else {
        // The over picture is used only while hovered and loaded; otherwise the normal one.
        picture(hover_ && !over_.IsEmpty() ? over_ : normal_);
        if (border_)
            DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
        // A focus margin of 0, which SetSkin sets, draws no focus rectangle.
        if ((item->itemState & ODS_FOCUS) && focus_margin_ > 0) {
            RECT focus = rect;
            InflateRect(&focus, -focus_margin_, -focus_margin_);
            DrawFocusRect(dc, &focus);
        }
    }
    // Centred by the average character width, clipped to the item.
    const std::wstring text = GetWindowText().c_str();
    const TEXTMETRICW metrics = dc.GetTextMetrics();
    // For example, a 100-pixel-wide item with 5 characters averaging 7 pixels puts the text at
    // left + 32.
    const int x =
        rect.left + (rect.right - rect.left - static_cast<int>(text.size()) * metrics.tmAveCharWidth) / 2;
    const int y = rect.top + (rect.bottom - rect.top - metrics.tmHeight) / 2;
    dc.SetTextColor(text_colour_);
    dc.ExtTextOut(x, y, ETO_CLIPPED, &rect, text.c_str(), static_cast<int>(text.size()));
    return true;
}

void CxSkinButton::OnMouseMove()
{
    if (button_down_ && ::GetCapture() == Handle()) {
        const bool pushed = (GetState() & BST_PUSHED) != 0;
        // Dragged off the button the press shows released; dragged back it shows pushed.
        if (pushed != CursorOver()) {
            SetState(!pushed);
            Invalidate(false);
        }
        return;
    }
    // Leave tracking is requested once per entry; WM_MOUSELEAVE clears hover_ and repaints.
    if (hover_)
        return;
    hover_ = true;
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
    TrackMouseEvent(&track);
    Invalidate(false);
}

LRESULT CxSkinButton::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDBLCLK:
        // A double click is handled as another press.
        return WindowProc(WM_LBUTTONDOWN, wp, lp);
    case WM_LBUTTONDOWN: {
        // Leave tracking stops while the button is pressed; the press is recorded before the
        // button's own handling runs.
        TRACKMOUSEEVENT cancel{sizeof cancel, TME_LEAVE | TME_CANCEL, Handle(), 0};
        TrackMouseEvent(&cancel);
        button_down_ = true;
        break;
    }
    case WM_LBUTTONUP:
        button_down_ = false;
        break;
    case WM_MOUSEMOVE:
        OnMouseMove();
        break;
    case WM_MOUSELEAVE:
        hover_ = false;
        Invalidate(false);
        return 0;
    case WM_KILLFOCUS:
        // Losing focus ends a press and gives up the capture.
        if (::GetCapture() == Handle())
            ReleaseCapture();
        button_down_ = false;
        break;
    case WM_SETCURSOR:
        // A custom cursor, when set, replaces the default; TRUE keeps the system from resetting
        // it.
        if (cursor_) {
            ::SetCursor(cursor_);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return ui::Button::WindowProc(message, wp, lp);
}

} // namespace quillon
