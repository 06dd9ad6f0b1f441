// The time line's arithmetic: where a value stands on the track and which
// value a pixel means, the clamped drags of the thumb and the handles, the
// cut marks the set-cut-point button leaves, the places of the time texts and
// the percents the cut view asks thumbnails for.
#pragma once

namespace kestrin {

struct TimeLineRect
{
    int left, top, right, bottom;
};

// A time line's client width, margins and range.
struct TimeLineFrame
{
    int client_width;
    int minimum = 0;
    int maximum = 100;
    int left_margin = 20;
    int right_margin = 80;

    // The track's length in pixels (W).
    int TrackWidth() const { return client_width - right_margin - left_margin; }
    int TrackRight() const { return client_width - right_margin; }
    // A track of no pixels or a range of no values maps nothing: no seek.
    bool HasTrack() const { return TrackWidth() > 0 && maximum > minimum; }
};

constexpr int kTimeLineTrackTop = 25;
constexpr int kTimeLineThumbWidth = 13, kTimeLineThumbHeight = 30;
constexpr int kTimeLineHandleWidth = 15, kTimeLineHandleTop = 20, kTimeLineHandleBottom = 46;
constexpr int kTimeLineMarkWidth = 12, kTimeLineMarkHeight = 18;
constexpr int kTimeLineTextWidth = 44, kTimeLineTextHeight = 16;
// The bitmaps of the mark below and above the other.
constexpr unsigned kLowerCutMarkBitmap = 293, kUpperCutMarkBitmap = 304;

// The pixel of a value: left margin + trunc(W x (value - minimum) / range);
// the left margin when the frame has no track.
int TimeLineValueToX(const TimeLineFrame& frame, int value);
// The value at the thumb's centre x; the minimum when there is no track.
int TimeLineThumbValue(const TimeLineFrame& frame, int centre_x);
// The value at a handle's inner edge, in single precision as the handles
// always were.
int TimeLineHandleValue(const TimeLineFrame& frame, int edge_x);

// The thumb centred on x.
TimeLineRect TimeLineThumbRect(int centre_x);
// The cut-start handle has its right edge on x, the cut-end handle its left edge.
TimeLineRect TimeLineStartHandleRect(int right_x);
TimeLineRect TimeLineEndHandleRect(int left_x);

// New places after a drag by dx, each kept within its bounds: the thumb's
// centre on the track, the start handle's right edge between the left margin
// and the end handle's left edge, the end handle's left edge between the
// start handle's right edge and the track's right end.
int TimeLineDragThumb(const TimeLineFrame& frame, int centre_x, int dx);
int TimeLineDragStartHandle(const TimeLineFrame& frame, int right_x, int dx, int end_left_x);
int TimeLineDragEndHandle(const TimeLineFrame& frame, int left_x, int dx, int start_right_x);

// The cut marks' values, -1 = none.
struct CutMarks
{
    int start = -1;
    int end = -1;
};

// Set cut point at value: the previous end becomes the start (0 on the first
// press) and the value the end.
CutMarks SetCutPoint(CutMarks marks, int value);

// Where one mark stands and which bitmap it shows; no bitmap when the mark is -1.
struct CutMarkPlace
{
    TimeLineRect rect;
    unsigned bitmap;
};
struct CutMarkPlaces
{
    CutMarkPlace start, end;
};
// Each mark beside its pixel on the outer side of the marked range, its
// bottom on the track top: the lower value's mark left of its pixel with
// bitmap 293, the higher one's right of it with 304.
CutMarkPlaces PlaceCutMarks(const TimeLineFrame& frame, CutMarks marks);

// The current time's box above the thumb: right of it, or left of it when
// it would pass the track's right end.
TimeLineRect TimeLineCurrentTimeBox(const TimeLineFrame& frame, const TimeLineRect& thumb);
// The cut range's start time at the left margin and its end time ending at
// the track's right end, under the handles.
TimeLineRect TimeLineCutStartTimeBox(const TimeLineFrame& frame);
TimeLineRect TimeLineCutEndTimeBox(const TimeLineFrame& frame);

// The thumbnails' range for handle values start <= end: percents rounded
// to the nearest, kept at least one apart; reset when the handles meet
// (or the range is empty) and there is no range to show.
struct CutViewPercents
{
    bool reset;
    int begin, end;
};
CutViewPercents CutViewRange(int minimum, int maximum, int start, int end);

} // namespace kestrin
