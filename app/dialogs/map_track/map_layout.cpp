/*
 * Computes the window's four rectangles from its client size alone; e.g. 800 by 600 in English
 * gives the map {2, 29, 796, 535}, Clear path {690, 569, 90, 24} and the radios at x 10 and 120.
 */
#include "app/dialogs/map_track/map_layout.h"

namespace kestrin {

MapWindowLayout LayOutMapWindow(int cx, int cy, int radio_offset, bool english, int border, int caption)
{
    constexpr int kStrip = 34, kHeight = 24;
    const int y = cy - border - 29;
    const int radio_width = english ? 110 : 70;
    MapWindowLayout layout;
    layout.map = {border, caption, cx - 2 * border, cy - border - caption - kStrip};
    layout.clear_path = {cx - 110, y, 90, kHeight};
    layout.car_active = {10 + radio_offset, y, radio_width, kHeight};
    layout.map_active = {10 + radio_offset + radio_width, y, radio_width, kHeight};
    return layout;
}

} // namespace kestrin
