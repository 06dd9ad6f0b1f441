// The arithmetic of a skinned scroll bar along its axis (x of the
// horizontal bar, y of the vertical one): the images before the track (the
// vertical bar's top end and up arrow, the horizontal bar's left arrow), the
// images after it, the thumb, and the list's scroll position and limit.
#pragma once

#include <optional>

namespace kestrin {

enum class ScrollZone
{
    thumb,
    lead_arrow,  // left or up
    trail_arrow, // right or down
    channel,
};

struct ScrollAxis
{
    int length;     // the client width or height
    int lead_end;   // an end image before the lead arrow (vertical bar only)
    int lead_arrow;
    int trail_arrow;
    int trail_end;  // an end image after the trail arrow (vertical bar only)
    int thumb;
    int thickness;  // the images' extent across the axis

    // Where the thumb can move: the track length T.
    int TrackLength() const { return length - lead_end - lead_arrow - trail_arrow - trail_end - thumb; }
    // Thumb place for a scroll position, before clamping; limit > 0.
    int ThumbFor(int pos, int limit) const;
    // Keeps a thumb place between the arrows.
    int Clamp(int thumb_place) const;
    // The scroll position a thumb place means; none when the track has no
    // length, so that such a drag scrolls nothing.
    std::optional<int> PositionFor(int thumb_place, int limit) const;
    // What a point (along, across) hits, the thumb first; a point beside
    // the images (a captured release, say) hits the channel.
    ScrollZone HitTest(int along, int across, int thumb_place) const;
};

} // namespace kestrin
