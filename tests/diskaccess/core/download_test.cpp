// Downloads of recordings: the .tqv copy and its side index over a disk
// image through the exports, and every step's failure with stand-ins for the
// vehicle disk, the PC's files and the engine's stream port.
#include "diskaccess/disk_download.h"
#include "diskaccess/dornick_api.h"
#include "diskaccess/stream_port.h"
#include "tests/diskaccess/core/fake_disk_files.h"
#include "tests/diskaccess/support/recorder_disk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using dornick::CDiskDownload;
using dornick_test::FileExists;
using dornick_test::MemorySource;
using dornick_test::ReadFile;
using dornick_test::TempPath;
using dornick_test::Wide;

// Keeps the values of the last progress callback and how many callbacks came.
struct Progress
{
    std::uint32_t calls = 0;
    std::uint32_t total = 0;
    std::uint32_t done = 0;
    std::intptr_t handle = 0;
};

// user must point at a Progress; each call overwrites the previous values.
void DORNICK_CALL OnProgress(std::intptr_t handle, std::uint32_t total, std::uint32_t done, void* user)
{
    Progress& p = *static_cast<Progress*>(user);
    ++p.calls;
    p.total = total;
    p.done = done;
    p.handle = handle;
}

// Byte i is i × 7 + seed + i / 512, cut to 8 bits. The i / 512 term shifts every 512-byte block:
// with seed 3, byte 0 is 3 but byte 512 is 4. A block copied to the wrong place therefore shows
// up.
std::vector<std::uint8_t> Pattern(std::size_t n, std::uint8_t seed)
{
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + seed + (i >> 9));
    return bytes;
}

// A recording whose served bytes begin with a TQII block of `index` bytes.
MemorySource::File WithIndexBlock(std::uint32_t index, std::size_t length)
{
    MemorySource::File file;
    file.bytes = Pattern(length, 3);
    std::copy_n("TQII", 4, file.bytes.begin());
    for (int i = 0; i < 4; ++i)
        file.bytes[4 + i] = static_cast<std::uint8_t>(index >> (8 * i));
    return file;
}

const char kSource[] = "/mnt/idea0/2013-03-09/001/rec.tqv";
// The side index sits beside the recording, with the same name and the extension .idx.
const char kSideIndex[] = "/mnt/idea0/2013-03-09/001/rec.idx";

class Download : public ::testing::Test
{
  protected:
    // The download adds ".tqv", ".idx" or ".avi" to this base.
    std::wstring Base() const { return Wide(folder_.path() + "/copy"); }
    std::string Tqv() const { return folder_.path() + "/copy.tqv"; }
    std::string Idx() const { return folder_.path() + "/copy.idx"; }
    // Flag 0; progress goes to progress_ unless the test passes its own.
    long Tqv(CDiskDownload& download, Progress* progress = nullptr)
    {
        return download.DownloadTqv(Base().c_str(), Wide(kSource).c_str(), 0, OnProgress,
                                    progress ? progress : &progress_);
    }

    TempPath folder_{"-download"};
    MemorySource source_;
    // Takes the download's writes to the PC and can fail a chosen write or close; source_ serves
    // recordings from memory.
    dornick_test::FailingFiles files_;
    Progress progress_;
    // The downloads write inside folder_, so it must exist first.
    void SetUp() override { std::filesystem::create_directory(folder_.path()); }
};

TEST_F(Download, AnIndexBlockServedInFrontIsTakenOff)
{
    source_.files[kSource] = WithIndexBlock(4096, 1000000);
    source_.files[kSideIndex].bytes = Pattern(700, 9);
    CDiskDownload download(files_, source_);
    EXPECT_EQ(Tqv(download), 1);
    const std::vector<std::uint8_t> copy = ReadFile(Tqv());
    // 1000000 − 4096 = 995904 bytes remain after the index block.
    ASSERT_EQ(copy.size(), 995904u);
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), source_.files[kSource].bytes.begin() + 4096));
    EXPECT_EQ(progress_.total, 995904u);
    EXPECT_EQ(progress_.done, 995904u);
    // 995904 / 512 = 1945.125, so the last block is partial and 1946 callbacks come.
    EXPECT_EQ(progress_.calls, (995904u + 511) / 512) << "after every 512-byte block";
    EXPECT_NE(progress_.handle, 0);
    EXPECT_EQ(ReadFile(Idx()), source_.files[kSideIndex].bytes);
    // Every handle the download opened on the source has been closed.
    EXPECT_EQ(source_.open_handles, 0);
}

