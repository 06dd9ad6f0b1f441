// Downloads: per-item results, the lost-disk protocol and the thinning of
// the library's block progress.
#include "app/core/transfers/download_file.h"

#include "transfer_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using kestrin::CDownLoadFile;
using kestrin::kItemFailed;
using transfer_test::DownloadScript;
using transfer_test::FakeLibrary;
using transfer_test::MemoryFiles;
using transfer_test::Pattern;
using transfer_test::ProgressCall;
using transfer_test::ProgressRecorder;
using transfer_test::RunToEnd;

// Every test has three 1000-byte sources, queued as three items.
class DownloadFileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (const char* name : {"/d/a.tqv", "/d/b.tqv", "/d/c.tqv"})
            files.files[name] = Pattern(1000);
        downloader.AddItem(L"/d/a.tqv", L"out\\a");
        downloader.AddItem(L"/d/b.tqv", L"out\\b");
        downloader.AddItem(L"/d/c.tqv", L"out\\c");
    }

    void RunDownload() { RunToEnd(downloader, &ProgressRecorder::Callback, &progress); }

    MemoryFiles files;
    FakeLibrary library;
    CDownLoadFile downloader{files, library};
    ProgressRecorder progress;
};

TEST_F(DownloadFileTest, ALostDiskIsReleasedFoundAgainAndTheRunGoesOn)
{
    // Each script is one item's answer: a result code, a second value the journal shows next to a
    // failure, and the block progress the library reports.
    library.scripts = {{1, 0, {}}, {-3, 55, {}}, {1, 0, {}}};
    RunDownload();
    // After -3 on b the journal shows the failure, then state 2, a disk init and remount, state 3,
    // and then c's download.
    EXPECT_EQ(library.journal,
              (std::vector<std::string>{"tqv out\\a 1000", "tqv out\\b 1000", "failed /d/b.tqv -3 55",
                                        "state 2", "init disk", "remount", "state 3", "tqv out\\c 1000"}));
    EXPECT_EQ(progress.Calls(),
              (std::vector<ProgressCall>{{3, 0, 1000, 1000}, {3, 1, 1000, kItemFailed}, {3, 2, 1000, 1000}}));
}

TEST_F(DownloadFileTest, ADiskNotFoundAgainOnlyFailsTheItem)
{
    library.scripts = {{1, 0, {}}, {-3, 55, {}}, {1, 0, {}}};
    // When no disk is found again, neither the remount nor state 3 happens, and b is still failed.
    library.disksFound = 0;
    RunDownload();
    EXPECT_EQ(std::count(library.journal.begin(), library.journal.end(), "state 3"), 0);
    EXPECT_EQ(std::count(library.journal.begin(), library.journal.end(), "remount"), 0);
    EXPECT_EQ(progress.Calls()[1], (ProgressCall{3, 1, 1000, kItemFailed}));
}

TEST_F(DownloadFileTest, AnAviThatFailsIsDeletedAndMinusFiveMeansTheDiskWent)
{
    // With m_bTqv cleared the items download as .avi; b's existing file is deleted when b fails
    // with -5.
    downloader.m_bTqv = false;
    files.files["out\\b.avi"] = Pattern(10);
    library.scripts = {{1, 0, {}}, {-5, 0, {}}, {-6, 0, {}}};
    RunDownload();
    EXPECT_EQ(files.files.count("out\\b.avi"), 0u);
    // State 2 appears once: for -5, not for -6.
    EXPECT_EQ(std::count(library.journal.begin(), library.journal.end(), "state 2"), 1);
    EXPECT_EQ(progress.Calls().back(), (ProgressCall{3, 2, 1000, kItemFailed}));
}

