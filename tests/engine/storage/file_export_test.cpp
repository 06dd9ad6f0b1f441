// The file export on its thread: the bytes that reach the PC file and the
// callbacks on the way, over an in-memory disk.
#include "engine/storage/file_export.h"
#include "tests/engine/storage/export_reports.h"
#include "tests/engine/storage/fake_storage_disk.h"
#include "tests/refused_allocation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace storage {
namespace {

using testing::FakeStorageDisk;
using testing::InstalledVehicleDisk;
using testing::Report;
using Reports = testing::ExportReports;

const char kSource[] = "/mnt/idea0/2011-03-05/001/xxx_ch1_2011.03.05.08.00.00_2011.03.05.08.30.00_R_FF.tqv";

// Byte i is i * 7 plus i / 251, cut to 8 bits, so the pattern does not repeat every 256 bytes. For
// i = 251 that is 1757 + 1 = 1758, stored as 222. A byte copied to the wrong offset then shows up
// when the written file is compared with the source.
std::vector<std::uint8_t> Payload(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t(i * 7 + i / 251);
    return bytes;
}

class FileExportTest : public ::testing::Test
{
  protected:
    // mkstemp creates an empty file under a unique name. Only the name is kept, and the export
    // writes to that path.
    FileExportTest()
    {
        char name[] = "/tmp/kestrin-export-XXXXXX";
        const int fd = mkstemp(name);
        close(fd);
        destination = name;
    }
    // Waits for the export thread before removing the destination, so a copy still running is not
    // writing to it.
    ~FileExportTest() override
    {
        WaitIdle();
        std::remove(destination.c_str());
    }

