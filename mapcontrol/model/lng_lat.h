// A position of the map control's point lists, in decimal degrees.
#pragma once

namespace quillon {

struct LngLat
{
    double longitude = 0;
    double latitude = 0;
};

} // namespace quillon