TEST_F(Download, AnIndexLengthOutsideEightToTheTotalIsNotUsed)
{
    // 4 is below 8, 2000 equals the 2000-byte total and 5000 is beyond it. In each case the whole
    // recording is copied as it is.
    for (const std::uint32_t index : {4u, 2000u, 5000u}) {
        source_.files[kSource] = WithIndexBlock(index, 2000);
        CDiskDownload download(files_, source_);
        EXPECT_EQ(Tqv(download), -5) << index; // no side file: the .tqv stays
        EXPECT_EQ(ReadFile(Tqv()).size(), 2000u) << index;
    }
}

TEST_F(Download, AMissingSideFileLeavesTheCopyAndAnEmptyIndex)
{
    source_.files[kSource].bytes = Pattern(3000, 1);
    CDiskDownload download(files_, source_);
    EXPECT_EQ(Tqv(download), -5);
    EXPECT_EQ(ReadFile(Tqv()), source_.files[kSource].bytes);
    EXPECT_TRUE(FileExists(Idx()));
    EXPECT_EQ(ReadFile(Idx()).size(), 0u);
}

TEST_F(Download, AnEmptySideFileLeavesNoIndex)
{
    source_.files[kSource].bytes = Pattern(3000, 1);
    // operator[] creates the side file with no bytes.
    source_.files[kSideIndex];
    CDiskDownload download(files_, source_);
    EXPECT_EQ(Tqv(download), 1);
    EXPECT_FALSE(FileExists(Idx()));
}

struct FailureCase
{
    const char* name;
    // 1-based count of writes over both files. At 512 bytes a write, the 3000-byte source takes
    // writes 1–6 into the .tqv and write 7 starts the .idx.
    int fail_write;           // 0: none
    // 1 fails the .tqv's close and 2 fails the .idx's close.
    int fail_close;           // 0: none
    std::uint32_t fail_after; // source bytes readable before the device fails
    long result;
    bool tqv_left;
    bool idx_left;
    std::uint32_t error_left; // the system's error the caller reads afterwards
};

class DownloadFailure : public Download, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(DownloadFailure, LeavesNoHalfFile)
{
    const FailureCase& c = GetParam();
    source_.files[kSource].bytes = Pattern(3000, 1);
    source_.files[kSource].fail_after = c.fail_after;
    // The system error the source reports once it stops serving bytes.
    source_.files[kSource].error = 55;
    source_.files[kSideIndex].bytes = Pattern(1500, 2);
    files_.fail_write = c.fail_write;
    files_.fail_close = c.fail_close;
    CDiskDownload download(files_, source_);
    EXPECT_EQ(Tqv(download), c.result) << c.name;
    EXPECT_EQ(FileExists(Tqv()), c.tqv_left) << c.name;
    EXPECT_EQ(FileExists(Idx()), c.idx_left) << c.name;
    EXPECT_EQ(source_.open_handles, 0) << c.name;
    EXPECT_EQ(source_.LastError(), c.error_left) << c.name;
}

const std::uint32_t kClosed = MemorySource::kCloseError;
// Any failure on the .tqv answers -3 and leaves neither file. A failure on the .idx answers -4,
// keeps the finished .tqv and removes the .idx. A device that fails after 1024 bytes, or at once,
// also answers -3, and its error 55 is left for the caller.
INSTANTIATE_TEST_SUITE_P(
    Download, DownloadFailure,
    ::testing::Values(FailureCase{"a .tqv write fails", 3, 0, ~0u, -3, false, false, 0},
                      FailureCase{"the .tqv's close fails", 0, 1, ~0u, -3, false, false, kClosed},
                      FailureCase{"an .idx write fails", 7, 0, ~0u, -4, true, false, kClosed},
                      FailureCase{"the .idx's close fails", 0, 2, ~0u, -4, true, false, kClosed},
                      FailureCase{"the device goes away", 0, 0, 1024, -3, false, false, 55},
                      FailureCase{"nothing readable", 0, 0, 0, -3, false, false, 55}));

