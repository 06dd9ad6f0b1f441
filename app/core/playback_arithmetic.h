// The arithmetic of seeking, thumbnails and zooming, kept apart from the
// engine calls that use it.
#pragma once

#include <cstdint>

namespace kestrin {

// The played time in ms for a position in permille of a file of
// file_seconds: pos / 1000 x seconds x 1000, in floating point so that no
// product overflows and no fraction is lost.
std::uint32_t SeekTargetMs(int permille, std::uint32_t file_seconds);

// The second of thumbnail k of count over begin..end percent of a
// recording of file_seconds (integer arithmetic, as the strip spreads
// them).
std::uint32_t ThumbnailSecond(int k, int count, int begin_percent, int end_percent,
                              std::uint32_t file_seconds);

struct ZoomRect
{
    long left, top, right, bottom;
};

// A rectangle dragged in a window of client_width x client_height, ordered
// and scaled to a picture of picture_width x picture_height. False (the
// rectangle untouched) when the client size is zero.
bool ScaleZoomRect(ZoomRect* rect, long client_width, long client_height, std::uint32_t picture_width,
                   std::uint32_t picture_height);

} // namespace kestrin
