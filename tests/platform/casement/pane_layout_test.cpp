/*
 * Tests the pane layout code against rectangles worked out by hand. LayoutPanes takes a pane
 * count, a single-pane flag, the pane index to show in single-pane mode, and the area's width and
 * height, and returns kPaneCount rectangles given as left, top, right, bottom. Panes that are not
 * shown come back Empty. IsLayoutCount accepts only 1, 4, 6, 8, 9 and 16, and every other count
 * lays out nothing. StripButtonRect places the buttons of a strip from its right end.
 */
#include "platform/casement/pane_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace casement {
namespace {

// Pane rectangles of a 480 x 360 area, written out per layout: cells are
// width / grid wide, a big pane spans a block of them.
struct LayoutCase
{
    // Pane count handed to LayoutPanes.
    int count;
    // Expected rectangles of the first panes in order; every pane past this list must be Empty.
    std::vector<PaneRect> shown;
};

// For 8 panes the grid is 4 wide, so a cell is 480 / 4 = 120 by 360 / 4 = 90, and the big pane
// covers 3 x 3 cells, giving 360 x 270.
const LayoutCase kCases[] = {
    {1, {{0, 0, 480, 360}}},
    {4, {{0, 0, 240, 180}, {240, 0, 480, 180}, {0, 180, 240, 360}, {240, 180, 480, 360}}},
    {6,
     {{0, 0, 320, 240},
      {320, 0, 480, 120},
      {320, 120, 480, 240},
      {0, 240, 160, 360},
      {160, 240, 320, 360},
      {320, 240, 480, 360}}},
    {8,
     {{0, 0, 360, 270},
      {360, 0, 480, 90},
      {360, 90, 480, 180},
      {360, 180, 480, 270},
      {0, 270, 120, 360},
      {120, 270, 240, 360},
      {240, 270, 360, 360},
      {360, 270, 480, 360}}},
    {9,
     {{0, 0, 160, 120},
      {160, 0, 320, 120},
      {320, 0, 480, 120},
      {0, 120, 160, 240},
      {160, 120, 320, 240},
      {320, 120, 480, 240},
      {0, 240, 160, 360},
      {160, 240, 320, 360},
      {320, 240, 480, 360}}},
};

TEST(PaneLayout, EachCountPlacesItsPanesAndHidesTheRest)
{
    for (const LayoutCase& c : kCases) {
        // Single-pane mode is off here, so the pane index 0 has no effect.
        const auto rects = LayoutPanes(c.count, false, 0, 480, 360);
        for (int pane = 0; pane < kPaneCount; ++pane) {
            if (pane < static_cast<int>(c.shown.size()))
                EXPECT_EQ(rects[pane], c.shown[pane]) << c.count << " panes, pane " << pane;
            else
                EXPECT_TRUE(rects[pane].Empty()) << c.count << " panes, pane " << pane;
        }
    }
}

TEST(PaneLayout, SixteenPanesTileTheAreaWithoutGapsOrOverlaps)
{
    // 481 x 361 does not divide by 4: the cells still meet exactly.
    const auto rects = LayoutPanes(16, false, 0, 481, 361);
    // If the summed pane areas equal 481 * 361 and neighbouring edges match, the cells neither
    // overlap nor leave gaps.
    long area = 0;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        const PaneRect& r = rects[pane];
        area += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
        // Panes are numbered row by row, so pane % 4 == 3 is the last column, which has no right
        // neighbour.
        if (pane % 4 != 3)
            EXPECT_EQ(r.right, rects[pane + 1].left) << pane;
        // Panes 12 to 15 form the bottom row; every other pane must end where the pane four places
        // later begins.
        if (pane < 12)
            EXPECT_EQ(r.bottom, rects[pane + 4].top) << pane;
    }
    EXPECT_EQ(area, 481L * 361L);
    EXPECT_EQ(rects[15].right, 481);
    EXPECT_EQ(rects[15].bottom, 361);
}

TEST(PaneLayout, SinglePaneCoversTheAreaWhateverTheCount)
{
    // Pane 7 lies beyond the four panes of this count, but single-pane mode still gives it the
    // whole area.
    const auto rects = LayoutPanes(4, true, 7, 300, 200);
    for (int pane = 0; pane < kPaneCount; ++pane)
        EXPECT_EQ(rects[pane].Empty(), pane != 7) << pane;
    EXPECT_EQ(rects[7], (PaneRect{0, 0, 300, 200}));
}

TEST(PaneLayout, OtherCountsShowNothing)
{
    // The list covers zero, negative numbers, gaps between the accepted counts, and 17, which is
    // one past 16.
    for (int count : {0, 2, 3, 5, 7, 10, 12, 15, 17, -1}) {
        EXPECT_FALSE(IsLayoutCount(count)) << count;
        for (const PaneRect& r : LayoutPanes(count, false, 0, 300, 200))
            EXPECT_TRUE(r.Empty()) << count;
    }
    for (int count : {1, 4, 6, 8, 9, 16})
        EXPECT_TRUE(IsLayoutCount(count)) << count;
}

TEST(PaneLayout, StripButtonsSitSideBySideAtTheRightEnd)
{
    // With a right end of 262, each button is 18 x 16 on a 20 px stride: the last one stops 2 px
    // short at 260, and the first starts at 262 - 2 - 4 * 20 = 182.
    const PaneRect expected[4] = {{182, 2, 200, 18}, {202, 2, 220, 18}, {222, 2, 240, 18}, {242, 2, 260, 18}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(StripButtonRect(i, 262), expected[i]) << i;
}

} // namespace
} // namespace casement