// An earlier good copy of the recording is in the folder. The library's
// answers -1 to -3 come before the engine's conversion made the .avi; from
// -4 on the .avi there is this download's, cut short.
TEST_F(DownloadFileTest, AFailedAviDeletesOnlyAFileItsDownloadMade)
{
    // For each result, whether the failed download itself made the .avi.
    const struct
    {
        long result;
        bool made;
    } rows[] = {{-1, false}, {-2, false}, {-3, false}, {-4, true}, {-5, true}, {-6, true}};
    const std::vector<unsigned char> earlier = Pattern(10), cut_short = Pattern(3);
    for (const auto& row : rows) {
        MemoryFiles folder;
        folder.files["/d/a.tqv"] = Pattern(1000);
        folder.files["out\\a.avi"] = earlier;
        FakeLibrary failing;
        failing.scripts = {{row.result, 0, {}}};
        if (row.made)
            failing.beforeAnswer = [&] { folder.files["out\\a.avi"] = cut_short; };
        // Fresh fakes for each row, so no row sees another's files.
        CDownLoadFile one{folder, failing};
        one.m_bTqv = false;
        one.AddItem(L"/d/a.tqv", L"out\\a");
        ProgressRecorder reports;
        RunToEnd(one, &ProgressRecorder::Callback, &reports);
        EXPECT_EQ(reports.Calls().back(), (ProgressCall{1, 0, 1000, kItemFailed})) << row.result;
        const auto kept = folder.files.find("out\\a.avi");
        if (row.made)
            EXPECT_TRUE(kept == folder.files.end()) << row.result;
        else
            EXPECT_TRUE(kept != folder.files.end() && kept->second == earlier) << row.result;
    }
}

// The library reads a cancel between blocks and during the engine's drain:
// one at the last block, or while the engine writes out the file, still
// answers 1 for a file cut short.
TEST_F(DownloadFileTest, AnAviStoppedAfterItsLastBlockIsDeletedAndReportedFailed)
{
    downloader.m_bTqv = false;
    files.files["out\\a.avi"] = Pattern(10);
    // Stopping before the answer makes the answer of 1 count as failed: the file is deleted, a
    // cancel is sent, and the report after 500 is a failure.
    library.scripts = {{1, 0, {50, 100}}};
    library.beforeAnswer = [this] { downloader.RequestStop(); };
    RunDownload();
    EXPECT_EQ(files.files.count("out\\a.avi"), 0u);
    EXPECT_EQ(progress.Calls(), (std::vector<ProgressCall>{{3, 0, 1000, 500}, {3, 0, 1000, kItemFailed}}));
    EXPECT_EQ(library.journal, (std::vector<std::string>{"avi out\\a 1000", "cancel"}));
}

TEST_F(DownloadFileTest, BlockProgressIsThinnedAndTheEndComesAfterTheFiles)
{
    downloader.ClearItems();
    downloader.AddItem(L"/d/a.tqv", L"out\\a");
    downloader.AddItem(L"/d/b.tqv", L"out\\b");
    // In these cases a block value is reported as ten times itself, only when it is at least 2
    // above the last one reported; a 100 is never reported alone, and each item's 1000 comes at
    // its end.
    library.scripts = {{1, 0, {0, 1, 2, 3, 5, 99, 100}}, {1, 0, {1, 2}}};
    RunDownload();
    EXPECT_EQ(progress.Calls(), (std::vector<ProgressCall>{{2, 0, 1000, 20},
                                                           {2, 0, 1000, 50},
                                                           {2, 0, 1000, 990},
                                                           {2, 0, 1000, 1000},
                                                           {2, 1, 1000, 20},
                                                           {2, 1, 1000, 1000}}));
}

TEST_F(DownloadFileTest, ASourceOfUnknownLengthStillEnds)
{
    downloader.ClearItems();
    downloader.AddItem(L"/d/missing.tqv", L"out\\m");
    RunDownload();
    // A source that is not there is downloaded with length 0, and its one report has 0 of 0 done.
    EXPECT_EQ(library.journal, (std::vector<std::string>{"tqv out\\m 0"}));
    EXPECT_EQ(progress.Calls(), (std::vector<ProgressCall>{{1, 0, 0, 0}}));
}

TEST_F(DownloadFileTest, StopCancelsTheLibrarysDownload)
{
    // Stop sends the library a cancel even with no download running.
    downloader.Stop();
    EXPECT_EQ(library.journal, (std::vector<std::string>{"cancel"}));
}

} // namespace
