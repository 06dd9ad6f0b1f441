/*
 * Turns the host's comma lists into replay points and keeps a window of markers over them. Points
 * are stored reversed, so playback runs from the highest index toward 0. AdvancePlaybackPoint
 * shows one point, drops the marker just past the window and steps the caller's index.
 * SetPlaybackParameter clears the markers outside the new window before advancing to its target.
 */
#include "mapcontrol/model/playback.h"

#include "mapcontrol/model/point_list_text.h"

namespace quillon {
namespace {

std::wstring_view ItemOrEmpty(const std::vector<std::wstring_view>& items, std::size_t i)
{
    return i < items.size() ? items[i] : std::wstring_view();
}

// Index sums of 32-bit values wrap as the host's arithmetic does.
std::int32_t Wrapped(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

} // namespace

std::vector<VehiclePosition> ReadPlaybackPoints(std::wstring_view longitudes, std::wstring_view latitudes,
                                                std::wstring_view times, std::wstring_view speeds)
{
    const std::vector<std::wstring_view> lngs = CommaItems(longitudes);
    const std::vector<std::wstring_view> lats = CommaItems(latitudes);
    const std::vector<std::wstring_view> time_items = CommaItems(times);
    const std::vector<std::wstring_view> speed_items = CommaItems(speeds);
    std::vector<VehiclePosition> points(lngs.size());
    for (std::size_t i = 0; i < lngs.size(); ++i) {
        // Item i lands at count - 1 - i: with three longitudes, item 0 becomes element 2.
        VehiclePosition& point = points[lngs.size() - 1 - i];
        point.longitude = ReadDecimal(lngs[i]);
        point.latitude = ReadDecimal(ItemOrEmpty(lats, i));
        point.time.Assign(ItemOrEmpty(time_items, i));
        point.speed.Assign(ItemOrEmpty(speed_items, i));
    }
    return points;
}

void AdvancePlaybackPoint(PlaybackMarkers& markers, std::int32_t follow_points, std::int32_t* current)
{
    const std::int32_t count = markers.Count();
    const std::int32_t c = *current;
    if (c < 0 || c > count - 1)
        return;
    if (!markers.HasMarker(c) && !markers.ShowMarker(c))
        return;
    // Done in 64 bits so that c + follow_points cannot overflow. With follow_points 50 and c 30
    // the marker at 81 goes, leaving markers 30 to 80.
    const std::int64_t behind = static_cast<std::int64_t>(c) + follow_points;
    if (behind >= 0 && behind < count - 1 && markers.HasMarker(static_cast<std::int32_t>(behind + 1)))
        markers.DeleteMarker(static_cast<std::int32_t>(behind + 1));
    if (c > 0)
        --*current;
}

void SetPlaybackParameter(PlaybackMarkers& markers, std::int32_t played, std::int32_t follow_points,
                          std::int32_t* current)
{
    const std::int32_t count = markers.Count();
    // The reversed index of the next point: count 10 and played 3 give 6.
    const std::int32_t target = Wrapped(static_cast<std::int64_t>(count) - played - 1);
    if (played < 0 || played >= count) {
        *current = target;
        return;
    }
    // How many points the current index has passed; an index of -1 gives count.
    const auto already = static_cast<std::uint32_t>(Wrapped(static_cast<std::int64_t>(count) - *current - 1));
    if (already < static_cast<std::uint32_t>(played)) {
        // Forward: markers beyond the window go, the gap inside it is filled.
        for (std::int32_t e = count - 1; e > target; --e) {
            // With count 10, played 5 and follow_points 2 (target 4), the markers at 9 to 7 go and
            // missing ones at 6 and 5 are shown.
            if (static_cast<std::uint32_t>(e - target) > static_cast<std::uint32_t>(follow_points)) {
                if (markers.HasMarker(e))
                    markers.RemoveMarker(e);
            } else if (!markers.HasMarker(e)) {
                *current = e;
                AdvancePlaybackPoint(markers, follow_points, current);
            }
        }
    } else {
        // Backward: the points not yet played lose their markers.
        for (std::int32_t i = target; i >= 0; --i) {
            if (markers.HasMarker(i))
                markers.RemoveMarker(i);
        }
    }
    *current = target;
    // Shows the target's marker and steps current to target - 1, unless target is 0 or the map
    // refused the marker.
    AdvancePlaybackPoint(markers, follow_points, current);
}

} // namespace quillon
