// Clip cuts: byte ranges in 2048-byte blocks, AVI through a stream port,
// and clips that do not come out whole.
#include "app/core/transfers/cut_file.h"

#include "transfer_fakes.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using kestrin::CCutFile;
using kestrin::CutTask;
using kestrin::kItemFailed;
using transfer_test::FakePorts;
using transfer_test::MemoryFiles;
using transfer_test::Pattern;
using transfer_test::ProgressCall;
using transfer_test::ProgressRecorder;
using transfer_test::RunToEnd;

// Every test cuts from a 20000-byte source file of known bytes.
class CutFileTest : public ::testing::Test
{
  protected:
    void SetUp() override { files.files["src.tqv"] = Pattern(20000); }

    // Runs the cutter through all its tasks, recording every progress report.
    void RunCut() { RunToEnd(cutter, &ProgressRecorder::Callback, &progress); }

    // The source's bytes from begin up to but not including end, as a clip of that range must
    // hold.
    std::vector<unsigned char> Range(std::size_t begin, std::size_t end)
    {
        const std::vector<unsigned char>& source = files.files["src.tqv"];
        return std::vector<unsigned char>(source.begin() + begin, source.begin() + end);
    }

    MemoryFiles files;
    FakePorts ports;
    // Built after the fakes it is given.
    CCutFile cutter{files, ports};
    ProgressRecorder progress;
};

TEST_F(CutFileTest, ARangeOf5000BytesIsCopiedInThreeSteps)
{
    // Source, target, begin and end offsets, and whether to cut to the end of the source.
    cutter.AddTask(CutTask{L"src.tqv", L"clip.tqv", 1000, 6000, false});
    RunCut();
    EXPECT_EQ(files.files["clip.tqv"], Range(1000, 6000));
    // 5000 bytes go in two full 2048-byte blocks and then the remaining 904; each report carries
    // the task count, the index, the clip length and the bytes done.
    EXPECT_EQ(progress.Calls(),
              (std::vector<ProgressCall>{{1, 0, 5000, 2048}, {1, 0, 5000, 4096}, {1, 0, 5000, 5000}}));
}

TEST_F(CutFileTest, ARangeOfWholeBlocksHasNoRemainderStep)
{
    // 4096 bytes are exactly two blocks, so no third report follows.
    cutter.AddTask(CutTask{L"src.tqv", L"clip.tqv", 0, 4096, false});
    RunCut();
    EXPECT_EQ(files.files["clip.tqv"], Range(0, 4096));
    EXPECT_EQ(progress.Calls().size(), 2u);
}

TEST_F(CutFileTest, ACutToTheEndStopsAtTheFileLength)
{
    // With the last field true the end offset of 0 is not used; the clip runs to the file's
    // length, 20000 - 15000 = 5000 bytes.
    cutter.AddTask(CutTask{L"src.tqv", L"clip.tqv", 15000, 0, true});
    RunCut();
    EXPECT_EQ(files.files["clip.tqv"], Range(15000, 20000));
    EXPECT_EQ(progress.Calls().back(), (ProgressCall{1, 0, 5000, 5000}));
}

