// Where the map window puts its active map, its Clear-path button and its
// two radio buttons: the map between the caption and a 34-pixel strip at
// the bottom that holds the button and the radios.
#pragma once

namespace kestrin {

struct MapRect
{
    int x, y, width, height;
};

struct MapWindowLayout
{
    MapRect map, clear_path, car_active, map_active;
};

// cx, cy: the client size (the work area's right and bottom when
// maximised); radio_offset: the work area's left edge when maximised.
MapWindowLayout LayOutMapWindow(int cx, int cy, int radio_offset, bool english, int border = 2,
                                int caption = 29);

} // namespace kestrin
