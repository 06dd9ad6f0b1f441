// The car icon's heading table.
#include "app/dialogs/map_track/car_icon.h"
#include "app/dialogs/map_track/gps_track.h"
#include "fake_track_map.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

TEST(CarIconTest, HeadingTable)
{
    struct Case
    {
        double dlat, dlon;
        const char* name;
    } cases[] = {
        {0, -0.001, "normalcar_w"},
        {0, 0.001, "normalcar_e"},
        {0.001, 0.001, "normalcar_ne"},
        {-0.001, 0.0001, "normalcar_s"},
        {0.001, 0.0001, "normalcar_n"},
        {0.001, -0.0001, "normalcar_n"},
        {0.0002, 0.001, "normalcar_e"},
        {0.0002, -0.001, "normalcar_w"},
        {0.001, -0.001, "normalcar_nw"},
        {-0.001, -0.001, "normalcar_sw"},
        {-0.0002, -0.001, "normalcar_w"},
        {-0.0002, 0.001, "normalcar_e"},
        {-0.001, 0.001, "normalcar_se"},
        {0.002, 0.001, "normalcar_ne"},
        {0.0005, 0.001, "normalcar_ne"},
        {0.001, 0.0000005, nullptr},
        {0.00002, 0, nullptr},
        {0.00001, 0.00001, nullptr},
    };
    for (const Case& c : cases) {
        const char* name = CarHeadingName(0, 0, c.dlon, c.dlat);
        // The streamed latitude and longitude steps identify the failing case.
        EXPECT_STREQ(c.name, name) << c.dlat << " " << c.dlon;
    }
}

TEST(CarIconTest, ShortStepKeepsTheIconWithItsPrefix)
{
    FakeTrackWindow window;
    // FakeTrackWindow is both a TrackWindow and a TrackTimer, so the same object fills both
    // arguments.
    GpsTrack track(window, window);
    // With no step at all, the name has no heading part: "normalcar" plus the suffix.
    EXPECT_EQ("normalcar.BMP", track.ChooseCarIcon(0, 0, 0, 0, "", ".BMP"));
    // A step of 0.0001 east and 0.001 north is steep enough to read as north, and the empty prefix
    // leaves the name bare.
    EXPECT_EQ("normalcar_n.BMP", track.ChooseCarIcon(113.9, 22.5, 113.9001, 22.501, "", ".BMP"));
    // A step of 0.00002 degrees tells no heading: the icon stays as made.
    EXPECT_EQ("normalcar_n.BMP",
              track.ChooseCarIcon(113.9, 22.5, 113.90002, 22.5, "images\\common\\", ".gif"));
    // CarIcon reports the last chosen icon. The ignored step above left it unchanged.
    EXPECT_EQ("normalcar_n.BMP", track.CarIcon());
}

} // namespace
} // namespace kestrin
