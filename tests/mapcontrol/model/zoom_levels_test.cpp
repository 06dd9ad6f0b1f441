// The map page's zoom scale: the buttons and the wheel stop at the ends, and
// the first positive view sets the initial zoom.
#include "mapcontrol/model/zoom_levels.h"

#include <gtest/gtest.h>

namespace {

using quillon::WheelAction;
using quillon::ZoomLevels;

TEST(ZoomLevels, EachLevelHalvesTheWidthAndTheSliderShowsTheRest)
{
    EXPECT_EQ(quillon::ZoomWidthForLevel(2048, 0), 2048);
    EXPECT_EQ(quillon::ZoomWidthForLevel(2048, 1), 1024);
    EXPECT_EQ(quillon::ZoomWidthForLevel(2048, 10), 2);
    EXPECT_EQ(quillon::SliderPositionForLevel(0), 10);
    EXPECT_EQ(quillon::SliderPositionForLevel(10), 0);
}

// A new scale starts at level 0, so stepping out fails and a wheel turn out (-120) is suppressed
// without moving; a zero delta does nothing, and at level 10 the ends swap roles.
TEST(ZoomLevels, ButtonsAndWheelStopAtTheEnds)
{
    ZoomLevels zoom;
    EXPECT_FALSE(zoom.StepOut());
    EXPECT_EQ(zoom.OnWheel(-120), WheelAction::kSuppress);
    EXPECT_EQ(zoom.level, 0);
    EXPECT_EQ(zoom.OnWheel(0), WheelAction::kNothing);
    EXPECT_EQ(zoom.OnWheel(120), WheelAction::kZoomedIn);
    EXPECT_EQ(zoom.level, 1);
    zoom.level = 10;
    EXPECT_FALSE(zoom.StepIn());
    EXPECT_EQ(zoom.OnWheel(120), WheelAction::kSuppress);
    EXPECT_EQ(zoom.level, 10);
    EXPECT_EQ(zoom.OnWheel(-120), WheelAction::kZoomedOut);
    EXPECT_EQ(zoom.level, 9);
}

// Views of zero or less are ignored; the first positive view is kept as initial_zoom and no later
// view replaces it, and TakeView answers true when the level differs from the one already applied,
// then records it in applied.
TEST(ZoomLevels, TheFirstPositiveViewSetsTheInitialZoomOnce)
{
    ZoomLevels zoom;
    EXPECT_FALSE(zoom.TakeView(0));
    EXPECT_FALSE(zoom.TakeView(-5));
    EXPECT_EQ(zoom.initial_zoom, 0);
    EXPECT_FALSE(zoom.TakeView(300)); // level 0 is already applied
    EXPECT_EQ(zoom.initial_zoom, 300);
    zoom.level = 3;
    EXPECT_TRUE(zoom.TakeView(37.5));
    EXPECT_EQ(zoom.initial_zoom, 300);
    EXPECT_EQ(zoom.applied, 3);
    EXPECT_FALSE(zoom.TakeView(37.5));
}

} // namespace

namespace {

// Each pair is a host level and where it lands on the scale: above 10 goes to 10, below 0 goes to
// 0, and levels in range stay.
TEST(ZoomLevels, AHostLevelOffTheScaleIsBroughtToItsNearestEnd)
{
    const int cases[][2] = {{15, 10}, {10, 10}, {11, 10}, {5, 5}, {0, 0}, {-1, 0}, {-3, 0}, {-32768, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(quillon::ZoomLevelOnScale(c[0]), c[1]) << c[0];
}

} // namespace
