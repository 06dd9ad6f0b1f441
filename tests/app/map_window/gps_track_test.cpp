// The track rules of the map window against a fake map, window and timer.
#include "app/dialogs/map_track/gps_track.h"
#include "fake_track_map.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

using Calls = std::vector<std::string>;

// A fix given longitude first, matching AddGpsPoint's argument order.
struct Point
{
    double longitude, latitude;
};

// Five fixes heading north-east, far enough apart to be kept.
const Point kFive[] = {
    {113.900000, 22.500000}, {113.900100, 22.500100}, {113.900200, 22.500200},
    {113.900300, 22.500300}, {113.900400, 22.500400},
};

class GpsTrackTest : public ::testing::Test
{
  protected:
    // A fatal assertion here returns only from this helper, so the calling test carries on after a
    // rejected point.
    void AddFive()
    {
        for (const Point& p : kFive)
            ASSERT_EQ(1, track.AddGpsPoint(p.longitude, p.latitude));
    }

    FakeTrackWindow window;
    GpsTrack track{window, window};
};

// The first stored point arms timer 3 at 3000 ms. Rejected points return 0 and must leave the
// timer list and the stored points untouched.
TEST_F(GpsTrackTest, DuplicateIsDroppedAndRearmsNothing)
{
    ASSERT_EQ(1, track.AddGpsPoint(113.9, 22.5));
    ASSERT_EQ(1, track.AddGpsPoint(113.91, 22.5));
    EXPECT_EQ((Calls{"set 3 3000"}), window.timer_calls);
    // Had the duplicate armed the timer, the changed choice would switch it.
    window.map_active = false;
    EXPECT_EQ(0, track.AddGpsPoint(113.9, 22.5)); // equals the head, not the tail
    EXPECT_EQ(0, track.AddGpsPoint(113.91, 22.5));
    EXPECT_EQ((Calls{"set 3 3000"}), window.timer_calls);
    EXPECT_EQ(2u, track.Points().size());
}

// ClearGpsPoints resets the list between cases. A step of 0.00003 east from the tail is rejected
// and 0.00005 is kept, so the minimum step lies between them.
TEST_F(GpsTrackTest, MinimumStepFromTheTail)
{
    struct Case
    {
        double east;
        int result;
        std::size_t stored;
    } cases[] = {{0.00003, 0, 1}, {0.00005, 1, 2}};
    for (const Case& c : cases) {
        track.ClearGpsPoints();
        ASSERT_EQ(1, track.AddGpsPoint(113.9, 22.5));
        EXPECT_EQ(c.result, track.AddGpsPoint(113.9 + c.east, 22.5)) << c.east;
        EXPECT_EQ(c.stored, track.Points().size()) << c.east;
    }
}

// A step of only 0.00001 is kept here, unlike the 0.00003 rejected in the test above.
TEST_F(GpsTrackTest, StoredMinusOneSkipsTheStepTest)
{
    ASSERT_EQ(1, track.AddGpsPoint(-1, -1));
    EXPECT_EQ(1, track.AddGpsPoint(-1.00001, -1));
    EXPECT_EQ(2u, track.Points().size());
}

// One point cannot make a line, so a tick neither draws nor consumes it.
TEST_F(GpsTrackTest, OneLivePointDrawsNothingAndIsKept)
{
    ASSERT_EQ(1, track.AddGpsPoint(113.9, 22.5));
    track.OnTimer(kMapActiveTimer);
    EXPECT_TRUE(window.vector.calls.empty());
    EXPECT_TRUE(window.web.calls.empty());
    EXPECT_EQ(1u, track.Points().size());
}

// The level is read first, then the line is drawn with id 0, its points newest first as
// longitude-latitude items each ending in a comma, and a final 1. The marker goes at the newest
// point with a north-east icon. Only the newest point is kept, to start the next line.
TEST_F(GpsTrackTest, FivePointsMakeOneLineNewestFirstOnTheVectorMap)
{
    AddFive();
    track.OnTimer(kMapActiveTimer);
    EXPECT_EQ((Calls{"26",
                     "67 0 113.900400-22.500400,113.900300-22.500300,113.900200-22.500200,"
                     "113.900100-22.500100,113.900000-22.500000, 1",
                     "9 12506 113.900400 22.500400 normalcar_ne.BMP 0"}),
              window.vector.calls);
    EXPECT_TRUE(window.web.calls.empty());
    const std::vector<GPSPAIR> left = track.Points();
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(113.9004, left[0].longitude);
    EXPECT_EQ(22.5004, left[0].latitude);

    // The next line starts at the fifth point under the next id.
    window.vector.calls.clear();
    // The latitude is unchanged from the kept point, so the heading reads east. The line id has
    // moved from 0 to 1.
    ASSERT_EQ(1, track.AddGpsPoint(113.9005, 22.5004));
    track.OnTimer(kMapActiveTimer);
    ASSERT_EQ(3u, window.vector.calls.size());
    EXPECT_EQ("67 1 113.900500-22.500400,113.900400-22.500400, 1", window.vector.calls[1]);
    EXPECT_EQ("9 12506 113.900500 22.500400 normalcar_e.BMP 0", window.vector.calls[2]);
}

