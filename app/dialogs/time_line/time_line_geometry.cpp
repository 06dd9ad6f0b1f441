/*
 * Stateless arithmetic for the time line dialog: values become track pixels and back, drags stay
 * within bounds, cut marks and time texts get their places, and a cut range becomes thumbnail
 * percents. The dialog builds a TimeLineFrame from its client width and range and passes it to
 * each call.
 */
#include "app/dialogs/time_line/time_line_geometry.h"

#include <algorithm>

namespace kestrin {

int TimeLineValueToX(const TimeLineFrame& frame, int value)
{
    if (!frame.HasTrack())
        return frame.left_margin;
    // 64-bit so W x offset cannot overflow. With client 400 (W = 300), range 0..100 and value 50:
    // 20 + 300 x 50 / 100 = 170.
    const long long range = static_cast<long long>(frame.maximum) - frame.minimum;
    const long long offset = static_cast<long long>(value) - frame.minimum;
    return frame.left_margin + static_cast<int>(frame.TrackWidth() * offset / range);
}

int TimeLineThumbValue(const TimeLineFrame& frame, int centre_x)
{
    if (!frame.HasTrack())
        return frame.minimum;
    // Stored through memory, so that x87 code (i686) rounds each step as
    // plain double arithmetic does.
    const volatile double share = (centre_x - frame.left_margin) / static_cast<double>(frame.TrackWidth());
    const volatile double offset = share * (static_cast<double>(frame.maximum) - frame.minimum);
    // Truncates toward zero: x 170 with W 300 gives share 0.5 and value 50.
    return frame.minimum + static_cast<int>(offset);
}

int TimeLineHandleValue(const TimeLineFrame& frame, int edge_x)
{
    if (!frame.HasTrack())
        return frame.minimum;
    // Each step rounds to single precision, on x87 as well.
    const volatile float share =
        static_cast<float>(edge_x - frame.left_margin) / static_cast<float>(frame.TrackWidth());
    // Truncates toward zero as well, so a pixel just short of a value gives the value below.
    const volatile float offset = share * static_cast<float>(frame.maximum - frame.minimum);
    return frame.minimum + static_cast<int>(offset);
}

TimeLineRect TimeLineThumbRect(int centre_x)
{
    const int left = centre_x - kTimeLineThumbWidth / 2;
    return {left, kTimeLineTrackTop, left + kTimeLineThumbWidth, kTimeLineTrackTop + kTimeLineThumbHeight};
}

TimeLineRect TimeLineStartHandleRect(int right_x)
{
    return {right_x - kTimeLineHandleWidth, kTimeLineHandleTop, right_x, kTimeLineHandleBottom};
}

TimeLineRect TimeLineEndHandleRect(int left_x)
{
    return {left_x, kTimeLineHandleTop, left_x + kTimeLineHandleWidth, kTimeLineHandleBottom};
}

int TimeLineDragThumb(const TimeLineFrame& frame, int centre_x, int dx)
{
    // With no track pixels the thumb stays where it is.
    if (frame.TrackWidth() <= 0)
        return centre_x;
    return std::clamp(centre_x + dx, frame.left_margin, frame.TrackRight());
}

int TimeLineDragStartHandle(const TimeLineFrame& frame, int right_x, int dx, int end_left_x)
{
    // Stays put when the end handle lies left of the margin, where the clamp would have no room.
    if (end_left_x < frame.left_margin)
        return right_x;
    return std::clamp(right_x + dx, frame.left_margin, end_left_x);
}

int TimeLineDragEndHandle(const TimeLineFrame& frame, int left_x, int dx, int start_right_x)
{
    // Stays put when the start handle lies past the track's right end.
    if (frame.TrackRight() < start_right_x)
        return left_x;
    return std::clamp(left_x + dx, start_right_x, frame.TrackRight());
}

CutMarks SetCutPoint(CutMarks marks, int value)
{
    // From {-1, -1} a press at 40 gives {0, 40}, a press at 70 then {40, 70}, and a press at 20
    // then {70, 20}.
    return {marks.end == -1 ? 0 : marks.end, value};
}

namespace {

CutMarkPlace MarkAt(int x, bool lower)
{
    // The lower mark reaches left from x, the upper right from x, both ending on the track top.
    const int left = lower ? x - kTimeLineMarkWidth : x;
    return {{left, kTimeLineTrackTop - kTimeLineMarkHeight, left + kTimeLineMarkWidth, kTimeLineTrackTop},
            lower ? kLowerCutMarkBitmap : kUpperCutMarkBitmap};
}

} // namespace

CutMarkPlaces PlaceCutMarks(const TimeLineFrame& frame, CutMarks marks)
{
    CutMarkPlaces places = {};
    // A lone mark keeps its own side; equal marks bracket their pixel.
    const bool start_lower = marks.start == -1 || marks.end == -1 || marks.start <= marks.end;
    if (marks.start != -1)
        places.start = MarkAt(TimeLineValueToX(frame, marks.start), start_lower);
    if (marks.end != -1)
        places.end = MarkAt(TimeLineValueToX(frame, marks.end), !start_lower);
    return places;
}

TimeLineRect TimeLineCurrentTimeBox(const TimeLineFrame& frame, const TimeLineRect& thumb)
{
    int left = thumb.right + 5;
    // Flips to 2 pixels left of the thumb when the 44-pixel box would pass the track's right end.
    if (left + kTimeLineTextWidth > frame.TrackRight())
        left = thumb.left - 2 - kTimeLineTextWidth;
    return {left, thumb.top - kTimeLineTextHeight, left + kTimeLineTextWidth, thumb.top};
}

TimeLineRect TimeLineCutStartTimeBox(const TimeLineFrame& frame)
{
    // 3 pixels above the handles' bottom: top 43.
    const int top = kTimeLineHandleBottom - 3;
    return {frame.left_margin, top, frame.left_margin + kTimeLineTextWidth, top + kTimeLineTextHeight};
}

TimeLineRect TimeLineCutEndTimeBox(const TimeLineFrame& frame)
{
    const int top = kTimeLineHandleBottom - 3;
    return {frame.TrackRight() - kTimeLineTextWidth, top, frame.TrackRight(), top + kTimeLineTextHeight};
}

CutViewPercents CutViewRange(int minimum, int maximum, int start, int end)
{
    const float span = static_cast<float>(maximum - minimum);
    if (start == end || !(span > 0))
        return {true, 0, 0};
    // In single precision, each step stored as on x87.
    const auto percent = [&](int value) {
        const volatile float share = static_cast<float>(value - minimum) / span;
        const volatile float scaled = share * 100.0f;
        // Adding 0.5 before truncation rounds halves up for the non-negative shares of a range
        // start <= end.
        const volatile float rounded = scaled + 0.5f;
        return static_cast<int>(rounded);
    };
    int f = percent(end), g = percent(start);
    // Range 0..1000: start 0, end 4 give 0 and 0, so the end becomes 1; start 998, end 1000 give
    // 100 and 100, so the begin becomes 99; start 500, end 504 give 50 and 50, so the begin
    // becomes 49.
    if (g >= f) {
        if (g == 0)
            f = 1;
        else if (f == 100)
            g = 99;
        else
            g = f - 1;
    }
    return {false, g, f};
}

} // namespace kestrin
