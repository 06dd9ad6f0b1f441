/*
 * Draws a bitmap into a DC by selecting it into a memory DC compatible with the target and copying
 * from the bitmap's top-left corner. It can copy a given size, copy the bitmap's own size, or
 * stretch the whole bitmap over a rectangle.
 */
#include "app/controls/bitmap_paint.h"

namespace kestrin {

void BlitBitmap(HDC dc, const ui::Bitmap& bitmap, int x, int y, int width, int height)
{
    if (bitmap.IsEmpty())
        return;
    ui::MemoryDc source(dc);
    // The selection holds until the function returns, so the bitmap stays in the source DC for the
    // copy.
    ui::SelectScope select(source, bitmap.Handle());
    ::BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
}

void BlitBitmap(HDC dc, const ui::Bitmap& bitmap, int x, int y)
{
    const SIZE size = bitmap.GetSize();
    BlitBitmap(dc, bitmap, x, y, size.cx, size.cy);
}

void StretchBitmap(HDC dc, const ui::Bitmap& bitmap, int left, int top, int right, int bottom)
{
    if (bitmap.IsEmpty())
        return;
    // The source size is read so that the whole bitmap maps onto right - left by bottom - top
    // pixels.
    const SIZE size = bitmap.GetSize();
    ui::MemoryDc source(dc);
    ui::SelectScope select(source, bitmap.Handle());
    ::StretchBlt(dc, left, top, right - left, bottom - top, source, 0, 0, size.cx, size.cy, SRCCOPY);
}

} // namespace kestrin
