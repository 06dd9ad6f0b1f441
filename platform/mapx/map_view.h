// The view of the planar map: a centre and a zoom width in degrees shown
// across the window's width, with square pixels and y growing north.
#pragma once

#include "platform/mapx/map_model.h"

namespace mapx {

struct MapView
{
    MapPoint centre;
    double zoom = 1; // degrees across the window
    int width = 1;
    int height = 1;

    double DegreesPerPixel() const;
    void ToScreen(MapPoint map, float* sx, float* sy) const;
    MapPoint ToMap(float sx, float sy) const;
    // Moves the view by whole pixels (dy > 0: north).
    void Pan(float dx, float dy);
};

} // namespace mapx