    // Polls busy() every 5 ms for at most 2000 rounds, about 10 seconds. It returns even if the
    // export is still busy, and the checks that follow then fail.
    void WaitIdle()
    {
        for (int i = 0; i < 2000 && exporter.busy(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // Reads the whole destination as bytes. A file that cannot be opened gives an empty vector.
    std::vector<std::uint8_t> Written() const
    {
        std::ifstream in(destination, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    // Declared before installed and exporter, so it is destroyed after them; installed keeps a
    // reference to it.
    FakeStorageDisk disk;
    InstalledVehicleDisk installed{disk};
    CFileExport exporter;
    Reports reports;
    std::string destination;
};

// Two full blocks and a 1000-byte tail give three progress reports, each with status 0 and the
// percentage so far, then the end report with status 1 at 100.
TEST_F(FileExportTest, CopiesThePayloadAndReportsEachBlock)
{
    disk.files[kSource] = Payload(kExportBlockSize * 2 + 1000);
    ASSERT_EQ(exporter.Start(kSource, destination.c_str(), &Reports::Callback, &reports), 1u);

    EXPECT_THAT(reports.WaitForEnd(),
                ::testing::ElementsAre(Report{0, 49}, Report{0, 99}, Report{0, 100}, Report{1, 100}));
    // Waiting for idle before reading the file keeps the byte comparison and the handle count from
    // racing the thread's last write and close.
    WaitIdle();
    EXPECT_EQ(Written(), disk.files[kSource]);
    EXPECT_EQ(disk.open_files(), 0);
}

// A file of exactly one block reports 100 once before the end. An empty file reports only the end,
// and its export truncates the destination the first export filled.
TEST_F(FileExportTest, BlockSizedAndEmptyFiles)
{
    disk.files[kSource] = Payload(kExportBlockSize);
    ASSERT_EQ(exporter.Start(kSource, destination.c_str(), &Reports::Callback, &reports), 1u);
    EXPECT_THAT(reports.WaitForEnd(), ::testing::ElementsAre(Report{0, 100}, Report{1, 100}));
    WaitIdle();

    Reports empty;
    disk.files[kSource].clear();
    ASSERT_EQ(exporter.Start(kSource, destination.c_str(), &Reports::Callback, &empty), 1u);
    EXPECT_THAT(empty.WaitForEnd(), ::testing::ElementsAre(Report{1, 100}));
    WaitIdle();
    EXPECT_TRUE(Written().empty());
}

TEST_F(FileExportTest, ASourceThatStopsBeforeItsEndFails)
{
    disk.files[kSource] = Payload(kExportBlockSize * 3);
    disk.readable_bytes = kExportBlockSize + 10; // the disk went away
    ASSERT_EQ(exporter.Start(kSource, destination.c_str(), &Reports::Callback, &reports), 1u);
    // The first read gives a full block and the second only the 10 bytes left of readable_bytes.
    // That is still 33 percent, since (B + 10) * 100 / 3B rounds down to 33 for any block size B
    // above 500. The next read gives 0 before the file's end, and the export ends with status -1.
    EXPECT_THAT(reports.WaitForEnd(), ::testing::ElementsAre(Report{0, 33}, Report{0, 33}, Report{-1, 0}));
}

TEST_F(FileExportTest, CancelDuringTheCopyEndsAfterTheBlockInHand)
{
    disk.files[kSource] = Payload(kExportBlockSize * 3);
    // on_progress runs on the export thread at the first progress report, so Cancel arrives while
    // the first block is in hand. The export then ends with status 2 and no further progress.
    reports.on_progress = [this] { exporter.Cancel(); };
    ASSERT_EQ(exporter.Start(kSource, destination.c_str(), &Reports::Callback, &reports), 1u);
    EXPECT_THAT(reports.WaitForEnd(), ::testing::ElementsAre(Report{0, 33}, Report{2, 0}));
}

TEST_F(FileExportTest, CancelBeforeTheFirstBlockAndASecondStartWhileBusy)
{
    disk.files[kSource] = Payload(1000);
    // The test holds gate from the start, so the export thread blocks inside its second open until
    // held.unlock(). The refused second Start and the Cancel therefore both happen while the first
    // job is still busy.
    std::mutex gate;
    std::unique_lock<std::mutex> held(gate);
    int opens = 0;
    disk.on_open = [&] {
        if (++opens == 2) // the copy's open waits until the test lets it go
            std::lock_guard<std::mutex> wait(gate);
    };
    ASSERT_EQ(exporter.Start(kSource, destination.c_str(), &Reports::Callback, &reports), 1u);
    EXPECT_EQ(exporter.Start(kSource, destination.c_str(), &Reports::Callback, &reports), 0u);
    EXPECT_EQ(exporter.Cancel(), 1u);
    held.unlock();
    // The cancel was seen before any block was copied, so the cancelled end is the only report.
    EXPECT_THAT(reports.WaitForEnd(), ::testing::ElementsAre(Report{2, 0}));
}

TEST_F(FileExportTest, RefusesMissingAndOverlongPaths)
{
    disk.files[kSource] = Payload(10);
    // longest is kExportMaxPath characters long: the slash plus kExportMaxPath - 1 letters. One
    // character more is refused.
    const std::string longest = "/" + std::string(kExportMaxPath - 1, 'a');
    // Each refusal returns 0 before any job starts, so no callback is given.
    EXPECT_EQ(exporter.Start(nullptr, destination.c_str(), nullptr, nullptr), 0u);
    EXPECT_EQ(exporter.Start(kSource, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(exporter.Start((longest + "a").c_str(), destination.c_str(), nullptr, nullptr), 0u);
    EXPECT_FALSE(exporter.busy());
    // Accepted, then ends without a callback: the path opens nothing.
    EXPECT_EQ(exporter.Start(longest.c_str(), destination.c_str(), &Reports::Callback, &reports), 1u);
    WaitIdle();
    EXPECT_FALSE(exporter.busy());
}

TEST_F(FileExportTest, ADestinationThatCannotBeCreatedEndsWithoutCallback)
{
    disk.files[kSource] = Payload(10);
    // The source exists, but the destination's directory does not. The job ends with no report at
    // all, and no handle on the fake disk stays open.
    ASSERT_EQ(exporter.Start(kSource, "/nonexistent-dir/x.tqv", &Reports::Callback, &reports), 1u);
    WaitIdle();
    EXPECT_FALSE(exporter.busy());
    EXPECT_EQ(disk.open_files(), 0);
}

// Out of memory on the caller's thread, for the job's copies of the paths:
// nothing starts, and the export after it works.
TEST_F(FileExportTest, AStartWithoutMemoryForItsJobIsRefused)
{
    disk.files[kSource] = Payload(1000);
    // started begins at 1, so a Start that never assigned it also fails the equality check.
    std::uint32_t started = 1;
    // Start must turn the failed allocation into a return of 0 rather than an exception.
    test_support::RefuseNextAllocation();
    EXPECT_NO_THROW(started = exporter.Start(kSource, destination.c_str(), &Reports::Callback, &reports));
    EXPECT_EQ(started, 0u);
    EXPECT_FALSE(exporter.busy());

    Reports next;
    // The 1000-byte source is shorter than a block, so the follow-up export gives a single 100
    // report before its end.
    ASSERT_EQ(exporter.Start(kSource, destination.c_str(), &Reports::Callback, &next), 1u);
    EXPECT_THAT(next.WaitForEnd(), ::testing::ElementsAre(Report{0, 100}, Report{1, 100}));
    WaitIdle();
    EXPECT_EQ(Written(), disk.files[kSource]);
}

// Out of memory on the export's thread: the copy fails as a failed write
// does, nothing stays open, and the export after it works.
TEST_F(FileExportTest, AnExportThreadWithoutMemoryFailsAndTheNextExportWorks)
{
    // after_open counts Open calls on the fake disk. Because on_open is Open's last step,
    // RefuseNextAllocation inside it hits the first allocation the thread makes after that open
    // returns.
    const struct
    {
        const char* refused;
        int after_open; // the thread's next allocation after its nth open is refused
    } cases[] = {
        {"the copy's open", 1},
        {"the copy buffer", 2},
    };
    disk.files[kSource] = Payload(1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        int opens = 0;
        // The hook captures opens and c by reference. It is reset to nullptr before the iteration
        // ends, so it never outlives them.
        disk.on_open = [&] {
            if (++opens == c.after_open)
                test_support::RefuseNextAllocation();
        };
        Reports refused;
        ASSERT_EQ(exporter.Start(kSource, destination.c_str(), &Reports::Callback, &refused), 1u);
        // Neither refusal gives a progress report before the -1 end. An open_files() of 0
        // afterwards shows the refused job closed whatever it had opened.
        EXPECT_THAT(refused.WaitForEnd(), ::testing::ElementsAre(Report{-1, 0}));
        WaitIdle();
        EXPECT_FALSE(exporter.busy());
        EXPECT_EQ(disk.open_files(), 0);

        disk.on_open = nullptr;
        Reports next;
        ASSERT_EQ(exporter.Start(kSource, destination.c_str(), &Reports::Callback, &next), 1u);
        EXPECT_THAT(next.WaitForEnd(), ::testing::ElementsAre(Report{0, 100}, Report{1, 100}));
        WaitIdle();
        EXPECT_EQ(Written(), disk.files[kSource]);
    }
}

} // namespace
} // namespace storage
