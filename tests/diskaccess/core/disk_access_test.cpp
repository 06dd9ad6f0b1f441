// The library's flat exports over disk images named in KESTRIN_DISK_IMAGES:
// the scan, the search of every partition, day and channel, the query, the
// device log, the lists' ownership and the file reader.
#include "diskaccess/disk_file_system.h"
#include "diskaccess/dornick_api.h"
#include "diskaccess/file_readers.h"
#include "diskaccess/library_objects.h"
#include "tests/diskaccess/support/recorder_disk.h"
#include "tests/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using dornick_test::TempPath;

using dornick_test::DiskWithLog;

// The two images are built once for the suite. Each test then sees the plain image as drive 0 and
// the recorder disk as drive 1, unless it changes the list itself.
class DiskAccess : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        plain_ = new TempPath("-plain.img");
        riri_ = new TempPath("-riri.img");
        dornick_test::WritePlainImage(plain_->path(), 4096);
        dornick_test::WriteImage(riri_->path(), DiskWithLog());
    }
    static void TearDownTestSuite()
    {
        // The library's lists are released first. An empty image list and a rescan then leave it
        // holding no disk before the image files are deleted.
        DC_Destory(3);
        dornick_test::SetImageList("");
        DC_InitDisk();
        delete plain_;
        delete riri_;
    }
    // Each test starts from the same list. Scanning happens only where a test calls DC_InitDisk or
    // searches.
    void SetUp() override { dornick_test::SetImageList(plain_->path() + ";" + riri_->path()); }

    // The paths of a search of 16 channels.
    static std::vector<std::string> SearchedPaths()
    {
        DC_Destory(1);
        DiskFileList* list = nullptr;
        const long found = DC_SearchRecords(16, nullptr, nullptr, &list);
        std::vector<std::string> paths;
        if (found < 0 || list == nullptr)
            return paths;
        EXPECT_EQ(static_cast<std::size_t>(found), list->size());
        for (const SDiskFileInfo* info : *list)
            paths.push_back(info->filePath);
        return paths;
    }

    static TempPath* plain_;
    static TempPath* riri_;
};

TempPath* DiskAccess::plain_ = nullptr;
TempPath* DiskAccess::riri_ = nullptr;

TEST_F(DiskAccess, OnlyTheRecorderDiskIsFound)
{
    // Two images are given but only one is counted as found.
    EXPECT_EQ(DC_InitDisk(), 1);
    dornick_test::SetImageList("/no/such/drive.img;" + riri_->path());
    EXPECT_EQ(DC_InitDisk(), 0) << "a missing drive 0 ends the scan";
}

TEST_F(DiskAccess, TheSearchListsEveryRecordingOnceInPartitionOrder)
{
    // The recorder disk's own listing is the expected order, so each recording must appear exactly
    // once.
    const mkdisk::DiskSpec spec = DiskWithLog();
    EXPECT_EQ(SearchedPaths(), dornick_test::ListedPaths(spec));

    DC_Destory(1);
    DiskFileList* list = nullptr;
    ASSERT_EQ(DC_SearchRecords(16, nullptr, nullptr, &list), 4);
    // The night recording lies on drive 1 of the image list, yet diskNo reads 0.
    const SDiskFileInfo& night = *(*list)[dornick_test::kNightRecording];
    EXPECT_EQ(night.channelNo, 2);
    EXPECT_EQ(night.diskNo, 0);
    EXPECT_EQ(night.partitionNo, 0);
    const int start[6] = {night.startYear, night.startMonth, night.startDay,
                          night.startHour, night.startMinute, night.startSecond};
    const int end[6] = {night.endYear, night.endMonth, night.endDay, night.endHour, night.endMinute, night.endSecond};
    EXPECT_EQ(std::vector<int>(start, start + 6), (std::vector<int>{2013, 3, 9, 23, 50, 0}));
    EXPECT_EQ(std::vector<int>(end, end + 6), (std::vector<int>{2013, 3, 10, 0, 10, 0})) << "ends the next day";
    // 64 index sectors plus 20 data sectors of 512 bytes give 43008 bytes.
    EXPECT_EQ(night.findRecord.size, std::uint64_t{(64 + 20) * 512});
}

