// The map window's layout, normal and maximised.
#include "app/dialogs/map_track/map_layout.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// The label names the rectangle in each failure message.
void ExpectRect(const MapRect& actual, int x, int y, int width, int height, const char* what)
{
    EXPECT_EQ(x, actual.x) << what;
    EXPECT_EQ(y, actual.y) << what;
    EXPECT_EQ(width, actual.width) << what;
    EXPECT_EQ(height, actual.height) << what;
}

// For a 400 by 300 window, the map keeps a 2-pixel side margin and starts 29 down, giving 396 wide
// and 235 high (300 - 65). The buttons sit at 269 (300 - 31), and clear path starts 110 from the
// right edge.
TEST(MapLayoutTest, NormalWindowInChinese)
{
    const MapWindowLayout layout = LayOutMapWindow(400, 300, 0, false);
    ExpectRect(layout.map, 2, 29, 396, 235, "map");
    ExpectRect(layout.clear_path, 290, 269, 90, 24, "clear path");
    ExpectRect(layout.car_active, 10, 269, 70, 24, "car active");
    ExpectRect(layout.map_active, 80, 269, 70, 24, "map active");
}

TEST(MapLayoutTest, MaximisedWindowInEnglishShiftsTheRadios)
{
    // The same margins give 1276 by 929 and a button row at 963. Here the radios start at 60
    // instead of 10 and are 110 wide instead of 70.
    const MapWindowLayout layout = LayOutMapWindow(1280, 994, 50, true);
    ExpectRect(layout.map, 2, 29, 1276, 929, "map");
    ExpectRect(layout.clear_path, 1170, 963, 90, 24, "clear path");
    ExpectRect(layout.car_active, 60, 963, 110, 24, "car active");
    ExpectRect(layout.map_active, 170, 963, 110, 24, "map active");
}

} // namespace
} // namespace kestrin
