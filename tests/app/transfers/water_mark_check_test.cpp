// Watermark checks: failures kept per file with their frame times, the
// verdict after the engine has worked through the file, files that fail.
#include "app/core/transfers/water_mark_check.h"

#include "tests/scoped_time_zone.h"
#include "transfer_fakes.h"

#include <gtest/gtest.h>

namespace {

using kestrin::CWaterMarkCheck;
using kestrin::kItemFailed;
using kestrin::WaterMarkFailure;
using kestrin::WaterMarkFailures;
using test_support::ScopedTimeZone;
using transfer_test::FakePorts;
using transfer_test::MemoryFiles;
using transfer_test::Pattern;
using transfer_test::ProgressCall;
using transfer_test::RunToEnd;

// One item's end: its index, its done value and whether failures were kept by then.
struct Verdict
{
    std::uint32_t index;
    std::uint32_t done;
    bool failures;
};

// Takes the verdict where the main window does: when an item ends.
struct VerdictRecorder
{
    static void TRANSFER_CALL Callback(std::uint32_t, std::uint32_t index, std::uint32_t total,
                                       std::uint32_t done, void* user)
    {
        auto* self = static_cast<VerdictRecorder*>(user);
        // Only an item's end is recorded, either done equal to total or kItemFailed. HasFailures
        // is asked right then, so the verdict shows only what the check held before that report.
        if (done == total || done == kItemFailed)
            self->verdicts.push_back({index, done, self->check->HasFailures(index)});
    }
    CWaterMarkCheck* check;
    std::vector<Verdict> verdicts;
};

class WaterMarkCheckTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Sizes the item ends are checked against: a ends at 1300 and c at 700.
        files.files["a.tqv"] = Pattern(1300);
        files.files["c.tqv"] = Pattern(700);
        // Results arrive on the third poll after a file's last data, as they would once the engine
        // has worked through it.
        ports.busyPolls = 3;
    }

    void RunCheck() { RunToEnd(check, &VerdictRecorder::Callback, &recorder); }

    MemoryFiles files;
    FakePorts ports;
    // Members initialize in declaration order, so files and ports exist before the check takes
    // them, and the check before the recorder points at it.
    CWaterMarkCheck check{files, ports};
    VerdictRecorder recorder{&check, {}};
};

TEST_F(WaterMarkCheckTest, FailuresAreKeptPerFileAndJudgedAfterTheDrain)
{
    ScopedTimeZone zone("UTC0");
    check.AddFile(L"a.tqv");
    check.AddFile(L"missing.tqv");
    check.AddFile(L"c.tqv");
    // 2012-05-01 10:00:00 and 10:00:01 UTC.
    ports.results = {{{1, 1335866400}, {2, 1335866400}, {3, 1335866401}}, {}, {{1, 1335866400}}};
    RunCheck();

    WaterMarkFailures failures;
    check.GetFailures(0, &failures);
    ASSERT_EQ(failures.size(), 2u);
    // Results 2 and 3 are kept as these two codes; result 1 leaves no failure, since only two are
    // kept.
    EXPECT_EQ(failures[0].code, WaterMarkFailure::kWaterMarkError);
    EXPECT_EQ(failures[0].frameTime, L"2012-05-01 10:00:00");
    EXPECT_EQ(failures[1].code, WaterMarkFailure::kFrameError);
    EXPECT_EQ(failures[1].frameTime, L"2012-05-01 10:00:01");
    check.GetFailures(2, &failures);
    // Fetching the failures of c empties the vector, so a stale result from a would show here.
    EXPECT_TRUE(failures.empty());

    ASSERT_EQ(recorder.verdicts.size(), 3u);
    EXPECT_TRUE(recorder.verdicts[0].failures);
    EXPECT_EQ(recorder.verdicts[0].done, 1300u);
    EXPECT_EQ(recorder.verdicts[1].done, kItemFailed);
    EXPECT_FALSE(recorder.verdicts[2].failures);
    // 1300 + 700: the missing file feeds nothing.
    EXPECT_EQ(ports.fed.size(), 2000u);
}

TEST_F(WaterMarkCheckTest, APortThatDoesNotPlayFailsTheFileAndClosesThePort)
{
    ports.playFails = true;
    check.AddFile(L"a.tqv");
    RunCheck();
    // A failed play still closes port 151, and nothing is stopped or recorded first.
    EXPECT_EQ(ports.journal, (std::vector<std::string>{"open 151", "play 151", "close 151"}));
    ASSERT_EQ(recorder.verdicts.size(), 1u);
    EXPECT_EQ(recorder.verdicts[0].done, kItemFailed);
}

// The engine calls the check in its own frames: a failure the check cannot
// keep (no memory) must not come back there, and must not pass the file.
TEST_F(WaterMarkCheckTest, AFailureThatCannotBeKeptFailsTheFileAndReachesNoEngineFrame)
{
    ScopedTimeZone zone("UTC0");
    check.AddFile(L"a.tqv");
    check.AddFile(L"c.tqv");
    ports.results = {{{2, 1335866400}}, {{3, 1335866401}}};
    // File 0's result cannot be kept, so a has to fail without an exception reaching the engine.
    ports.memoryRunsOutAtFile = 0;
    RunCheck();
    EXPECT_EQ(ports.exceptionsReachingEngine, 0);
    ASSERT_EQ(recorder.verdicts.size(), 2u);
    EXPECT_EQ(recorder.verdicts[0].done, kItemFailed);
    // File 1 delivers its result normally, so c ends whole with a failure kept.
    EXPECT_EQ(recorder.verdicts[1].done, 700u) << "the next file is checked as before";
    EXPECT_TRUE(recorder.verdicts[1].failures);
}

TEST(FrameTime, FormatsLocalTimeAndRefusesWhatCannotBeConverted)
{
    ScopedTimeZone zone("UTC0");
    std::wstring text = L"x";
    // Time 0 in UTC0 formats as the epoch.
    EXPECT_TRUE(kestrin::FormatFrameTime(0, &text));
    EXPECT_EQ(text, L"1970-01-01 00:00:00");
    EXPECT_FALSE(kestrin::FormatFrameTime(-1, &text));
    // A refused time also clears the text it was given.
    EXPECT_TRUE(text.empty());
}

} // namespace
