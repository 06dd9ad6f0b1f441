// Putting a skin bitmap into a DC, copied or stretched (SRCCOPY); an empty
// bitmap draws nothing.
#pragma once

#include "platform/ui/gdi.h"

namespace kestrin {

// The bitmap's top-left width x height pixels to (x, y).
void BlitBitmap(HDC dc, const ui::Bitmap& bitmap, int x, int y, int width, int height);
// The bitmap at (x, y) in its own size.
void BlitBitmap(HDC dc, const ui::Bitmap& bitmap, int x, int y);
// The whole bitmap stretched over the rectangle.
void StretchBitmap(HDC dc, const ui::Bitmap& bitmap, int left, int top, int right, int bottom);

} // namespace kestrin
