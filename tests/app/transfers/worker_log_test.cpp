// What the workers write to the log: their thread's start and end, and
// each item the downloader finished while it ran.
#include "app/core/transfers/cut_file.h"
#include "app/core/transfers/download_file.h"
#include "app/core/transfers/water_mark_check.h"

#include "transfer_fakes.h"

#include <gtest/gtest.h>

namespace {

using transfer_test::FakeLibrary;
using transfer_test::FakePorts;
using transfer_test::MemoryFiles;
using transfer_test::Pattern;
using transfer_test::ProgressRecorder;
using transfer_test::RecordingLog;
using transfer_test::RunToEnd;

class WorkerLog : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The sizes appear again as the downloader's "Total" lines.
        files.files["/d/a.tqv"] = Pattern(1000);
        files.files["/d/b.tqv"] = Pattern(3000);
    }
    // The lines the worker's run wrote.
    std::vector<std::string> LinesOfRun(kestrin::TransferWorker& worker)
    {
        // The log lives only in this call; its lines are copied out after RunToEnd has joined the
        // worker.
        RecordingLog log;
        worker.SetLog(&log);
        ProgressRecorder progress;
        RunToEnd(worker, &ProgressRecorder::Callback, &progress);
        return log.Lines();
    }

    MemoryFiles files;
    FakePorts ports;
    FakeLibrary library;
};

TEST_F(WorkerLog, TheDownloaderWritesEachItemItFinishedAndItsEnd)
{
    kestrin::CDownLoadFile downloader(files, library);
    downloader.AddItem(L"/d/a.tqv", L"out\\a");
    downloader.AddItem(L"/d/b.tqv", L"out\\b");
    // The first item answers -3 and the second 1; the DownLoaded count still reaches 2, so it
    // counts both items.
    library.scripts = {{-3, 0, {}}, {1, 0, {}}}; // a failed item is finished too
    // Each line is "function: text", or "debugger: " for debug output with its own trailing
    // newline.
    EXPECT_EQ(LinesOfRun(downloader), (std::vector<std::string>{"DownLoadProc: DownLoadProc线程开始！",
                                                      "CDownLoadFile::DownLoadThread: Total: 1000, DownLoaded: 1",
                                                      "CDownLoadFile::DownLoadThread: Total: 3000, DownLoaded: 2",
                                                      "debugger: DownLoadThread end!\n",
                                                      "DownLoadProc: DownLoadProc线程结束！"}));
}

TEST_F(WorkerLog, TheCutterAndTheCheckWriteTheirStartAndEnd)
{
    kestrin::CCutFile cutter(files, ports);
    cutter.AddTask(kestrin::CutTask{L"/d/a.tqv", L"clip.tqv", 0, 500, false});
    // The cut writes only its thread's start and end lines, and no line per task.
    EXPECT_EQ(LinesOfRun(cutter),
              (std::vector<std::string>{"CutFileProc: CutFileProc线程开始！", "CutFileProc: CutFileProc线程结束！"}));

    kestrin::CWaterMarkCheck check(files, ports);
    check.AddFile(L"/d/a.tqv");
    // A second worker on the same fakes writes only its own start and end; each run has a fresh
    // log.
    EXPECT_EQ(LinesOfRun(check), (std::vector<std::string>{"WatermarkCheckProc: 水印检测线程开始！",
                                                           "WatermarkCheckProc: 水印检测线程结束！"}));
}

} // namespace