TEST_F(GpsTrackTest, FivePointsMakeOneCorrectedLineOldestFirstOnTheWebMap)
{
    window.vector_active = false;
    window.web.correction = 0.001;
    AddFive();
    track.OnTimer(kMapActiveTimer);
    EXPECT_EQ((Calls{"63 22.500000 113.900000", "63 22.500100 113.900100", "63 22.500200 113.900200",
                     "63 22.500300 113.900300", "63 22.500400 113.900400", "26",
                     "68 0 113.901000-22.501000,113.901100-22.501100,113.901200-22.501200,"
                     "113.901300-22.501300,113.901400-22.501400, 1",
                     "9 12506 113.901400 22.501400 images\\common\\normalcar_ne.gif 0"}),
              window.web.calls);
    EXPECT_TRUE(window.vector.calls.empty());
    const std::vector<GPSPAIR> left = track.Points();
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(113.9004, left[0].longitude); // the list keeps the uncorrected point
}

// A level of 5 is raised to 8 by a zoom call, made right after the level read and before the line.
TEST_F(GpsTrackTest, LowLevelIsZoomedBeforeTheLine)
{
    window.vector.level = 5;
    AddFive();
    track.OnTimer(kMapActiveTimer);
    ASSERT_GE(window.vector.calls.size(), 3u);
    EXPECT_EQ("26", window.vector.calls[0]);
    EXPECT_EQ("25 8", window.vector.calls[1]);
}

// With map-active unchecked, the car timer is used. The tick makes only two calls, with no level
// read, and the line's last argument is 0 instead of 1.
TEST_F(GpsTrackTest, CarActiveDrawsTheLineUncentred)
{
    window.map_active = false;
    AddFive();
    EXPECT_EQ(kCarActiveTimer, track.TimerId());
    track.OnTimer(kCarActiveTimer);
    ASSERT_EQ(2u, window.vector.calls.size());
    EXPECT_EQ(0u, window.vector.calls[0].find("67 0 113.900400-22.500400,"));
    EXPECT_EQ('0', window.vector.calls[0].back());
}

// With map_track 0 and the car timer, no line is drawn, only the marker at the newest point.
TEST_F(GpsTrackTest, NoTrackWithCarActiveDrawsOnlyTheMarker)
{
    window.map_active = false;
    window.map_track = 0;
    AddFive();
    track.OnTimer(kCarActiveTimer);
    EXPECT_EQ((Calls{"9 12506 113.900400 22.500400 normalcar_ne.BMP 0"}), window.vector.calls);
}

// With map_track 0 and map-active checked, the map is centred on the newest point before the
// marker is drawn.
TEST_F(GpsTrackTest, NoTrackWithMapActiveCentresOnTheCar)
{
    window.map_track = 0;
    AddFive();
    track.OnTimer(kMapActiveTimer);
    EXPECT_EQ((Calls{"24 113.900400 22.500400", "9 12506 113.900400 22.500400 normalcar_ne.BMP 0"}),
              window.vector.calls);
}

// The choice changes before the second point, so that point kills timer 3 and sets timer 2 at 2000
// ms. The third point adds no timer calls.
TEST_F(GpsTrackTest, ChangedChoiceSwitchesTheTimerOnTheNextPoint)
{
    ASSERT_EQ(1, track.AddGpsPoint(113.9, 22.5));
    window.map_active = false;
    ASSERT_EQ(1, track.AddGpsPoint(113.91, 22.5));
    ASSERT_EQ(1, track.AddGpsPoint(113.92, 22.5));
    EXPECT_EQ((Calls{"set 3 3000", "kill 3", "set 2 2000"}), window.timer_calls);
}

// While hidden, a tick neither draws nor trims, so all five points stay.
TEST_F(GpsTrackTest, HiddenWindowDrawsNothingAndKeepsCollecting)
{
    window.visible = false;
    AddFive();
    track.OnTimer(kMapActiveTimer);
    EXPECT_TRUE(window.vector.calls.empty());
    EXPECT_EQ(5u, track.Points().size());
}

// In preview the first point zooms the vector map to 8 right away and arms timer 1 at 500 ms. The
// tick then corrects, centres and marks on the web map, kills the timer, resets TimerId to 0 and
// empties the list.
TEST_F(GpsTrackTest, StartPreviewDrawsOneCentredMarkerOnce)
{
    track.SetStartPreview(true);
    window.vector_active = false; // the zoom goes to the vector map all the same
    ASSERT_EQ(1, track.AddGpsPoint(113.9, 22.5));
    EXPECT_EQ((Calls{"25 8"}), window.vector.calls);
    EXPECT_EQ((Calls{"set 1 500"}), window.timer_calls);
    track.OnTimer(kPreviewTimer);
    EXPECT_EQ((Calls{"63 22.500000 113.900000", "24 113.900000 22.500000",
                     // measured from 0, 0: a slope of 0.2
                     "9 12506 113.900000 22.500000 images\\common\\normalcar_e.gif 0"}),
              window.web.calls);
    EXPECT_EQ((Calls{"set 1 500", "kill 1"}), window.timer_calls);
    EXPECT_EQ(0, track.TimerId());
    EXPECT_TRUE(track.Points().empty());
}

// A preview tick with no stored point must not draw.
TEST_F(GpsTrackTest, EmptyStartPreviewTickDrawsNothing)
{
    track.SetStartPreview(true);
    track.OnTimer(kPreviewTimer);
    EXPECT_TRUE(window.vector.calls.empty());
}

} // namespace
} // namespace kestrin
