// The skinned slider's arithmetic: where the thumb stands for a value, which
// value a thumb place means, and a track press's step toward a target.
#pragma once

namespace kestrin {

struct SliderPoint
{
    int x, y;
};

// A slider's client size, range and axis.
struct SliderFrame
{
    int width, height;
    int min, max;
    bool vertical;
};

// Left (top) edge of a thumb image of (thumb_width, thumb_height) for a
// value; (0, 0) for an empty range or an empty image. The minimum of a
// vertical slider is at the bottom.
SliderPoint SliderThumbPlace(const SliderFrame& frame, int value, int thumb_width, int thumb_height);

// The value whose thumb stands at a place, clamped to the range; 0 (not the
// minimum) when the range, the width or the track is empty.
int SliderValueAt(const SliderFrame& frame, SliderPoint place, int thumb_width, int thumb_height);

// One step from pos toward target, clamped to the range.
int SliderStepToward(int pos, int target, int step, int min, int max);

} // namespace kestrin
