#include "mapcontrol/controls/mem_dc.h"

namespace quillon {

// Double-buffers drawing for one rectangle of a target context. Except on raster printers, drawing
// goes to a compatible bitmap that shares the target's mapping and is copied back by the
// destructor.
CMemDC::CMemDC(HDC target, const RECT* rect, bool copy_background)
    : target_(target), off_screen_(GetDeviceCaps(target, TECHNOLOGY) != DT_RASPRINTER)
{
    if (rect)
        rect_ = *rect;
    else
        GetClipBox(target, &rect_);
    const int width = rect_.right - rect_.left, height = rect_.bottom - rect_.top;
    if (off_screen_) {
        dc_ = CreateCompatibleDC(target);
        RECT device = rect_;
        // The logical rectangle is converted to device units to size the bitmap.
        LPtoDP(target, reinterpret_cast<POINT*>(&device), 2);
        bitmap_ = CreateCompatibleBitmap(target, device.right - device.left, device.bottom - device.top);
        old_bitmap_ = ::SelectObject(dc_, bitmap_);
        // The same mapping mode and extents as the target, with the window origin at the
        // rectangle's corner, put the rectangle's logical coordinates at the bitmap's top-left.
        SetMapMode(dc_, GetMapMode(target));
        SIZE extent;
        GetWindowExtEx(target, &extent);
        SetWindowExtEx(dc_, extent.cx, extent.cy, nullptr);
        GetViewportExtEx(target, &extent);
        SetViewportExtEx(dc_, extent.cx, extent.cy, nullptr);
        SetWindowOrgEx(dc_, rect_.left, rect_.top, nullptr);
    } else {
        dc_ = target;
    }
    if (copy_background)
        ::BitBlt(dc_, rect_.left, rect_.top, width, height, target, rect_.left, rect_.top, SRCCOPY);
    else
        FillSolidRect(rect_, GetBkColor(target));
}

CMemDC::~CMemDC()
{
    // Direct drawing needs no copy back.
    if (!off_screen_)
        return;
    ::BitBlt(target_, rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, dc_,
             rect_.left, rect_.top, SRCCOPY);
    ::SelectObject(dc_, old_bitmap_);
    // The old bitmap is selected back first, because a bitmap still selected into a context cannot
    // be deleted.
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

} // namespace quillon
