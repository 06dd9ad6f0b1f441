// Distances from a position to a route on the sphere, against worked values.
#include "mapcontrol/model/great_circle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using quillon::DistanceToPolyline;
using quillon::LngLat;

struct RouteCase
{
    const char* what;
    std::vector<LngLat> route; // (longitude, latitude)
    double latitude;
    double longitude;
    double metres;
    double relative_tolerance;
};

TEST(GreatCircle, DistanceToPolylineMatchesWorkedValues)
{
    const RouteCase cases[] = {
        // The latitude enters as geocentric 0.0009933 degrees.
        {"perpendicular foot on the equator", {{0, 0}, {1, 0}}, 0.001, 0.5, 110.5742758, 1e-9},
        {"beyond the end: one degree of the equator", {{0, 0}, {1, 0}}, 0, 2, 111319.4908, 1e-9},
        // The arc between two points of one latitude runs north of the parallel.
        {"arc north of its parallel", {{116, 39}, {117, 39}}, 39.001, 116.5, 7.449, 1e-4},
        {"one point", {{116, 39}}, 39, 116, 999999999.0, 1e-9},
        {"no point", {}, 39, 116, 999999999.0, 1e-9},
    };
    for (const RouteCase& c : cases) {
        const double d = DistanceToPolyline(c.route, c.latitude, c.longitude);
        EXPECT_NEAR(d, c.metres, c.metres * c.relative_tolerance) << c.what;
    }
}

TEST(GreatCircle, RepeatedPointCountsAsThatPoint)
{
    const std::vector<LngLat> route = {{0, 0}, {0, 0}};
    const std::vector<LngLat> end = {{0, 0}, {1, 0}};
    // From (lat 0, lng -1) the nearest point of either route is (0, 0).
    EXPECT_NEAR(DistanceToPolyline(route, 0, -1), DistanceToPolyline(end, 0, -1), 1e-6);
    EXPECT_NEAR(DistanceToPolyline(route, 0, -1), 6378137.0 * 3.141592653589793 / 180, 1e-6);
}

TEST(GreatCircle, NearestSegmentWins)
{
    // An L-shaped route: the position lies next to the second leg.
    const std::vector<LngLat> route = {{0, 0}, {1, 0}, {1, 1}};
    const double to_second_leg = DistanceToPolyline({{1, 0}, {1, 1}}, 0.5, 1.001);
    EXPECT_DOUBLE_EQ(DistanceToPolyline(route, 0.5, 1.001), to_second_leg);
    EXPECT_LT(to_second_leg, 200.0);
}

} // namespace
