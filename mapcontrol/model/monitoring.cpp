/*
 * Gives monitoring results as 1 (inside or near), 0 (outside or far) or -1 (nothing to test).
 * MonitoredState::Take records each result and reports whether it changed.
 */
#include "mapcontrol/model/monitoring.h"

#include "mapcontrol/model/great_circle.h"

namespace quillon {

int AreaState(const std::vector<LngLat>& area, double latitude, double longitude)
{
    // An empty area gives -1.
    if (area.empty())
        return -1;
    bool inside = false;
    const double y = latitude, x = longitude;
    for (std::size_t i = 0; i < area.size(); ++i) {
        const LngLat& a = area[i];
        // The modulo wraps the last point to the first, closing the area.
        const LngLat& b = area[(i + 1) % area.size()];
        // Ray casting: edges the point's latitude crosses are counted where the crossing lies west
        // of the point. An odd count means inside. The half-open test counts a vertex on the ray
        // once.
        if ((y > a.latitude && y <= b.latitude) || (y > b.latitude && y <= a.latitude)) {
            const double crossing =
                a.longitude + (y - a.latitude) / (b.latitude - a.latitude) * (b.longitude - a.longitude);
            if (crossing < x)
                inside = !inside;
        }
    }
    return inside ? 1 : 0;
}

int TrackStateForDistance(bool has_points, double distance, std::int32_t limit)
{
    if (!has_points)
        return -1;
    // Only a distance strictly below the limit gives 1. A route of one point has no segment, so
    // its distance is kNoSegmentDistance.
    return static_cast<double>(limit) > distance ? 1 : 0;
}

int TrackState(const std::vector<LngLat>& track, double latitude, double longitude, std::int32_t limit)
{
    return TrackStateForDistance(!track.empty(), DistanceToPolyline(track, latitude, longitude), limit);
}

bool MonitoredState::Take(int result)
{
    // A repeated result reports no change, so only transitions are signalled.
    if (result == value_)
        return false;
    value_ = static_cast<std::int8_t>(result);
    return true;
}

} // namespace quillon