TEST_F(Download, AnUnopenedSourceOrDestinationFails)
{
    CDiskDownload download(files_, source_);
    // No source file is served at all.
    EXPECT_EQ(Tqv(download), -2);
    EXPECT_FALSE(FileExists(Tqv()));
    // A lone surrogate cannot be converted to a narrow path, so the source cannot be opened: -2.
    const std::wstring unconvertible = L"/mnt/idea0/2013-03-09/001/\xD800.tqv";
    source_.files[kSource].bytes = Pattern(100, 1);
    EXPECT_EQ(download.DownloadTqv(Base().c_str(), unconvertible.c_str(), 0, nullptr, nullptr), -2);
    const std::wstring no_folder = Wide(folder_.path() + "/none/copy");
    // The destination folder does not exist, so the copy cannot be created: -1.
    EXPECT_EQ(download.DownloadTqv(no_folder.c_str(), Wide(kSource).c_str(), 0, nullptr, nullptr), -1);
}

// The download's own files: a cancel while the side index is copied.
class CancellingFiles : public dornick_test::FailingFiles
{
  public:
    CDiskDownload* download = nullptr;
    int cancel_at_write = 0;
    // The count runs over both files' writes. Cancel is called before the write goes on, so the
    // download sees it at its next check.
    bool Write(void* file, const void* data, std::uint32_t bytes) override
    {
        if (++count_ == cancel_at_write)
            download->Cancel();
        return FailingFiles::Write(file, data, bytes);
    }

  private:
    int count_ = 0;
};

TEST_F(Download, ACancelWhileTheIndexIsCopiedLeavesNoFile)
{
    source_.files[kSource].bytes = Pattern(1024, 1);
    source_.files[kSideIndex].bytes = Pattern(2048, 2);
    CancellingFiles files;
    CDiskDownload download(files, source_);
    files.download = &download;
    // 1024 bytes take two writes into the .tqv, so write 3 is the .idx's first block.
    files.cancel_at_write = 3; // the .idx's first block
    EXPECT_EQ(download.DownloadTqv(Base().c_str(), Wide(kSource).c_str(), 0, nullptr, nullptr), -3);
    EXPECT_FALSE(FileExists(Tqv()));
    // The cancel also takes away the .tqv that was already complete.
    EXPECT_FALSE(FileExists(Idx()));
}

TEST_F(Download, ByFileCountsAMebibytePerBlockAndChecksItsDayText)
{
    const char* path = "/mnt/idea2/2013-03-10/003/rec.tqv";
    source_.files[path].bytes = Pattern(2621440, 4);
    CDiskDownload download(files_, source_);
    const std::wstring local = Wide(folder_.path() + "/byname.tqv");
    // Disk 2 and channel 3 give the folder "003" on idea2 under the day's folder. An 18-character
    // day text is refused with -3.
    EXPECT_EQ(download.DownloadByFile(0, 2, L"2013-03-10 00:00:0", 3, L"rec.tqv", local.c_str()), -3);
    // 2621440 bytes are 2.5 MiB; each mebibyte block started counts in full, so 3 × 1048576 =
    // 3145728.
    EXPECT_EQ(download.DownloadByFile(0, 2, L"2013-03-10 00:00:00", 3, L"rec.tqv", local.c_str()), 3145728);
    EXPECT_EQ(download.Downloaded(), 0) << "the counter is cleared at the end";
    EXPECT_EQ(ReadFile(folder_.path() + "/byname.tqv"), source_.files[path].bytes);
    // Disk 1 holds no such file.
    EXPECT_EQ(download.DownloadByFile(0, 1, L"2013-03-10 00:00:00", 3, L"rec.tqv", local.c_str()), -2);
    dornick_test::FailingFiles failing;
    failing.fail_write = 2;
    CDiskDownload failing_download(failing, source_);
    EXPECT_EQ(failing_download.DownloadByFile(0, 2, L"2013-03-10 00:00:00", 3, L"rec.tqv", local.c_str()), -1);
    EXPECT_FALSE(FileExists(folder_.path() + "/byname.tqv")) << "a failed write leaves no half file";
    dornick_test::FailingFiles closing;
    closing.fail_close = 1;
    CDiskDownload closing_download(closing, source_);
    EXPECT_EQ(closing_download.DownloadByFile(0, 2, L"2013-03-10 00:00:00", 3, L"rec.tqv", local.c_str()),
              -1);
    EXPECT_FALSE(FileExists(folder_.path() + "/byname.tqv")) << "nor does a failed close";
}

