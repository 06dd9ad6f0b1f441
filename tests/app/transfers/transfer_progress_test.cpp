// Percents of transfer items and their thinning.
#include "app/core/transfers/transfer_progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kestrin::DownloadPercentFilter;
using kestrin::PercentSteps;
using kestrin::TransferPercent;

TEST(TransferProgress, PercentTruncatesAndAnEmptyItemIsComplete)
{
    EXPECT_EQ(TransferPercent(1000, 999), 99);
    EXPECT_EQ(TransferPercent(3, 1), 33);
    EXPECT_EQ(TransferPercent(1000, 1000), 100);
    EXPECT_EQ(TransferPercent(0, 0), 100);
    EXPECT_EQ(TransferPercent(0xFFFFFFFFu, 0xFFFFFFFEu), 99);
}

TEST(TransferProgress, DownloadBlocksPassInStepsOfTwo)
{
    DownloadPercentFilter filter;
    std::vector<int> passed;
    for (const int percent : {0, 1, 2, 3, 5})
        if (filter.Offer(100, static_cast<std::uint32_t>(percent)))
            passed.push_back(percent);
    EXPECT_EQ(passed, (std::vector<int>{2, 5}));
    // The end is the worker's to report, once the files are whole.
    EXPECT_FALSE(filter.Offer(100, 100));
    EXPECT_FALSE(filter.Offer(0, 0));
    filter.Reset();
    EXPECT_TRUE(filter.Offer(100, 2));
}

TEST(TransferProgress, StepsStartAfreshPerItemAndRun)
{
    PercentSteps steps;
    EXPECT_TRUE(steps.Changed(0, 100));
    EXPECT_FALSE(steps.Changed(0, 100));
    // The next item's 100 passes although the last value was 100.
    EXPECT_TRUE(steps.Changed(1, 100));
    steps.Reset();
    EXPECT_TRUE(steps.Changed(1, 100));
    EXPECT_TRUE(steps.Changed(1, 0) && steps.Changed(1, 100));
}

} // namespace
