// One GPS point of the map window's track list; also the heap block that
// WM_MAP_ADD_POINT carries.
#pragma once

namespace kestrin {

struct GPSPAIR
{
    double first;     // carries nothing
    double latitude;  // degrees, north positive
    double longitude; // degrees, east positive
};

} // namespace kestrin
