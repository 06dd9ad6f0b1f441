// Where the main window puts its panels, from its client rectangle: the
// normal layout (title bar on top, file list left, grid, play bar and time
// line right) and the full-screen one (grid and play bar only).
#pragma once

namespace kestrin {

struct PanelRect
{
    int x, y, width, height;
};

struct MainLayoutSizes
{
    int title_height;
    int play_bar_height;
    int time_line_height;
};

struct MainLayout
{
    // Hidden in full screen: title bar, file list and time line.
    bool side_panels_shown;
    PanelRect title_bar, file_list, video_grid, play_bar, time_line;
    // Client coordinates of the two map windows' first place.
    PanelRect maps;
};

MainLayout ComputeMainLayout(int left, int top, int right, int bottom, bool full_screen,
                             const MainLayoutSizes& sizes);

// The window's size when it is maximised: the work area's right and bottom
// edges stand for the size the system offered.
void MaximisedSize(bool maximised, bool full_screen, int work_right, int work_bottom, int* cx, int* cy);

} // namespace kestrin