// A copy that stops before the source's end, the disk gone under it, is no
// copy: it fails, leaves no file and keeps the lost device's error.
TEST_F(Download, ByFileCutShortFailsAndLeavesNoFile)
{
    const char* path = "/mnt/idea0/2013-03-10/001/rec.tqv";
    const std::string local = folder_.path() + "/byname.tqv";
    // Of a 5 MiB recording, none, 2 MiB and 2.5 MiB are readable before the device fails.
    for (const std::uint32_t readable : {0u, 2097152u, 2621440u}) {
        source_.files[path].bytes = Pattern(5242880, 4);
        source_.files[path].fail_after = readable;
        source_.files[path].error = 55;
        CDiskDownload download(files_, source_);
        EXPECT_EQ(download.DownloadByFile(0, 0, L"2013-03-10 00:00:00", 1, L"rec.tqv", Wide(local).c_str()),
                  -5)
            << readable;
        EXPECT_FALSE(FileExists(local)) << readable;
        EXPECT_EQ(source_.open_handles, 0) << readable;
        EXPECT_EQ(source_.LastError(), 55u) << readable;
    }
}

TEST_F(Download, ByFileCopiesFromWhereANewHandleIsPlaced)
{
    const char* path = "/mnt/idea0/2013-03-10/001/rec.tqv";
    source_.files[path].bytes = Pattern(1500000, 4);
    // A newly opened handle starts 4096 bytes in, and the copy starts there.
    source_.files[path].placed = 4096;
    CDiskDownload download(files_, source_);
    const std::string local = folder_.path() + "/byname.tqv";
    // 1500000 − 4096 = 1495904 bytes are about 1.43 MiB, so two blocks count: 2097152.
    EXPECT_EQ(download.DownloadByFile(0, 0, L"2013-03-10 00:00:00", 1, L"rec.tqv", Wide(local).c_str()),
              2097152);
    EXPECT_EQ(ReadFile(local).size(), 1500000u - 4096u);
}

using Calls = std::vector<std::string>;

// The engine's port 90, recording the calls.
class FakePort : public dornick::StreamPort
{
  public:
    std::vector<std::string> calls;
    std::vector<std::uint8_t> fed;
    bool open = true, play = true, start = true;
    // When false, StopDataRecord answers failure, as when the engine did not write everything it
    // was given.
    bool whole = true; // what the data record's stop answers
    // The first refusals calls to Input are rejected without taking any data.
    int refusals = 0;
    // Each accepted Input sets remain to 1. SourceBufferRemain then answers 1 once and 0 after, so
    // a drained buffer is seen on the second call.
    std::uint32_t remain = 0;

    bool Open() override { return Note("Open", open); }
    bool Play() override { return Note("Play", play); }
    bool StartAviConvert(const char* path, std::atomic<int>*) override
    {
        avi = path;
        return Note("StartAviConvert", start);
    }
    bool Input(const std::uint8_t* data, std::uint32_t bytes) override
    {
        if (refusals > 0) {
            --refusals;
            return false;
        }
        fed.insert(fed.end(), data, data + bytes);
        remain = 1;
        return true;
    }
    std::uint32_t SourceBufferRemain() override
    {
        calls.push_back("Remain");
        if (remain == 0)
            return 0;
        --remain;
        return 1;
    }
    // Always answers 1 and is not recorded in calls.
    std::uint32_t DecodedFramesWaiting() override { return 1; }
    bool StopDataRecord() override { return Note("StopDataRecord", whole); }
    void Stop() override { calls.push_back("Stop"); }
    void Close() override { calls.push_back("Close"); }
    std::string avi;

  private:
    bool Note(const char* call, bool result)
    {
        calls.push_back(call);
        return result;
    }
};

TEST_F(Download, AnAviFeedsTheWholeRecordingAndClosesThePort)
{
    source_.files[kSource] = WithIndexBlock(512, 5000);
    FakePort port;
    // The first two feeds are refused; fed still ends up holding the whole recording, so refused
    // data is offered again.
    port.refusals = 2;
    CDiskDownload download(files_, source_);
    EXPECT_EQ(download.DownloadAvi(port, Base().c_str(), Wide(kSource).c_str(), 0, OnProgress, &progress_),
              1);
    EXPECT_EQ(port.fed, std::vector<std::uint8_t>(source_.files[kSource].bytes.begin() + 512,
                                                  source_.files[kSource].bytes.end()));
    EXPECT_EQ(port.avi, folder_.path() + "/copy.avi");
    // 5000 − 512 = 4488 bytes follow the index block.
    EXPECT_EQ(progress_.total, 4488u);
    // The AVI download reports 0 as the handle, where the .tqv copy reports a nonzero one.
    EXPECT_EQ(progress_.handle, 0);
    EXPECT_EQ(port.calls, (Calls{"Open", "Play", "StartAviConvert", "Remain", "Remain", "StopDataRecord",
                                 "Stop", "Close"}));
    EXPECT_EQ(source_.open_handles, 0);
}

