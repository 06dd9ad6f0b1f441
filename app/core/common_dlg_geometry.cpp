/*
 * Both functions are pure arithmetic on values the skinned dialog passes in, with no shared state.
 * HitTestEdge maps a client point to a sizing zone, and PlaceCaptionButtons gives the left edges
 * of the caption buttons, packed from the right.
 */
#include "app/core/common_dlg_geometry.h"

namespace kestrin {
namespace {

bool Between(int v, int low, int high)
{
    return v >= low && v <= high;
}

} // namespace

EdgeZone HitTestEdge(Point p, const Box& r, int border, int corner)
{
    const Box inner{r.left + border, r.top + border, r.right - border, r.bottom - border};
    const bool top_band = Between(p.y, r.top, inner.top);
    // When corner is more than border, the lower corner zones reach corner pixels up. With bottom
    // 100, border 2 and corner 5, a left-band point with y from 95 to 100 is bottom_left, where
    // the border band alone gives only 98 to 100.
    const bool bottom_corner =
        border >= corner ? Between(p.y, inner.bottom, r.bottom) : Between(p.y, r.bottom - corner, r.bottom);
    if (Between(p.x, r.left, inner.left))
        return top_band ? EdgeZone::top_left : bottom_corner ? EdgeZone::bottom_left : EdgeZone::left;
    if (Between(p.x, inner.right, r.right))
        return top_band ? EdgeZone::top_right : bottom_corner ? EdgeZone::bottom_right : EdgeZone::right;
    // The bounds are strict because the inclusive side bands already took x equal to inner.left or
    // inner.right.
    if (p.x > inner.left && p.x < inner.right) {
        if (top_band)
            return EdgeZone::top;
        if (Between(p.y, inner.bottom, r.bottom))
            return EdgeZone::bottom;
    }
    return EdgeZone::none;
}

CaptionButtonPlaces PlaceCaptionButtons(int client_width, int border, bool caption, bool close_button,
                                        bool maximize_button, bool minimize_button)
{
    CaptionButtonPlaces places;
    // Without a caption or a close button, every place stays -1, so maximize and minimize are
    // hidden too.
    if (!caption || !close_button)
        return places;
    places.y = border;
    places.close_x = client_width - border - kCaptionButtonWidth;
    if (maximize_button)
        places.maximize_x = client_width - border - 2 * kCaptionButtonWidth;
    if (minimize_button)
        places.minimize_x = client_width - border - (maximize_button ? 3 : 2) * kCaptionButtonWidth;
    return places;
}

} // namespace kestrin
