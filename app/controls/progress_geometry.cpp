/*
 * Splits a progress range into the done part's width in pixels and a whole percentage.
 */
#include "app/controls/progress_geometry.h"

namespace kestrin {

ProgressSplit SplitProgress(int lower, int upper, int pos, int width)
{
    if (upper == lower)
        return {0, 0};
    // The range is subtracted in double. For example, lower 0, upper 200, pos 50 and width 120
    // give 0.25, so 30 pixels and 25 percent, both truncated.
    const double done = static_cast<double>(pos - lower) / (static_cast<double>(upper) - lower);
    return {static_cast<int>(done * width), static_cast<int>(done * 100)};
}

} // namespace kestrin
