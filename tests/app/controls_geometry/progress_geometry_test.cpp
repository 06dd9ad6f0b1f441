// The progress bar's split and percentage.
#include "app/controls/progress_geometry.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase
{
    int lower, upper, pos, width;
    int done_width, percent;
};

const SplitCase kSplits[] = {
    {0, 100, 0, 200, 0, 0},
    {0, 100, 100, 200, 200, 100},
    {0, 100, 33, 200, 66, 33},
    {0, 100, 1, 99, 0, 1}, // truncated, not rounded
    {10, 20, 15, 101, 50, 50},
    {0, 1000, 999, 300, 299, 99},
    {50, 50, 50, 200, 0, 0}, // a range of zero width: nothing done, no division
    {0, 0, 0, 200, 0, 0},
};

TEST(ProgressGeometry, Split)
{
    for (const SplitCase& c : kSplits) {
        const kestrin::ProgressSplit got = kestrin::SplitProgress(c.lower, c.upper, c.pos, c.width);
        EXPECT_EQ(got.done_width, c.done_width) << c.pos << " of " << c.lower << ".." << c.upper;
        EXPECT_EQ(got.percent, c.percent) << c.pos << " of " << c.lower << ".." << c.upper;
    }
}

} // namespace
