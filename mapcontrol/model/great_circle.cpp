/*
 * Turns latitude and longitude into unit vectors and measures angles between them with cross and
 * dot products. A position's distance to a route is the smallest distance to any of its segments.
 * For each segment, the foot of the perpendicular is found where two great circles meet. If that
 * foot falls off the arc, the nearer end of the segment is used instead.
 */
#include "mapcontrol/model/great_circle.h"

#include <cmath>

namespace quillon {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegrees = 180.0;
constexpr double kOneMinusE2 = 0.9933056200098587; // WGS-84, 1 - e^2
constexpr double kEarthRadius = 6378137.0;

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double Length(const Vector3& v)
{
    return std::sqrt(Dot(v, v));
}

bool IsZero(const Vector3& v)
{
    return v.x == 0 && v.y == 0 && v.z == 0;
}

Vector3 Opposite(const Vector3& v)
{
    return {-v.x, -v.y, -v.z};
}

} // namespace

Vector3 GeodeticToUnitVector(double latitude, double longitude)
{
    // Converts geodetic latitude to geocentric latitude through tan(geocentric) = (1 - e^2) *
    // tan(geodetic).
    const double geocentric = std::atan(kOneMinusE2 * std::tan(latitude * kPi / kDegrees));
    const double lambda = longitude * kPi / kDegrees;
    return {std::cos(geocentric) * std::cos(lambda), std::cos(geocentric) * std::sin(lambda),
            std::sin(geocentric)};
}

Vector3 UnitCrossProduct(const Vector3& a, const Vector3& b)
{
    const Vector3 c = Cross(a, b);
    const double length = Length(c);
    // Scales the cross product to unit length: the pole of the great circle through a and b.
    return {c.x / length, c.y / length, c.z / length};
}

double VectorAngle(const Vector3& a, const Vector3& b)
{
    // atan2 stays well conditioned for tiny and for nearly opposite angles.
    return std::atan2(Length(Cross(a, b)), Dot(a, b));
}

Vector3 GreatCircleIntersection(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    // The poles of two great circles are crossed to give a point on both circles. Its opposite is
    // the other crossing.
    return UnitCrossProduct(UnitCrossProduct(p0, p1), UnitCrossProduct(p2, p3));
}

double DistanceToSegment(const Vector3& a, const Vector3& b, const Vector3& c)
{
    // Coinciding or antipodal ends span no circle: the nearer end counts.
    if (IsZero(Cross(a, b)))
        return std::fmin(VectorAngle(c, a), VectorAngle(c, b)) * kEarthRadius;
    const Vector3 pole = UnitCrossProduct(a, b);
    // The great circle through c and the pole of ab is perpendicular to ab's circle. Where the two
    // meet is the foot of the perpendicular from c.
    Vector3 foot = GreatCircleIntersection(a, b, c, pole);
    const double ab = VectorAngle(a, b);
    double fa = VectorAngle(foot, a);
    double fb = VectorAngle(foot, b);
    // The crossing found may be the far one. If either end lies farther from it than the arc is
    // long, the antipodal crossing is tried instead.
    if (!(ab >= fa && ab >= fb)) {
        foot = Opposite(foot);
        fa = VectorAngle(foot, a);
        fb = VectorAngle(foot, b);
    }
    double angle;
    // When the foot lies on the arc, the perpendicular angle counts. Otherwise the angle to the
    // nearer end counts.
    if (fa <= ab && fb <= ab) {
        angle = VectorAngle(foot, c);
    } else {
        const double ca = VectorAngle(c, a);
        const double cb = VectorAngle(c, b);
        angle = ca < cb ? ca : cb;
    }
    // Radians times the radius gives metres along the surface.
    return angle * kEarthRadius;
}

double DistanceToPolyline(const std::vector<LngLat>& points, double latitude, double longitude)
{
    const Vector3 c = GeodeticToUnitVector(latitude, longitude);
    // With fewer than two points the loop never runs, and this value is returned.
    double result = kNoSegmentDistance;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vector3 a = GeodeticToUnitVector(points[i - 1].latitude, points[i - 1].longitude);
        const Vector3 b = GeodeticToUnitVector(points[i].latitude, points[i].longitude);
        const double d = DistanceToSegment(a, b, c);
        if (d < result)
            result = d;
    }
    return result;
}

} // namespace quillon
