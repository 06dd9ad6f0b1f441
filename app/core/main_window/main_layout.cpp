/*
 * Splits the client rectangle into panel rectangles: full screen stacks the grid over the play
 * bar; the normal layout adds a title band, the left third for the list and maps, and grid, play
 * bar and time line stacked on the right.
 */
#include "app/core/main_window/main_layout.h"

namespace kestrin {

MainLayout ComputeMainLayout(int left, int top, int right, int bottom, bool full_screen,
                             const MainLayoutSizes& sizes)
{
    const int w = right - left;
    const int h1 = sizes.title_height, p = sizes.play_bar_height, tl = sizes.time_line_height;
    MainLayout layout{};
    if (full_screen) {
        layout.side_panels_shown = false;
        layout.video_grid = {left, top, w, bottom - top - p - 1};
        layout.play_bar = {left, bottom - p, w, p};
        return layout;
    }
    layout.side_panels_shown = true;
    layout.title_bar = {1, 1, w - 2, h1};
    layout.file_list = {1, h1 + top + 2, w / 3 - 1, bottom - h1 - top - 2};
    const int map_right = (w - 2) / 3, map_bottom = bottom - h1 - top - 1;
    layout.maps = {0, h1 + top + 1, map_right, map_bottom - (h1 + top + 1)};
    layout.video_grid = {w / 3 + 1, h1 + top + 1, w * 2 / 3, bottom - tl - h1 - top - p - 3};
    layout.play_bar = {w / 3 + 1, bottom - tl - p - 1, w * 2 / 3 - 1, p};
    layout.time_line = {w / 3 + 1, bottom - tl, w * 2 / 3 - 1, tl};
    return layout;
}

void MaximisedSize(bool maximised, bool full_screen, int work_right, int work_bottom, int* cx, int* cy)
{
    if (!maximised || full_screen)
        return;
    *cx = work_right;
    *cy = work_bottom;
}

} // namespace kestrin
