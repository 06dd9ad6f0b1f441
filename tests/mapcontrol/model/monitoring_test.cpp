// Area and track checks on the square 116-117 / 39-40 and a track beside it.
#include "mapcontrol/model/monitoring.h"

#include "mapcontrol/model/great_circle.h"

#include <gtest/gtest.h>

namespace {

using quillon::LngLat;

// Four corners running anticlockwise. The first corner is not repeated to close the ring.
const std::vector<LngLat> kSquare = {{116, 39}, {117, 39}, {117, 40}, {116, 40}};

struct AreaCase
{
    const char* what;
    std::vector<LngLat> area;
    double latitude;
    double longitude;
    int state;
};

TEST(Monitoring, AreaStateCountsCrossings)
{
    // AreaState is 1 inside, 0 outside and -1 for an empty area. The edge cases follow the
    // crossing count: the left and lower edges read as outside while the upper edge reads as
    // inside. One or two points give 0, not -1.
    const AreaCase cases[] = {
        {"inside", kSquare, 39.5, 116.5, 1},
        {"east of it", kSquare, 39.5, 117.5, 0},
        {"on the left edge", kSquare, 39.5, 116.0, 0},
        {"on the horizontal lower edge", kSquare, 39.0, 116.5, 0},
        {"on the upper edge", kSquare, 40.0, 116.5, 1},
        {"one point", {{116, 39}}, 39, 116, 0},
        {"two points", {{116, 39}, {117, 40}}, 39.5, 116.9, 0},
        {"no point", {}, 39.5, 116.5, -1},
    };
    for (const AreaCase& c : cases)
        EXPECT_EQ(quillon::AreaState(c.area, c.latitude, c.longitude), c.state) << c.what;
}

TEST(Monitoring, TrackLimitIsExclusive)
{
    // The state is 1 only for a distance strictly below the limit, so a negative limit is never
    // met. With no track it is -1 whatever the distance.
    EXPECT_EQ(quillon::TrackStateForDistance(true, 99.9, 100), 1);
    EXPECT_EQ(quillon::TrackStateForDistance(true, 100.0, 100), 0);
    EXPECT_EQ(quillon::TrackStateForDistance(true, 0.0, -5), 0);
    EXPECT_EQ(quillon::TrackStateForDistance(false, 0.0, 100), -1);
}

TEST(Monitoring, TrackStateMeasuresOnTheSphere)
{
    const std::vector<LngLat> track = {{0, 0}, {1, 0}};
    // 110.57 m from the track.
    EXPECT_EQ(quillon::TrackState(track, 0.001, 0.5, 111), 1);
    EXPECT_EQ(quillon::TrackState(track, 0.001, 0.5, 110), 0);
    // A single point makes the distance 999999999 m, so no ordinary limit is met.
    EXPECT_EQ(quillon::TrackState({{0, 0}}, 0, 0, 100), 0); // one point: 999999999 m
    EXPECT_EQ(quillon::TrackState({}, 0, 0, 100), -1);
}

TEST(Monitoring, FirstCheckAlwaysReportsThenOnlyChanges)
{
    // The start value, -100, is none of the states -1, 0 or 1, so the first Take reports a change
    // whatever it gets. After that, Take is true only when the value differs from the stored one.
    quillon::MonitoredState state;
    EXPECT_EQ(state.Value(), -100);
    EXPECT_TRUE(state.Take(-1));
    EXPECT_FALSE(state.Take(-1));
    EXPECT_TRUE(state.Take(1));
    EXPECT_EQ(state.Value(), 1);
}

} // namespace
