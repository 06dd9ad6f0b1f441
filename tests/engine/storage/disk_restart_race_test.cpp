// Readers of the engine's vehicle disk on threads of their own while
// PLAY_InitDisk brings its file system up again: a recording read through
// the file access gives its own bytes or stops early, a recording search
// finds only what the disk holds, and (in the ThreadSanitizer build) no two
// threads touch the file system's state without its lock.
#include "engine/core/files/play_file.h"
#include "engine/storage/disk_operator.h"
#include "engine/storage/tq_storage_disk.h"
#include "engine/storage/tq_vehicle_disk.h"
#include "fs/file_system.h"
#include "platform/hullgate/hullgate_fs_host.h"
#include "tests/engine/storage/search_rows.h"
#include "tests/fs/listing_disk.h"
#include "tests/platform/hullgate/image_list_env.h"
#include "tests/race_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace storage {
namespace {

using testing::SearchRow;

constexpr int kRestarts = 12;
const TimeRange kListingDays{2013, 5, 17, 0, 0, 0, 2013, 5, 18, 24, 0, 0};
const std::string kNightPath = std::string(riri::testing::kDay18) + riri::testing::kNightName;

class DiskRestartRace : public ::testing::Test
{
  protected:
    DiskRestartRace()
        : image_(riri::testing::fixture_disk("listing")),
          fs_(std::make_unique<riri::FileSystem>(hullgate::hullgate_fs_host(nullptr))),
          vehicle_disk_(*fs_, HullgateDiskInit), installed_(&vehicle_disk_), storage_disk_(fs_.get()),
          disk_operator_(storage_disk_)
    {
        hullgate::set_image_list(image_.path());
    }

    std::vector<SearchRow> Search()
    {
        std::uint32_t count = 0;
        SearchFileInfo* records = nullptr;
        if (disk_operator_.SearchFileStart(0, 0, kListingDays, &count, &records) != 0)
            return {};
        return testing::RowsOf(records, count);
    }

    // The recording as the port source reads it (size, then 4 KiB steps
    // from where a new handle stands), opened anew after each end.
    void ReadRecordings()
    {
        while (!stop_) {
            ++read_passes_;
            engine::PlayFileHandle file =
                engine::PlayFileOpen(kNightPath.c_str(), engine::kPlayFileVehicleDisk);
            if (file == nullptr) {
                faults_.Add("the recording did not open");
                continue;
            }
            engine::PlayFileSize(file, engine::kPlayFileVehicleDisk);
            std::vector<std::uint8_t> got;
            std::uint8_t block[4096];
            std::uint32_t n = 0;
            while (engine::PlayFileRead(file, block, sizeof block, &n, engine::kPlayFileVehicleDisk) > 0)
                got.insert(got.end(), block, block + n);
            engine::PlayFileClose(file, engine::kPlayFileVehicleDisk);
            if (!test_support::IsPrefixOf(got, recording_))
                faults_.Add("a read gave bytes that are not the recording's");
        }
    }

    // Every recording any search found, for a comparison with a search on
    // the quiet disk afterwards: one that a restart cut short finds fewer.
    void SearchRecordings()
    {
        while (!stop_) {
            for (const SearchRow& row : Search())
                if (std::find(found_.begin(), found_.end(), row) == found_.end())
                    found_.push_back(row);
            ++search_passes_;
        }
    }

    riri::testing::TempImage image_;
    std::unique_ptr<riri::FileSystem> fs_;
    TqVehicleDisk vehicle_disk_;
    VehicleDiskInstallation installed_;
    TqStorageDisk storage_disk_;
    CDiskOperator disk_operator_;
    // What a new handle reads, after the index part.
    const std::vector<std::uint8_t> recording_ =
        riri::testing::recording_bytes(riri::testing::kNightCluster, 2 * 512, (2 * 64 + 20) * 512);
    std::vector<SearchRow> found_; // the search thread's own until it ended
    std::atomic<int> read_passes_{0}, search_passes_{0};
    std::atomic<bool> stop_{false};
    test_support::RaceFaults faults_;
};

TEST_F(DiskRestartRace, ReadersGetTheirBytesOrStopWhilePlayInitDiskRestartsTheFileSystem)
{
    // Started before the disk was ever brought up: the first open or
    // restart does it while the search already calls in.
    std::vector<std::thread> readers;
    readers.emplace_back([this] { SearchRecordings(); });
    readers.emplace_back([this] { ReadRecordings(); });
    // Each restart waits for both readers to begin a pass after the one
    // before, so that passes and restarts interleave: restarts back to back
    // could keep the disk lock from the readers for minutes, as a mutex is
    // not fair.
    for (int i = 1; i <= kRestarts; ++i) {
        EXPECT_TRUE(engine::RestartVehicleDisk());
        while (read_passes_ < i || search_passes_ < i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stop_ = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(faults_.Take(), std::vector<std::string>());

    engine::PlayFileHandle file = engine::PlayFileOpen(kNightPath.c_str(), engine::kPlayFileVehicleDisk);
    ASSERT_NE(file, nullptr);
    std::vector<std::uint8_t> whole(recording_.size() + 1);
    std::uint32_t n = 0;
    engine::PlayFileRead(file, whole.data(), std::uint32_t(whole.size()), &n, engine::kPlayFileVehicleDisk);
    engine::PlayFileClose(file, engine::kPlayFileVehicleDisk);
    whole.resize(n);
    EXPECT_EQ(whole, recording_) << "what the readers compared with, read on the quiet disk";

    const std::vector<SearchRow> listed = Search();
    ASSERT_FALSE(listed.empty());
    for (const SearchRow& row : found_)
        EXPECT_NE(std::find(listed.begin(), listed.end(), row), listed.end())
            << "a search found a recording the disk does not hold: " << row;
}

} // namespace
} // namespace storage
