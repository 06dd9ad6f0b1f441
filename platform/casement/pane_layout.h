// Where the 16 panes of the video window lie for each pane count: a square
// grid of cells in which a pane covers one cell, or a square block of cells
// for the big first pane of the 6- and 8-pane layouts.
#pragma once

#include <array>

namespace casement {

constexpr int kPaneCount = 16;

struct PaneRect
{
    int left, top, right, bottom;
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const PaneRect& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

// A pane is a title strip with its four buttons over its video area.
constexpr int kStripHeight = 20;

// The strip's buttons in pane-button order (sound, snapshot, zoom, close),
// from the strip's right end.
PaneRect StripButtonRect(int index, int strip_width);

// 1, 4, 6, 8, 9 and 16 panes.
bool IsLayoutCount(int count);

// The panes' rectangles in a width x height area; panes that the layout
// does not show get empty ones. With single set, the selected pane alone
// covers the area.
std::array<PaneRect, kPaneCount> LayoutPanes(int count, bool single, int selected, int width, int height);

} // namespace casement
