/*
 * Checks ComputeMainLayout's panel rectangles for several window sizes, with one-pixel gaps
 * between neighbours, the full-screen case that hides the side panels, and MaximisedSize's choice
 * between work area and whole screen.
 */
#include "app/core/main_window/main_layout.h"

#include <gtest/gtest.h>

namespace {

using kestrin::ComputeMainLayout;
using kestrin::MainLayout;
using kestrin::PanelRect;

// Heights of the title bar, play bar and time line, as the expected rectangles show: 41, 35 and
// 60.
const kestrin::MainLayoutSizes kSizes = {41, 35, 60};

void ExpectRect(const PanelRect& r, int x, int y, int w, int h, const char* what)
{
    EXPECT_EQ(r.x, x) << what;
    EXPECT_EQ(r.y, y) << what;
    EXPECT_EQ(r.width, w) << what;
    EXPECT_EQ(r.height, h) << what;
}

TEST(MainLayout, TheNormalLayoutOf1024By768)
{
    const MainLayout l = ComputeMainLayout(0, 0, 1024, 768, false, kSizes);
    EXPECT_TRUE(l.side_panels_shown);
    ExpectRect(l.title_bar, 1, 1, 1022, 41, "title bar");
    ExpectRect(l.file_list, 1, 43, 340, 725, "file list");
    ExpectRect(l.video_grid, 342, 42, 682, 629, "video grid");
    ExpectRect(l.play_bar, 342, 672, 681, 35, "play bar");
    ExpectRect(l.time_line, 342, 708, 681, 60, "time line");
    // Left 0, top 42, right 340, bottom 726.
    ExpectRect(l.maps, 0, 42, 340, 684, "maps");
}

TEST(MainLayout, PanelsOfTheRightColumnMeetWithoutOverlap)
{
    for (int w : {800, 1024, 1023, 1280, 1366}) {
        for (int h : {600, 768, 1024}) {
            const MainLayout l = ComputeMainLayout(0, 0, w, h, false, kSizes);
            EXPECT_EQ(l.video_grid.x, l.file_list.x + l.file_list.width + 1) << w << "x" << h;
            EXPECT_EQ(l.video_grid.y + l.video_grid.height + 1, l.play_bar.y) << w << "x" << h;
            EXPECT_EQ(l.play_bar.y + l.play_bar.height + 1, l.time_line.y) << w << "x" << h;
            EXPECT_EQ(l.time_line.y + l.time_line.height, h) << w << "x" << h;
        }
    }
}

TEST(MainLayout, FullScreenGivesTheGridAllButThePlayBar)
{
    const MainLayout l = ComputeMainLayout(0, 0, 1280, 1024, true, kSizes);
    EXPECT_FALSE(l.side_panels_shown);
    // Only the play bar and one gap remain below the grid: 1024 - 35 - 1 = 988.
    ExpectRect(l.video_grid, 0, 0, 1280, 988, "video grid");
    ExpectRect(l.play_bar, 0, 989, 1280, 35, "play bar");
}

TEST(MainLayout, MaximisedTakesTheWorkAreaButNotInFullScreen)
{
    struct Case
    {
        bool maximised, full_screen;
        int cx, cy;
    } cases[] = {{true, false, 1280, 994}, {true, true, 1280, 1024}, {false, false, 1280, 1024}};
    for (const Case& c : cases) {
        int cx = 1280, cy = 1024;
        kestrin::MaximisedSize(c.maximised, c.full_screen, 1280, 994, &cx, &cy);
        EXPECT_EQ(cx, c.cx);
        EXPECT_EQ(cy, c.cy) << c.maximised << c.full_screen;
    }
}

} // namespace
