/*
 * Clips an overlay's destination to the monitor and cuts the source by the same proportion, and
 * cuts a caller's source rectangle to the picture.
 */
#include "engine/media/render_geometry.h"

#include <algorithm>

namespace media {

bool ClipOverlayToMonitor(PixelRect& dest, PixelRect& source, int32_t display_width, int32_t display_height)
{
    const int32_t dest_width = Width(dest);
    const int32_t dest_height = Height(dest);
    if (dest_width <= 0 || dest_height <= 0)
        return false;
    const int32_t source_width = Width(source);
    const int32_t source_height = Height(source);
    constexpr int32_t kMinimumSourceRight = 30;

    if (dest.left < 0) {
        // The cut is scaled by source over destination width: with dest.left at -100, a
        // destination 800 wide and a source 400 wide, source.left becomes 100 × 400 / 800 = 50.
        source.left = -dest.left * source_width / dest_width;
        dest.left = 0;
    }
    if (dest.top < 0) {
        source.top = -dest.top * source_height / dest_height;
        dest.top = 0;
    }
    if (dest.right > display_width) {
        source.right -= (dest.right - display_width) * source_width / dest_width;
        // After the cut the source's right edge is held at 30 or more.
        source.right = std::max(source.right, kMinimumSourceRight);
        dest.right = display_width;
    }
    if (dest.bottom > display_height) {
        source.bottom -= (dest.bottom - display_height) * source_height / dest_height;
        dest.bottom = display_height;
    }
    // The cuts can leave either rectangle empty or inverted, so all four sizes are checked.
    return Width(dest) > 0 && Height(dest) > 0 && Width(source) > 0 && Height(source) > 0;
}

bool PictureSourceArea(const PixelRect* requested, int32_t width, int32_t height, PixelRect& area)
{
    area = {0, 0, width, height};
    if (requested) {
        // Each edge is clamped on its own, so a request with right below left stays inverted and
        // fails the width check.
        area.left = std::clamp(requested->left, 0, width);
        area.top = std::clamp(requested->top, 0, height);
        area.right = std::clamp(requested->right, 0, width);
        area.bottom = std::clamp(requested->bottom, 0, height);
    }
    return Width(area) > 0 && Height(area) > 0;
}

} // namespace media