// The engine wrote less of the AVI than the drive was handed: the download
// fails and takes the file away.
TEST_F(Download, AnAviTheDriveDidNotTakeWholeFailsAndLeavesNoFile)
{
    source_.files[kSource].bytes = Pattern(3000, 1);
    FakePort port;
    port.whole = false;
    const std::string avi = folder_.path() + "/copy.avi";
    // The file is written beforehand, so the test can see that the download removes it.
    std::ofstream(avi) << "RIFF"; // as the engine left it
    ASSERT_TRUE(FileExists(avi));
    CDiskDownload download(files_, source_);
    EXPECT_EQ(download.DownloadAvi(port, Base().c_str(), Wide(kSource).c_str(), 0, nullptr, nullptr), -6);
    EXPECT_FALSE(FileExists(avi));
    EXPECT_EQ(port.calls, (Calls{"Open", "Play", "StartAviConvert", "Remain", "Remain", "StopDataRecord",
                                 "Stop", "Close"}));
    EXPECT_EQ(source_.open_handles, 0);
}

// user must be the download itself; the first progress callback cancels it.
void DORNICK_CALL CancelAtOnce(std::intptr_t, std::uint32_t, std::uint32_t, void* user)
{
    static_cast<CDiskDownload*>(user)->Cancel();
}

TEST_F(Download, ACancelledAviFeedIsShortAndClosesThePort)
{
    source_.files[kSource].bytes = Pattern(3000, 1);
    FakePort port;
    CDiskDownload download(files_, source_);
    EXPECT_EQ(download.DownloadAvi(port, Base().c_str(), Wide(kSource).c_str(), 0, CancelAtOnce, &download),
              -6);
    // Only the first 512-byte block was fed before the cancel. No Remain calls follow; the record
    // is still stopped and the port stopped and closed.
    EXPECT_EQ(port.fed.size(), 512u);
    EXPECT_EQ(port.calls, (Calls{"Open", "Play", "StartAviConvert", "StopDataRecord", "Stop", "Close"}));
}

struct AviCase
{
    const char* name;
    // source false leaves the recording out of source_, so it cannot be opened.
    bool open, play, start, source;
    std::uint32_t fail_after;
    std::uint32_t error;
    long result;
    Calls calls;
};

class AviFailure : public Download, public ::testing::WithParamInterface<AviCase>
{
};

TEST_P(AviFailure, StopsAndClosesThePortItOpened)
{
    const AviCase& c = GetParam();
    if (c.source) {
        source_.files[kSource].bytes = Pattern(3000, 1);
        source_.files[kSource].fail_after = c.fail_after;
        source_.files[kSource].error = c.error;
    }
    FakePort port;
    port.open = c.open;
    port.play = c.play;
    port.start = c.start;
    CDiskDownload download(files_, source_);
    EXPECT_EQ(download.DownloadAvi(port, Base().c_str(), Wide(kSource).c_str(), 0, nullptr, nullptr),
              c.result)
        << c.name;
    EXPECT_EQ(port.calls, c.calls) << c.name;
    EXPECT_EQ(source_.open_handles, 0) << c.name;
    if (c.result == -5) {
        EXPECT_EQ(source_.LastError(), c.error) << c.name << ": left for the caller";
    }
}

