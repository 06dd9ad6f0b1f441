/*
 * Maps between a scroll position and the thumb's place along one axis of a skinned scroll bar,
 * using the lengths of the images at either end. ThumbFor and PositionFor are inverses up to
 * truncation, Clamp keeps a dragged thumb between the arrows, and HitTest names the image under a
 * point.
 */
#include "app/controls/scroll_axis.h"

namespace kestrin {

// The track is mapped in floating point and truncated, as the positions
// are whole lines or pixels of the list.
int ScrollAxis::ThumbFor(int pos, int limit) const
{
    // For example, length 200, arrows of 16, no end images and a thumb of 20 give a track of 148.
    // With limit 100, pos 50 gives 1.48*50 = 74, and 16 + 74 = 90.
    const double per_position = static_cast<double>(TrackLength()) / limit;
    return lead_end + lead_arrow + static_cast<int>(per_position * pos);
}

int ScrollAxis::Clamp(int thumb_place) const
{
    // In the example above, the thumb's last place is 200 - 16 - 20 = 164 and its first is 16.
    const int last = length - trail_end - trail_arrow - thumb;
    if (thumb_place > last)
        thumb_place = last;
    const int first = lead_end + lead_arrow;
    if (thumb_place < first)
        thumb_place = first;
    return thumb_place;
}

std::optional<int> ScrollAxis::PositionFor(int thumb_place, int limit) const
{
    const int track = TrackLength();
    if (track == 0)
        return std::nullopt;
    const double per_position = static_cast<double>(track) / limit;
    // This is the inverse of ThumbFor: (90 - 16) / 1.48 gives position 50 again.
    return static_cast<int>((thumb_place - lead_end - lead_arrow) / per_position);
}

ScrollZone ScrollAxis::HitTest(int at, int across, int thumb_place) const
{
    // Anything outside the images' thickness, such as a release after the pointer has left the
    // bar, counts as the channel.
    if (across < 0 || across >= thickness)
        return ScrollZone::channel;
    if (at >= thumb_place && at < thumb_place + thumb)
        return ScrollZone::thumb;
    const int trail_start = length - trail_end - trail_arrow;
    // The trail arrow covers [length - trail_end - trail_arrow, length - trail_end), which is
    // 184..199 in the example above.
    if (at >= trail_start && at < length - trail_end)
        return ScrollZone::trail_arrow;
    if (at >= lead_end && at < lead_end + lead_arrow)
        return ScrollZone::lead_arrow;
    return ScrollZone::channel;
}

} // namespace kestrin
