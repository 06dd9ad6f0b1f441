/*
 * Computes the geometry of the planar model: feature centres, region areas in square kilometres,
 * great-circle distances, and each layer's store of features with its id counter and three
 * searches. LayerData keeps features in the order they were added and gives each one the next
 * value of next_id_. Every search walks that vector, so its results come in layer order. Point and
 * segment tests work in raw degrees, while area and distance convert to kilometres on a sphere of
 * radius kEarthRadiusKm.
 */
#include "platform/mapx/map_model.h"

#include "platform/mapx/search_condition.h"

#include <algorithm>
#include <cmath>

namespace mapx {
namespace {

constexpr double kEarthRadiusKm = 6378.137;
constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// Projects p onto the line through a and b and clamps t to [0,1], so the nearest point stays on
// the segment; e.g. a=(0,0), b=(2,0), p=(3,1) gives t=1.5, clamped to 1, nearest point (2,0),
// distance sqrt(2). A zero-length segment uses t=0, which gives the distance to a.
double SegmentDistanceDegrees(MapPoint p, MapPoint a, MapPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::min(1.0, std::max(0.0, t));
    const double cx = a.x + t * dx - p.x, cy = a.y + t * dy - p.y;
    return std::sqrt(cx * cx + cy * cy);
}

// Even-odd ray cast towards +x: each edge the ray crosses flips inside. Only an edge that
// straddles p.y passes the first test, so the division never sees a horizontal edge (b.y == a.y).
bool Contains(const std::vector<MapPoint>& ring, MapPoint p)
{
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const MapPoint& a = ring[i];
        const MapPoint& b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// A symbol gives its single point; lines and regions give the vertices of every part, joined in
// part order.
std::vector<MapPoint> Vertices(const FeatureData& feature)
{
    if (feature.type == kSymbolFeature)
        return {feature.point};
    std::vector<MapPoint> all;
    for (const auto& part : feature.parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

// Returns the centre of the bounding box of the vertices, not their mean; e.g. (0,0), (4,0), (0,2)
// give (2,1). A line or region with no vertices gives (0,0).
MapPoint FeatureCentre(const FeatureData& feature)
{
    if (feature.type == kSymbolFeature)
        return feature.point;
    const std::vector<MapPoint> all = Vertices(feature);
    if (all.empty())
        return {};
    MapPoint low = all[0], high = all[0];
    for (const MapPoint& p : all) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {(low.x + high.x) / 2, (low.y + high.y) / 2};
}

double FeatureAreaKm2(const FeatureData& feature)
{
    // Only the first ring of a region with at least 3 vertices counts; holes and further parts are
    // ignored.
    if (feature.type != kRegionFeature || feature.parts.empty() || feature.parts[0].size() < 3)
        return 0;
    // Shoelace over an equirectangular projection at the region's latitude.
    const std::vector<MapPoint>& ring = feature.parts[0];
    const double km_per_degree = kEarthRadiusKm * kPi / 180.0;
    // Degrees of longitude shrink by the cosine of the latitude of the box centre; at latitude 60
    // a degree of x counts half as many km as a degree of y.
    const double x_scale = km_per_degree * std::cos(Radians(FeatureCentre(feature).y));
    double twice = 0;
    // j starts at the last vertex and trails i, so the closing edge from last to first is
    // included.
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        twice += (ring[j].x * x_scale) * (ring[i].y * km_per_degree) -
                 (ring[i].x * x_scale) * (ring[j].y * km_per_degree);
    return std::fabs(twice) / 2;
}

// Haversine with x as longitude and y as latitude in degrees; the min keeps rounding from pushing
// the asin argument above 1.
double DistanceKm(double x1, double y1, double x2, double y2)
{
    const double dlat = Radians(y2 - y1), dlon = Radians(x2 - x1);
    const double a = std::sin(dlat / 2) * std::sin(dlat / 2) +
                     std::cos(Radians(y1)) * std::cos(Radians(y2)) * std::sin(dlon / 2) * std::sin(dlon / 2);
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

long LayerData::Add(FeatureData feature)
{
    // Overwrites any id the caller set; next_id_ only grows, so a removed id is never given out
    // again.
    feature.id = next_id_++;
    features_.push_back(std::move(feature));
    return features_.back().id;
}

// Removes only the first match; Add gives unique ids, so there is at most one.
bool LayerData::Remove(long id)
{
    const auto at =
        std::find_if(features_.begin(), features_.end(), [id](const FeatureData& f) { return f.id == id; });
    if (at == features_.end())
        return false;
    features_.erase(at);
    return true;
}

// The pointer goes into features_, and any later Add or Remove may move or shift the elements it
// points at.
FeatureData* LayerData::Find(long id)
{
    for (FeatureData& feature : features_)
        if (feature.id == id)
            return &feature;
    return nullptr;
}

bool LayerData::SearchKeyValues(const std::wstring& text, std::vector<long>* ids) const
{
    // ids is cleared first, so a parse failure returns false with an empty list.
    ids->clear();
    SearchCondition condition;
    if (!ParseSearchCondition(text, &condition))
        return false;
    // A condition built from the layer's key field is tested against the field the parsed text
    // names; if they differ, the search succeeds with no ids.
    SearchCondition field{L"", false, key_field_};
    if (!MatchesCondition(field, condition.field))
        return true;
    for (const FeatureData& feature : features_)
        if (MatchesCondition(condition, feature.key_value))
            ids->push_back(feature.id);
    return true;
}

std::vector<long> LayerData::SearchAtPoint(MapPoint point, double tolerance) const
{
    std::vector<long> ids;
    for (const FeatureData& feature : features_) {
        bool hit = false;
        // A symbol hits by straight distance in degrees; any parts it carries are tested below as
        // well.
        if (feature.type == kSymbolFeature)
            hit = std::hypot(feature.point.x - point.x, feature.point.y - point.y) <= tolerance;
        for (const auto& part : feature.parts) {
            // A region part hits when it contains the point, and it still goes on to the edge
            // test, so points just outside its border count too; lines use only the edge test,
            // which stops at the first hit.
            if (feature.type == kRegionFeature && part.size() >= 3)
                hit = hit || Contains(part, point);
            for (std::size_t i = 1; i < part.size() && !hit; ++i)
                hit = SegmentDistanceDegrees(point, part[i - 1], part[i]) <= tolerance;
        }
        if (hit)
            ids.push_back(feature.id);
    }
    return ids;
}

std::vector<long> LayerData::SearchWithinDistance(MapPoint point, double km) const
{
    std::vector<long> ids;
    // A feature matches when any of its vertices is within km along the great circle; the break
    // adds each feature only once. A feature with no vertices never matches.
    for (const FeatureData& feature : features_)
        for (const MapPoint& p : Vertices(feature))
            if (DistanceKm(point.x, point.y, p.x, p.y) <= km) {
                ids.push_back(feature.id);
                break;
            }
    return ids;
}

} // namespace mapx
