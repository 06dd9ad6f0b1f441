// The arithmetic of area and track monitoring: whether a position lies in a
// planned area and on a planned track, and when a state change is reported.
#pragma once

#include "mapcontrol/model/lng_lat.h"

#include <cstdint>
#include <vector>

namespace quillon {

// 1 inside, 0 outside, -1 for an empty list. A crossing-number test on raw
// degrees (no projection); horizontal edges never count.
int AreaState(const std::vector<LngLat>& area, double latitude, double longitude);
// 1 when the deviation limit (metres) is greater than the distance, 0
// otherwise, -1 without track points.
int TrackStateForDistance(bool has_points, double distance, std::int32_t limit);
int TrackState(const std::vector<LngLat>& track, double latitude, double longitude, std::int32_t limit);

// A stored state: -100 (0x9C) until the first check, which no check gives.
class MonitoredState
{
  public:
    std::int8_t Value() const { return value_; }
    // Stores a check's result; true when it differs (the change is reported).
    bool Take(int result);

  private:
    std::int8_t value_ = -100;
};

} // namespace quillon
