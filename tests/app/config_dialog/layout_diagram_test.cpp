// The Window page's diagrams in the frame the settings dialog gives them
// (client 800 x 450: frame 23,79 to 773,396, W 750, H 317), worked out by
// hand from the placement rules: every label and every divider line.
#include "app/dialogs/config/layout_diagram.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kestrin::Box;

// Every expected box below is worked out against this frame: Vertical lines run down to its bottom
// of 396, and Horizontal lines end at 771.
constexpr Box kFrame{23, 79, 773, 396};

// Each pane label is an 80 by 20 box with its top-left corner at x,y; for example, Label(305, 232)
// is 305,232 to 385,252.
Box Label(int x, int y)
{
    return Box{x, y, x + 80, y + 20};
}

// A divider one pixel wide that runs from top down to 396, the frame's bottom; a top of 89 lies
// ten below the frame's top of 79.
Box Vertical(int x, int top)
{
    return Box{x, top, x + 1, 396};
}

// A divider one pixel high that runs from left to 771.
Box Horizontal(int y, int left)
{
    return Box{left, y, 771, y + 1};
}

// The test compares boxes through this on all four edges, so a difference in any one edge fails
// the check.
bool operator==(const Box& a, const Box& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Builds labels row by row, left to right in each row; Grid(149, 311, 176, 112, 2, 2) gives
// 149,176, then 460,176, then 149,288, then 460,288.
std::vector<Box> Grid(int x0, int dx, int y0, int dy, int columns, int rows)
{
    std::vector<Box> labels;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            labels.push_back(Label(x0 + column * dx, y0 + row * dy));
    return labels;
}

struct DiagramCase
{
    int panes;
    std::vector<Box> labels, lines;
};

class PlaceLayout : public ::testing::TestWithParam<DiagramCase>
{
};

// Both counts are checked with ASSERT first, so the index loops never read past the shorter
// vector; each message names the pane or line and where it was placed.
TEST_P(PlaceLayout, PlacesEveryPaneAndLine)
{
    const DiagramCase& c = GetParam();
    const kestrin::LayoutDiagram diagram = kestrin::PlaceLayout(c.panes, kFrame);
    ASSERT_EQ(diagram.labels.size(), c.labels.size());
    for (std::size_t i = 0; i < c.labels.size(); ++i)
        EXPECT_TRUE(diagram.labels[i] == c.labels[i])
            << "pane " << i + 1 << " at " << diagram.labels[i].left << "," << diagram.labels[i].top;
    ASSERT_EQ(diagram.lines.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i)
        EXPECT_TRUE(diagram.lines[i] == c.lines[i])
            << "line " << i << ": " << diagram.lines[i].left << "," << diagram.lines[i].top << " to "
            << diagram.lines[i].right << "," << diagram.lines[i].bottom;
}

// 6 panes: gx 48, gy 64; pane 1 in the top-left 2 by 2 block.
const std::vector<Box> kSixLabels = {Label(180, 179), Label(537, 148), Label(537, 232),
                                     Label(71, 316),  Label(304, 316), Label(537, 316)};
// 8 panes: gx 2, gy 47; pane 1 in the top-left 3 by 3 block.
const std::vector<Box> kEightLabels = {Label(211, 192), Label(586, 131), Label(586, 198), Label(586, 265),
                                       Label(25, 332),  Label(212, 332), Label(399, 332), Label(586, 332)};

// Lines are expected in the order the layout produces them, outer dividers first; in the 6-pane
// case the inner vertical starts at 280, one below the horizontal at 279, and the inner horizontal
// starts at 514, one right of the vertical at 513.
INSTANTIATE_TEST_SUITE_P(
    SixLayouts, PlaceLayout,
    ::testing::Values(
        DiagramCase{1, {Label(305, 232)}, {}},
        DiagramCase{4, Grid(149, 311, 176, 112, 2, 2), {Vertical(397, 89), Horizontal(237, 23)}},
        DiagramCase{6,
                    kSixLabels,
                    {Vertical(513, 89), Horizontal(279, 23), Vertical(280, 280), Horizontal(195, 514)}},
        DiagramCase{8,
                    kEightLabels,
                    {Vertical(585, 89), Horizontal(303, 23), Vertical(398, 304), Vertical(211, 304),
                     Horizontal(236, 586), Horizontal(169, 586)}},
        DiagramCase{9,
                    Grid(71, 233, 148, 84, 3, 3),
                    {Vertical(513, 89), Horizontal(279, 23), Vertical(280, 89), Horizontal(195, 23)}},
        DiagramCase{16,
                    Grid(25, 187, 131, 67, 4, 4),
                    {Vertical(585, 89), Horizontal(303, 23), Vertical(398, 89), Vertical(211, 89),
                     Horizontal(236, 23), Horizontal(169, 23)}}));

// None of these counts is 1, 4, 6, 8, 9 or 16, and negative and zero counts are included; each
// must place no label and no line and be refused by IsLayoutPaneCount.
TEST(PlaceLayoutOther, APaneCountThatIsNoLayoutPlacesNothing)
{
    for (int panes : {0, 2, 5, 17, -4}) {
        const kestrin::LayoutDiagram diagram = kestrin::PlaceLayout(panes, kFrame);
        EXPECT_TRUE(diagram.labels.empty()) << panes;
        EXPECT_TRUE(diagram.lines.empty()) << panes;
        EXPECT_FALSE(kestrin::IsLayoutPaneCount(panes)) << panes;
    }
}

// Label(149, 176) ends at x 229, where the box starts; its top is 176 - 5 = 171, its right edge is
// 229 + 105 = 334, and its bottom is 171 + 300 = 471, which covers the open list.
TEST(PaneComboBox, StandsRightOfTheLabelFivePixelsHigherWithItsDropDown)
{
    const Box combo = kestrin::PaneComboBox(Label(149, 176));
    EXPECT_TRUE(combo == (Box{229, 171, 334, 471}));
}

} // namespace