TEST_F(DiskAccess, PartitionsAreSearchedDiskByDiskInTableOrder)
{
    // The list is recorder, plain, recorder. The second recorder copy is the next disk found, so
    // its paths carry "/mnt/ideb" instead of "/mnt/idea".
    dornick_test::SetImageList(riri_->path() + ";" + plain_->path() + ";" + riri_->path());
    std::vector<std::string> expected = dornick_test::ListedPaths(DiskWithLog());
    for (const std::string& path : dornick_test::ListedPaths(DiskWithLog()))
        expected.push_back("/mnt/ideb" + path.substr(9));
    EXPECT_EQ(SearchedPaths(), expected);
    DC_Destory(1);
}

// New York's clocks went forward on 2013-03-10: that day has 23 hours, and
// stepping 86,400 s from the first midnight would never reach 2013-03-11.
TEST_F(DiskAccess, ADaylightSavingChangeLosesNoDayAndRepeatsNoRecording)
{
    // In POSIX TZ form, EST5EDT switches to daylight time on the second Sunday of March and back
    // on the first Sunday of November.
    test_support::ScopedTimeZone new_york("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(SearchedPaths(), dornick_test::ListedPaths(DiskWithLog()));
}

TEST_F(DiskAccess, WithoutAnyPartitionTheSearchFails)
{
    // The plain image holds no partition, so the search answers -1 and leaves the out pointer
    // null.
    dornick_test::SetImageList(plain_->path());
    DC_Destory(1);
    DiskFileList* list = nullptr;
    EXPECT_EQ(DC_SearchRecords(16, nullptr, nullptr, &list), -1);
    EXPECT_EQ(list, nullptr);
}

TEST_F(DiskAccess, TheListsAreFreedOnceAndTheLastOneIsCurrent)
{
    DC_Destory(1);
    DiskFileList* first = nullptr;
    DiskFileList* second = nullptr;
    ASSERT_EQ(DC_SearchRecords(16, nullptr, nullptr, &first), 4);
    // The second search replaces the first as the library's current list.
    ASSERT_EQ(DC_SearchRecords(2, nullptr, nullptr, &second), 3) << "channels 1 and 2 only";
    EXPECT_EQ((*second)[0]->channelNo, 1);
    DC_Destory(2); // no log list: nothing happens
    // Releasing twice must not set an error; the check below reads 0.
    DC_Destory(3);
    DC_Destory(3);
    EXPECT_EQ(DC_GetLastError(), 0u);
    LogList* log = nullptr;
    // Log info must still read after the repeated releases, and DC_Destory(2) then frees its list.
    EXPECT_EQ(DC_LogInfo(&log), 1);
    DC_Destory(2);
    for (SDiskFileInfo* info : *first) // the library let go of it
        delete info;
    delete first;
}

TEST_F(DiskAccess, TheDeviceLogIsReadFromTheRunningFileSystem)
{
    // The scan starts the file system the log is read from.
    DC_InitDisk();
    LogList* log = nullptr;
    ASSERT_EQ(DC_LogInfo(&log), 1);
    ASSERT_EQ(log->size(), 2u);
    EXPECT_STREQ((*log)[0]->logEvent, "Start");
    EXPECT_STREQ((*log)[1]->logDetail, "done");
    DC_Destory(2);
}

struct QueryCase
{
    const char* name;
    // 0 means every channel and a negative value matches none.
    long channel;
    // Text in "YYYY-MM-DD hh:mm:ss" form; empty or null means no bound.
    const wchar_t* begin;
    const wchar_t* end;
    // 0 means every type.
    long type;
    // The count DC_QueryRecords is expected to return.
    long found;
};

class RecordQuery : public DiskAccess, public ::testing::WithParamInterface<QueryCase>
{
};

TEST_P(RecordQuery, KeepsTheRecordingsOfTheWindowAndType)
{
    const QueryCase& c = GetParam();
    DC_InitDisk();
    QueryList* list = nullptr;
    EXPECT_EQ(DC_QueryRecords(0, c.channel, c.begin, c.end, c.type, &list), c.found) << c.name;
    // The list size is only checked when recordings are expected.
    if (c.found > 0) {
        EXPECT_EQ(list->size(), static_cast<std::size_t>(c.found));
    }
}

// A recording counts when its end falls in the window: 23:50–00:10 is kept for 00:00–01:00 but not
// for 23:55–00:05, which lies wholly inside it. Equal bounds, an end before 1990, an 18-character
// date, a negative channel, type 3 and type 5 all find nothing. Type 1 with null bounds finds all
// four.
INSTANTIATE_TEST_SUITE_P(
    DiskAccess, RecordQuery,
    ::testing::Values(QueryCase{"every channel and type", 0, L"", L"", 0, 4},
                      QueryCase{"the night recording once", 2, L"", L"", 0, 1},
                      QueryCase{"ending in the window", 2, L"2013-03-10 00:00:00", L"2013-03-10 01:00:00", 0, 1},
                      QueryCase{"covering the whole window", 2, L"2013-03-09 23:55:00", L"2013-03-10 00:05:00",
                                0, 0},
                      QueryCase{"type R", 0, nullptr, nullptr, 1, 4}, QueryCase{"type A", 0, L"", L"", 3, 0},
                      QueryCase{"begin equal to end", 0, L"2013-03-09 10:00:00", L"2013-03-09 10:00:00", 0, 0},
                      QueryCase{"end before 1990", 0, L"", L"1989-12-31 00:00:00", 0, 0},
                      QueryCase{"18 characters", 0, L"2013-03-09 10:00:0", L"", 0, 0},
                      QueryCase{"negative channel", -1, L"", L"", 0, 0}, QueryCase{"type 5", 0, L"", L"", 5, 0}));

TEST_F(DiskAccess, TheFileReaderReadsAVehicleDiskFileFromItsStart)
{
    const std::string path = dornick_test::ListedPaths(DiskWithLog())[dornick_test::kIndexedRecording];
    // Reader type 1 opens files on the recorder disk through the library's file system.
    CFileRead reader(1);
    ASSERT_EQ(reader.Open(path.c_str(), "rb"), 1);
    EXPECT_EQ(reader.GetLength(), (64 + 20) * 512) << "the index part and the data";
    char head[4] = {};
    EXPECT_EQ(reader.Read(head, 1, 4), 4u) << "GetLength leaves the position at 0";
    EXPECT_EQ(std::string(head, 4), "TQII");
    EXPECT_EQ(reader.Close(), 0);
    // After the first Close, every operation answers its failure value.
    EXPECT_EQ(reader.Close(), -1);
    EXPECT_EQ(reader.Read(head, 1, 4), 0u);
    EXPECT_EQ(reader.Write(head, 1, 4), 0u);
    EXPECT_EQ(reader.Seek(0, 0), -1);
    EXPECT_EQ(reader.GetLength(), -1);
    // Both a missing file and an existing one answer 0.
    EXPECT_EQ(DC_Test("/mnt/idea0/no/such/file.tqv"), 0);
    EXPECT_EQ(DC_Test(path.c_str()), 0);
}

// The file system's lock hook throws while it is installed.
class ThrowingLock
{
  public:
    // Keeps the hook it replaces and puts it back in the destructor; copying is deleted so the
    // restore happens exactly once.
    explicit ThrowingLock(riri::FsHooks& hooks) : hooks_(hooks), lock_(hooks.lock) { hooks_.lock = &Throw; }
    ~ThrowingLock() { hooks_.lock = lock_; }
    ThrowingLock(const ThrowingLock&) = delete;
    ThrowingLock& operator=(const ThrowingLock&) = delete;

  private:
    static void Throw(void*) { throw std::bad_alloc(); }
    riri::FsHooks& hooks_;
    void (*lock_)(void*);
};

// A caller takes the answer as a count of items: a read or write that an
// exception stopped moved none.
TEST_F(DiskAccess, AReadOrWriteThatAnExceptionStopsMovesNothing)
{
    const std::string path = dornick_test::ListedPaths(DiskWithLog())[dornick_test::kIndexedRecording];
    CFileRead reader(1);
    ASSERT_EQ(reader.Open(path.c_str(), "rb"), 1);
    char head[4] = {};
    {
        // For this scope, every lock the file system takes throws std::bad_alloc.
        const ThrowingLock throwing(dornick::LibraryDisk().fs().hooks);
        EXPECT_EQ(reader.Read(head, 1, 4), 0u);
        EXPECT_EQ(reader.Write(head, 1, 4), 0u);
    }
    EXPECT_EQ(reader.Read(head, 1, 4), 4u) << "the reader stays usable";
}

// The search's start installs the frame verifier and the wake hook that
// clears the started flag; the next vehicle-disk open starts the file
// system again, and the verifier stays.
TEST_F(DiskAccess, AnOpenAfterTheSearchOrAWakeUpStartsTheFileSystemAgain)
{
    dornick::DiskFileSystem& disk = dornick::LibraryDisk();
    DC_Destory(1);
    DiskFileList* list = nullptr;
    ASSERT_EQ(DC_SearchRecords(16, nullptr, nullptr, &list), 4);
    DC_Destory(1);
    const riri::FsHooks& hooks = disk.fs().hooks;
    ASSERT_NE(hooks.file_verify, nullptr);
    ASSERT_NE(hooks.disk_wakeup, nullptr);
    // The wake hook is called directly, as the disk would call it, with the hooks' context.
    hooks.disk_wakeup(hooks.context, 0);
    EXPECT_FALSE(disk.LazilyStarted());
    const std::string path = dornick_test::ListedPaths(DiskWithLog())[dornick_test::kNightRecording];
    CFileRead reader(1);
    // Opening a recorder-disk file starts the file system again, which sets the started flag.
    ASSERT_EQ(reader.Open(path.c_str(), "rb"), 1);
    EXPECT_TRUE(disk.LazilyStarted());
    EXPECT_NE(disk.fs().hooks.file_verify, nullptr) << "kept by the lazy start";
    disk.fs().hooks.disk_wakeup(disk.fs().hooks.context, 0);
    EXPECT_FALSE(disk.LazilyStarted()) << "a wake-up during a download";
    EXPECT_EQ(reader.GetLength(), (64 + 20) * 512) << "the open file stays usable until the next start";
}

TEST(FileRead, AnUnknownTypeAnswersEveryOperationsFailure)
{
    TempPath file(".bin");
    // Type 2 is not a known reader type: Open fails without creating the file, and format_disk
    // reports failure.
    CFileRead reader(2);
    EXPECT_EQ(reader.Open(file.path().c_str(), "w+b"), 0);
    char buffer[4] = {};
    EXPECT_EQ(reader.Write("abc", 1, 3), 0u);
    EXPECT_EQ(reader.Read(buffer, 1, 3), 0u);
    EXPECT_EQ(reader.Seek(0, 0), -1);
    EXPECT_EQ(reader.GetLength(), -1);
    EXPECT_EQ(reader.Close(), -1);
    EXPECT_EQ(reader.format_disk(0), 1u) << "formats nothing";
    EXPECT_FALSE(std::filesystem::exists(file.path()));
}

TEST(FileRead, APcFileIsReadAndWrittenThroughTheRuntime)
{
    TempPath file(".bin");
    // Type 0 reads and writes a file on the PC through the C runtime.
    CFileRead writer(0);
    ASSERT_EQ(writer.Open(file.path().c_str(), "w+b"), 1);
    EXPECT_EQ(writer.Write("kestrin", 1, 7), 7u);
    EXPECT_EQ(writer.GetLength(), 7);
    char back[8] = {};
    // The bytes read back are the ones written, so GetLength left the position at 0 here as well.
    EXPECT_EQ(writer.Read(back, 1, 7), 7u);
    EXPECT_STREQ(back, "kestrin");
    EXPECT_EQ(writer.format_disk(0), 0u);
    EXPECT_EQ(writer.Open(nullptr, "rb"), 0);
}

TEST(FileRead, FormattingBeforeAnyScanFindsNoDisk)
{
    // A DiskFileSystem that never scanned has no disk, so formatting drive 0 reports failure.
    dornick::DiskFileSystem never_started;
    CFileReadTQ reader(never_started);
    EXPECT_EQ(reader.format_disk(0), 1u);
}

TEST_F(DiskAccess, AFormattedDiskHoldsOneEmptyPartition)
{
    // A copy of its own is formatted, so the shared images stay as the other tests expect them.
    TempPath copy("-format.img");
    dornick_test::WriteImage(copy.path(), dornick_test::TwoPartitionDisk());
    dornick_test::SetImageList(copy.path());
    ASSERT_EQ(DC_InitDisk(), 1);
    CFileRead reader(1);
    EXPECT_EQ(reader.format_disk(0), 0u);
    EXPECT_EQ(SearchedPaths(), std::vector<std::string>());
    DC_Destory(1);
    DiskFileList* list = nullptr;
    // 0 rather than the -1 of an image without partitions: the format left one partition behind.
    EXPECT_EQ(DC_SearchRecords(16, nullptr, nullptr, &list), 0) << "one partition, empty";
}

} // namespace
