// The progress bar's split between its done and rest parts and the
// percentage written over it.
#pragma once

namespace kestrin {

struct ProgressSplit
{
    int done_width; // the done part runs from 0 to here
    int percent;
};

// A range of zero width reads as nothing done (the control keeps such a
// range when asked for it) rather than a division by zero.
ProgressSplit SplitProgress(int lower, int upper, int pos, int width);

} // namespace kestrin
