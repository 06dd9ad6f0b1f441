// Distances on a sphere of radius 6378137 m, with each position placed at
// its geocentric latitude: how far a position lies from a route, without
// asking the map.
#pragma once

#include "mapcontrol/model/lng_lat.h"

#include <vector>

namespace quillon {

struct Vector3
{
    double x = 0;
    double y = 0;
    double z = 0;
};

// The answer when a route has no segment.
constexpr double kNoSegmentDistance = 999999999.0;

Vector3 GeodeticToUnitVector(double latitude, double longitude);
Vector3 UnitCrossProduct(const Vector3& a, const Vector3& b);
// Radians, 0 to pi.
double VectorAngle(const Vector3& a, const Vector3& b);
Vector3 GreatCircleIntersection(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3);
// Metres from c to the arc from a to b (unit vectors).
double DistanceToSegment(const Vector3& a, const Vector3& b, const Vector3& c);
// Metres from the position to the nearest segment of the route.
double DistanceToPolyline(const std::vector<LngLat>& points, double latitude, double longitude);

} // namespace quillon
