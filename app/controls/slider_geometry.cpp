/*
 * Converts between slider values and thumb places with 64-bit integer arithmetic. SliderThumbPlace
 * turns a value into the thumb's left (top) corner, and SliderValueAt turns such a corner back
 * into a value. Both use the same travel: the frame's extent less the thumb's, along the slider's
 * axis. SliderStepToward moves a position by one step on its own.
 */
#include "app/controls/slider_geometry.h"

#include <algorithm>

namespace kestrin {

// The products are formed before the division; in 64 bits they cannot overflow.
SliderPoint SliderThumbPlace(const SliderFrame& frame, int value, int thumb_width, int thumb_height)
{
    const long long range = static_cast<long long>(frame.max) - frame.min;
    if (range <= 0 || (thumb_width == 0 && thumb_height == 0))
        return {0, 0};
    const long long offset = static_cast<long long>(value) - frame.min;
    if (frame.vertical) {
        const int travel = frame.height - thumb_height;
        // Example: height 100, thumb 20, range 0..10, value 3: travel 80, and 80 - 80*3/10 puts
        // the thumb 56 from the top; SliderValueAt turns y 56 back into along 24 and value 3.
        return {(frame.width - thumb_width) / 2, static_cast<int>(travel - travel * offset / range)};
    }
    return {static_cast<int>(offset * (frame.width - thumb_width) / range), (frame.height - thumb_height) / 2};
}

int SliderValueAt(const SliderFrame& frame, SliderPoint place, int thumb_width, int thumb_height)
{
    const long long range = static_cast<long long>(frame.max) - frame.min;
    if (range <= 0 || frame.width == 0)
        return 0;
    const int travel = frame.vertical ? frame.height - thumb_height : frame.width - thumb_width;
    if (travel <= 0)
        return 0;
    const long long along = frame.vertical ? travel - place.y : place.x;
    const long long value = frame.min + range * along / travel;
    return static_cast<int>(std::clamp<long long>(value, frame.min, frame.max));
}

int SliderStepToward(int pos, int target, int step, int min, int max)
{
    if (target > pos)
        pos += step;
    else if (target < pos)
        pos -= step;
    // Not std::clamp: an owner may leave the range reversed.
    return std::max(min, std::min(pos, max));
}

} // namespace kestrin
