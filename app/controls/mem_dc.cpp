/*
 * Sets up a memory DC with a bitmap the size of the paint rectangle. The destructor copies the
 * result back to the target at the same place.
 */
#include "app/controls/mem_dc.h"

namespace kestrin {

CMemDC::CMemDC(HDC target, const RECT& rect) : target_(target), rect_(rect)
{
    dc_ = CreateCompatibleDC(target);
    bitmap_.CreateCompatibleBitmap(target, rect.right - rect.left, rect.bottom - rect.top);
    previous_ = SelectObject(bitmap_);
    // Shifting the origin lets callers draw in target coordinates: the point (rect.left, rect.top)
    // lands on the bitmap's pixel (0, 0).
    SetWindowOrgEx(dc_, rect.left, rect.top, nullptr);
}

CMemDC::~CMemDC()
{
    ::BitBlt(target_, rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, dc_, rect_.left,
             rect_.top, SRCCOPY);
    // The previous object is put back before DeleteDC, so the bitmap is no longer selected into a
    // DC when its member goes after this body.
    SelectObject(previous_);
    DeleteDC(dc_);
}

} // namespace kestrin
