// The arithmetic of a replayed route: its points read from the host's five
// lists, and the window of markers behind the playback position.
#pragma once

#include "mapcontrol/model/vehicle_position.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillon {

// The points of a replay in reverse order of the host's lists (element 0 is
// the last position given). The count is the number of longitude items; a
// list that holds fewer items reads its missing ones as 0 or "".
std::vector<VehiclePosition> ReadPlaybackPoints(std::wstring_view longitudes, std::wstring_view latitudes,
                                                std::wstring_view times, std::wstring_view speeds);

// The markers of the replayed points, by index into the reversed list.
class PlaybackMarkers
{
  public:
    virtual std::int32_t Count() const = 0;
    virtual bool HasMarker(std::int32_t index) const = 0;
    // False when the map took no marker.
    virtual bool ShowMarker(std::int32_t index) = 0;
    // Deletes the marker only.
    virtual void DeleteMarker(std::int32_t index) = 0;
    // Deletes the marker and closes the info pop-up that belongs to it.
    virtual void RemoveMarker(std::int32_t index) = 0;

  protected:
    ~PlaybackMarkers() = default;
};

// Shows the point at the current index, drops the marker that fell out of
// the window and steps the index on towards element 0.
void AdvancePlaybackPoint(PlaybackMarkers& markers, std::int32_t follow_points, std::int32_t* current);
// Moves the playback to the point after `played` points of the host's order.
void SetPlaybackParameter(PlaybackMarkers& markers, std::int32_t played, std::int32_t follow_points,
                          std::int32_t* current);

} // namespace quillon
