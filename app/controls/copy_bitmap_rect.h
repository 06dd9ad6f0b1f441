// Cuts one cell out of a bitmap strip into a bitmap of its own.
#pragma once

#include "platform/ui/gdi.h"

namespace kestrin {

// The destination gets a new screen-compatible bitmap of (right - left) by
// (bottom - top) pixels from the source at (left, top). FALSE, with the
// destination left alone, when the source is empty or no screen DC can be had.
BOOL CopyBitmapRect(ui::Bitmap& destination, const ui::Bitmap& source, int left, int top, int right, int bottom);

} // namespace kestrin