// The calls made by every case that got as far as starting the conversion.
const Calls kOpened = {"Open", "Play", "StartAviConvert"};
Calls Then(Calls calls, const Calls& more)
{
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

// A failed Open makes no further call. A failed Play closes without Stop. Later failures stop and
// close, and once feeding has begun StopDataRecord comes first. Errors 55 and 2 answer -5 and are
// left for the caller; error 5 answers -6.
INSTANTIATE_TEST_SUITE_P(
    Download, AviFailure,
    ::testing::Values(
        AviCase{"port not opened", false, true, true, true, ~0u, 0, -1, {"Open"}},
        AviCase{"not started", true, false, true, true, ~0u, 0, -2, {"Open", "Play", "Close"}},
        AviCase{"no conversion", true, true, false, true, ~0u, 0, -3, Then(kOpened, {"Stop", "Close"})},
        AviCase{"no source", true, true, true, false, ~0u, 0, -4, Then(kOpened, {"Stop", "Close"})},
        AviCase{"device gone", true, true, true, true, 1024, 55, -5,
                Then(kOpened, {"StopDataRecord", "Stop", "Close"})},
        AviCase{"file gone", true, true, true, true, 1024, 2, -5,
                Then(kOpened, {"StopDataRecord", "Stop", "Close"})},
        AviCase{"another read error", true, true, true, true, 1024, 5, -6,
                Then(kOpened, {"StopDataRecord", "Stop", "Close"})}));

// Through the exports over a disk image: the copy is the recording from
// where a new handle is placed, after its 4096-byte index part, and the
// side index is that index part.
class ImageDownload : public ::testing::Test
{
  protected:
    // The image is written once for the suite. Each test points the image list at it and scans
    // again in SetUp.
    static void SetUpTestSuite()
    {
        image_ = new TempPath("-download.img");
        dornick_test::WriteImage(image_->path(), dornick_test::TwoPartitionDisk());
    }
    static void TearDownTestSuite()
    {
        // The image list is emptied and the disk rescanned before the image file is deleted.
        dornick_test::SetImageList("");
        DC_InitDisk();
        delete image_;
    }
    void SetUp() override
    {
        std::filesystem::create_directory(folder_.path());
        dornick_test::SetImageList(image_->path());
        DC_InitDisk();
    }
    static TempPath* image_;
    TempPath folder_{"-image-download"};
    // The recording listed first on the two-partition disk.
    const std::string source_ = dornick_test::ListedPaths(dornick_test::TwoPartitionDisk())[0];
};

TempPath* ImageDownload::image_ = nullptr;

TEST_F(ImageDownload, TheCopyStartsAfterTheIndexPartAndTheSideFileIsTheIndex)
{
    // Reads the recording's 4096-byte index part and the data after it straight from the image, to
    // compare with the copies.
    const dornick_test::RecordingBytes bytes =
        dornick_test::ReadRecordingBytes(image_->path(), dornick_test::TwoPartitionDisk(), 0);
    ASSERT_EQ(bytes.index.size(), 4096u);
    Progress progress;
    const std::wstring base = Wide(folder_.path() + "/rec");
    // With 0xFFFFFFFF as the flag, the copy still holds just the data after the index part.
    EXPECT_EQ(DC_DownloadTqv(base.c_str(), Wide(source_).c_str(), 0xFFFFFFFF, OnProgress, &progress), 1);
    EXPECT_EQ(ReadFile(folder_.path() + "/rec.tqv"), bytes.data);
    EXPECT_EQ(ReadFile(folder_.path() + "/rec.idx"), bytes.index);
    EXPECT_EQ(progress.total, bytes.data.size());
}

// copying is set by the progress callback and cancelled by the other thread.
struct Handshake
{
    std::atomic<bool> copying{false};
    std::atomic<bool> cancelled{false};
};

// Holds the copy after its first block until the other thread has cancelled.
void DORNICK_CALL WaitForCancel(std::intptr_t, std::uint32_t, std::uint32_t, void* user)
{
    auto& h = *static_cast<Handshake*>(user);
    h.copying = true;
    for (int i = 0; i < 5000 && !h.cancelled; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(ImageDownload, ACancelFromAnotherThreadLeavesNoFile)
{
    Handshake handshake;
    // Waits until the first block has been copied, cancels through the export, then lets the copy
    // go on.
    std::thread canceller([&] {
        while (!handshake.copying)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        DC_CancelDownload();
        handshake.cancelled = true;
    });
    const std::wstring base = Wide(folder_.path() + "/rec");
    const long result = DC_DownloadTqv(base.c_str(), Wide(source_).c_str(), 0, WaitForCancel, &handshake);
    canceller.join();
    // The cancel answers -3 and removes both files.
    EXPECT_EQ(result, -3);
    EXPECT_FALSE(FileExists(folder_.path() + "/rec.tqv"));
    EXPECT_FALSE(FileExists(folder_.path() + "/rec.idx"));
}

} // namespace
