// Rectangle arithmetic of the renders: the overlay's cut at the monitor edges
// and the check of a caller's source rectangle against the picture.
#pragma once

#include <cstdint>

namespace media {

// Same field order as the platform's RECT.
struct PixelRect
{
    int32_t left, top, right, bottom;
};

inline int32_t Width(const PixelRect& r)
{
    return r.right - r.left;
}
inline int32_t Height(const PixelRect& r)
{
    return r.bottom - r.top;
}

// Cuts the destination (relative to the monitor) to 0..display size and the
// source by the same proportion; the source keeps a right edge of at least 30.
// False when nothing of the destination or source is left to show, so that
// the caller does not position an overlay with an empty or inverted area.
bool ClipOverlayToMonitor(PixelRect& dest, PixelRect& source, int32_t display_width, int32_t display_height);

// The part of a picture that a source rectangle names, cut to the picture; a
// null rectangle names the whole picture. False when nothing is left.
bool PictureSourceArea(const PixelRect* requested, int32_t width, int32_t height, PixelRect& area);

} // namespace media
