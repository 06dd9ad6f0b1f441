// The base dialog's frame zones and caption-button places, as tables.
#include "app/core/common_dlg_geometry.h"

#include <gtest/gtest.h>

namespace {

using kestrin::EdgeZone;

struct ZoneCase
{
    int x, y;
    int border, corner;
    EdgeZone expected;
};

// A 400 x 300 client area.
const ZoneCase kZones[] = {
    {398, 297, 2, 5, EdgeZone::bottom_right}, // 1 px inside the right edge, 3 px above the bottom
    {399, 297, 2, 2, EdgeZone::right},        // border >= corner: the corner is only the border high
    {399, 296, 5, 2, EdgeZone::bottom_right},
    {0, 0, 2, 5, EdgeZone::top_left},
    {2, 2, 2, 5, EdgeZone::top_left}, // bounds are inclusive
    {1, 3, 2, 5, EdgeZone::left},
    {1, 295, 2, 5, EdgeZone::bottom_left},
    {1, 294, 2, 5, EdgeZone::left},
    {400, 0, 2, 5, EdgeZone::top_right},
    {398, 150, 2, 5, EdgeZone::right},
    {200, 1, 2, 5, EdgeZone::top},
    {3, 2, 2, 5, EdgeZone::top},
    {200, 298, 2, 5, EdgeZone::bottom},
    {200, 296, 2, 5, EdgeZone::none}, // the lower corner height applies to the side bands only
    {200, 150, 2, 5, EdgeZone::none},
    {3, 150, 2, 5, EdgeZone::none},
    {401, 150, 2, 5, EdgeZone::none},
};

TEST(CommonDlgGeometry, HitTestEdge)
{
    const kestrin::Box client{0, 0, 400, 300};
    for (const ZoneCase& c : kZones) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") border " << c.border << " corner "
                                        << c.corner);
        EXPECT_EQ(kestrin::HitTestEdge({c.x, c.y}, client, c.border, c.corner), c.expected);
    }
}

struct PlaceCase
{
    bool caption, close, maximize, minimize;
    int close_x, maximize_x, minimize_x;
};

TEST(CommonDlgGeometry, CaptionButtonsFromTheRight)
{
    const PlaceCase kPlaces[] = {
        {true, true, false, false, 368, -1, -1},  // the defaults: 32 px from the right edge
        {true, true, true, false, 368, 338, -1},  // maximize only: 62 px
        {true, true, false, true, 368, -1, 338},  // minimize takes the empty place
        {true, true, true, true, 368, 338, 308},
        {false, true, true, true, -1, -1, -1},
        {true, false, true, true, -1, -1, -1},
    };
    for (const PlaceCase& c : kPlaces) {
        const kestrin::CaptionButtonPlaces places =
            kestrin::PlaceCaptionButtons(400, 2, c.caption, c.close, c.maximize, c.minimize);
        EXPECT_EQ(places.close_x, c.close_x);
        EXPECT_EQ(places.maximize_x, c.maximize_x);
        EXPECT_EQ(places.minimize_x, c.minimize_x);
    }
    EXPECT_EQ(kestrin::PlaceCaptionButtons(400, 2, true, true, false, false).y, 2);
}

} // namespace
