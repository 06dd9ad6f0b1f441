// Readers of the vehicle disk on threads of their own while searches and
// rescans restart the library's file system: each read gives the
// recording's own bytes or fails, never bytes from the rebuilt cache, and
// (in the ThreadSanitizer build) no two threads touch the file system's
// state without its lock.
#include "diskaccess/dornick_api.h"
#include "tests/diskaccess/core/fake_disk_files.h"
#include "tests/diskaccess/support/recorder_disk.h"
#include "tests/race_faults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using dornick_test::TempPath;

constexpr int kRestarts = 12;

class RestartRace : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dornick_test::WriteImage(image_.path(), spec_);
        std::filesystem::create_directory(folder_.path());
        dornick_test::SetImageList(image_.path());
        data_ = dornick_test::ReadRecordingBytes(image_.path(), spec_, dornick_test::kIndexedRecording).data;
    }
    void TearDown() override
    {
        DC_Destory(3);
        dornick_test::SetImageList("");
        DC_InitDisk();
    }

    // A recording read to its end in 4 KiB steps from where a new handle
    // stands, opened anew after each end.
    void ReadFiles()
    {
        while (!stop_) {
            CFileRead reader(1);
            if (reader.Open(path_.c_str(), "rb") != 1)
                continue;
            std::vector<std::uint8_t> got;
            std::uint8_t block[4096];
            for (unsigned n; (n = reader.Read(block, 1, sizeof block)) != 0;)
                got.insert(got.end(), block, block + n);
            if (!test_support::IsPrefixOf(got, data_))
                faults_.Add("a read gave bytes that are not the recording's");
        }
    }

    // An entry whose text a restart cut off is left out, and every entry
    // after it: the list holds the log's first entries.
    void ReadDeviceLogs()
    {
        const char* const events[] = {"Start", "Stop"};
        while (!stop_) {
            LogList* log = nullptr;
            if (DC_LogInfo(&log) == 1) {
                for (std::size_t i = 0; i < log->size(); ++i)
                    if (i >= std::size(events) || std::string((*log)[i]->logEvent) != events[i])
                        faults_.Add("the device log gave an entry that is not the log's");
            }
            DC_Destory(2);
        }
    }

    void Download()
    {
        const std::string tqv = folder_.path() + "/copy.tqv";
        const std::wstring base = dornick_test::Wide(folder_.path() + "/copy");
        while (!stop_) {
            const long result =
                DC_DownloadTqv(base.c_str(), dornick_test::Wide(path_).c_str(), 0, nullptr, nullptr);
            // -5: the copy is whole, its side index could not be opened.
            const bool copied = result == 1 || result == -5;
            if (copied && dornick_test::ReadFile(tqv) != data_)
                faults_.Add("a download copied bytes that are not the recording's");
            if (!copied && dornick_test::FileExists(tqv))
                faults_.Add("a failed download left its copy");
            std::filesystem::remove(tqv);
            std::filesystem::remove(folder_.path() + "/copy.idx");
        }
    }

    const mkdisk::DiskSpec spec_ = dornick_test::DiskWithLog();
    const std::string path_ = dornick_test::ListedPaths(spec_)[dornick_test::kIndexedRecording];
    TempPath image_{"-race.img"};
    TempPath folder_{"-race"};
    std::vector<std::uint8_t> data_; // what a new handle reads, after the index part
    std::atomic<bool> stop_{false};
    test_support::RaceFaults faults_;
};

TEST_F(RestartRace, ReadersGetTheirBytesOrAnErrorWhileSearchesAndRescansRestartTheFileSystem)
{
    ASSERT_EQ(DC_InitDisk(), 1);
    std::vector<std::thread> readers;
    readers.emplace_back([this] { ReadFiles(); });
    readers.emplace_back([this] { ReadDeviceLogs(); });
    readers.emplace_back([this] { Download(); });
    for (int i = 0; i < kRestarts; ++i) {
        DC_Destory(1);
        DiskFileList* list = nullptr;
        EXPECT_EQ(DC_SearchRecords(16, nullptr, nullptr, &list), 4);
        EXPECT_EQ(DC_InitDisk(), 1);
    }
    stop_ = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(faults_.Take(), std::vector<std::string>());
}

} // namespace