// Items that cannot come out whole are reported failed and leave no file;
// the run goes on with the next item.
TEST_F(CutFileTest, ClipsThatAreNotWholeFailAndLeaveNoFile)
{
    // The failures, item by item: begin equals end, begin lies after end, a 3000-byte source cut
    // to 5000, reads that fail after 2048 bytes, a source that does not exist, and a target whose
    // close fails.
    files.files["short.tqv"] = Pattern(3000);
    files.failReadsAfter["gone.tqv"] = 2048;
    files.files["gone.tqv"] = Pattern(8000);
    files.failCloses.insert("unclosed.tqv");
    cutter.AddTask(CutTask{L"src.tqv", L"empty.tqv", 6000, 6000, false});
    cutter.AddTask(CutTask{L"src.tqv", L"reversed.tqv", 6000, 1000, false});
    cutter.AddTask(CutTask{L"short.tqv", L"short_clip.tqv", 0, 5000, false});
    cutter.AddTask(CutTask{L"gone.tqv", L"gone_clip.tqv", 0, 8000, false});
    cutter.AddTask(CutTask{L"missing.tqv", L"missing_clip.tqv", 0, 8000, false});
    cutter.AddTask(CutTask{L"src.tqv", L"unclosed.tqv", 0, 5000, false});
    cutter.AddTask(CutTask{L"src.tqv", L"good.tqv", 0, 100, false});
    RunCut();
    for (const char* target :
         {"empty.tqv", "reversed.tqv", "short_clip.tqv", "gone_clip.tqv", "missing_clip.tqv", "unclosed.tqv"})
        EXPECT_EQ(files.files.count(target), 0u) << target;
    std::vector<std::uint32_t> failed;
    for (const ProgressCall& call : progress.Calls())
        if (call.done == kItemFailed)
            failed.push_back(call.index);
    // Items 0 to 5 each end in a failure report.
    EXPECT_EQ(failed, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    // The last report is the good item, index 6 of 7 tasks, with all 100 bytes done.
    EXPECT_EQ(progress.Calls().back(), (ProgressCall{7, 6, 100, 100}));
    EXPECT_EQ(files.files["good.tqv"], Range(0, 100));
}

TEST_F(CutFileTest, StopDeletesThePartialClip)
{
    std::atomic<int> reads{0};
    // The third read asks for a stop, partway through the 20000-byte clip.
    files.onRead = [&] {
        if (++reads == 3)
            cutter.RequestStop();
    };
    cutter.AddTask(CutTask{L"src.tqv", L"clip.tqv", 0, 20000, false});
    cutter.AddTask(CutTask{L"src.tqv", L"next.tqv", 0, 100, false});
    RunCut();
    EXPECT_EQ(files.files.count("clip.tqv"), 0u);
    // The stop also ends the run, so the next task makes no file.
    EXPECT_EQ(files.files.count("next.tqv"), 0u);
    for (const ProgressCall& call : progress.Calls())
        EXPECT_LT(call.done, 20000u);
}

TEST_F(CutFileTest, AviClipsAreFedThroughPort150)
{
    // With m_bAvi set, the clip's bytes go to port 150 rather than to a file, between the port's
    // opening and its closing in the journal's order.
    cutter.m_bAvi = true;
    cutter.AddTask(CutTask{L"src.tqv", L"clip.avi", 1000, 6000, false});
    RunCut();
    EXPECT_EQ(ports.fed, Range(1000, 6000));
    EXPECT_EQ(ports.journal, (std::vector<std::string>{"open 150", "play 150", "avi clip.avi",
                                                       "stop record 150", "stop 150", "close 150"}));
    EXPECT_EQ(progress.Calls().back(), (ProgressCall{1, 0, 5000, 5000}));
}

TEST_F(CutFileTest, AnAviTheEngineLeftNotWholeOnTheDriveFailsAndIsDeleted)
{
    cutter.m_bAvi = true;
    // The port reports its recording as not whole, and the test leaves a file where the engine
    // would have written it.
    ports.recordWhole = false;
    files.files["clip.avi"] = Pattern(100); // as the engine left it
    cutter.AddTask(CutTask{L"src.tqv", L"clip.avi", 1000, 6000, false});
    RunCut();
    EXPECT_EQ(files.files.count("clip.avi"), 0u);
    EXPECT_EQ(progress.Calls().back(), (ProgressCall{1, 0, 5000, kItemFailed}));
    EXPECT_EQ(ports.journal, (std::vector<std::string>{"open 150", "play 150", "avi clip.avi",
                                                       "stop record 150", "stop 150", "close 150"}));
}

TEST_F(CutFileTest, AnAviPortThatDoesNotOpenFailsTheItem)
{
    cutter.m_bAvi = true;
    // When the port does not open, the item fails at once and no bytes are fed.
    ports.openFails = true;
    cutter.AddTask(CutTask{L"src.tqv", L"clip.avi", 1000, 6000, false});
    RunCut();
    EXPECT_EQ(progress.Calls(), (std::vector<ProgressCall>{{1, 0, 5000, kItemFailed}}));
    EXPECT_TRUE(ports.fed.empty());
    // What the failed open left of the port goes before its next open.
    EXPECT_EQ(ports.journal, (std::vector<std::string>{"open 150", "close 150"}));
}

} // namespace
