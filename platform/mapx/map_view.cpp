/*
 * Converts between map degrees and window pixels for MapView. A single scale, zoom divided by
 * width, serves both axes, and screen y is flipped so north is up.
 */
#include "platform/mapx/map_view.h"

namespace mapx {

double MapView::DegreesPerPixel() const
{
    return zoom / (width > 0 ? width : 1);
}

void MapView::ToScreen(MapPoint map, float* sx, float* sy) const
{
    const double scale = DegreesPerPixel();
    *sx = static_cast<float>((map.x - centre.x) / scale + width / 2.0);
    *sy = static_cast<float>(height / 2.0 - (map.y - centre.y) / scale);
}

MapPoint MapView::ToMap(float sx, float sy) const
{
    const double scale = DegreesPerPixel();
    // Inverse of ToScreen; e.g. zoom 10, width 100, height 50, centre (0,0): pixel (60,20) maps to
    // (1, 0.5).
    return {centre.x + (sx - width / 2.0) * scale, centre.y + (height / 2.0 - sy) * scale};
}

void MapView::Pan(float dx, float dy)
{
    const double scale = DegreesPerPixel();
    centre.x += dx * scale;
    centre.y += dy * scale;
}

} // namespace mapx
