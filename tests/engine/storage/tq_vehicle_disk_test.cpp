// The vehicle-disk kind of the file access over the tq_* interface and
// Hullgate's exports, on the "listing" disk: one bring-up for two threads,
// another after a wake-up notice, the size of a handle, and a listed
// recording read back whole.
#include "engine/core/files/play_file.h"
#include "engine/core/source/port_source.h"
#include "engine/core/files/system_files.h"
#include "engine/storage/tq_vehicle_disk.h"
#include "fs/file_system.h"
#include "platform/hullgate/hullgate.h"
#include "platform/hullgate/hullgate_fs_host.h"
#include "tests/fs/listing_disk.h"
#include "tests/platform/hullgate/image_list_env.h"
#include "tools/mkdisk/fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Atomic because two threads may bring the disk up at the same time.
std::atomic<int> g_raw_inits{0};

// Given to the vehicle disk as its bring-up routine. The sleep keeps one thread inside it long
// enough that an unguarded second bring-up would be counted.
int CountingInit()
{
    ++g_raw_inits;
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // widen the race
    return ide_init();
}

// The night recording of the "listing" fixture, on day 18.
const std::string kNightPath = std::string(riri::testing::kDay18) + riri::testing::kNightName;

class TqVehicleDiskTest : public ::testing::Test
{
  protected:
    TqVehicleDiskTest()
        : image_(riri::testing::fixture_disk("listing")),
          fs_(std::make_unique<riri::FileSystem>(hullgate::hullgate_fs_host(nullptr))),
          disk_(*fs_, CountingInit), installed_(&disk_)
    {
        // Points Hullgate at this test's image. The counter is reset because it is global and
        // keeps its value across tests.
        hullgate::set_image_list(image_.path());
        g_raw_inits = 0;
    }

    riri::testing::TempImage image_;
    std::unique_ptr<riri::FileSystem> fs_;
    storage::TqVehicleDisk disk_;
    storage::VehicleDiskInstallation installed_;
};

TEST_F(TqVehicleDiskTest, TwoThreadsBringTheDiskUpOnceAndAWakeUpAgain)
{
    PlayFileHandle a = nullptr, b = nullptr;
    std::thread first([&] { a = PlayFileOpen(kNightPath.c_str(), kPlayFileVehicleDisk); });
    std::thread second([&] { b = PlayFileOpen("/mnt/idea0/DVRWorkDirectory", kPlayFileVehicleDisk); });
    first.join();
    second.join();
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    // Two opens at the same time, yet the raw bring-up ran once.
    EXPECT_EQ(g_raw_inits.load(), 1);
    PlayFileClose(a, kPlayFileVehicleDisk);
    PlayFileClose(b, kPlayFileVehicleDisk);

    // Calls the file system's wake-up hook directly, which makes the next open bring the disk up
    // again.
    fs_->hooks.disk_wakeup(fs_->hooks.context, 0); // the file system's notice
    PlayFileHandle again = PlayFileOpen(kNightPath.c_str(), kPlayFileVehicleDisk);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(g_raw_inits.load(), 2) << "brought up again after the disk woke";
    PlayFileClose(again, kPlayFileVehicleDisk);
}

TEST_F(TqVehicleDiskTest, SizeLeavesThePositionAndTheRecordingReadsItsPayload)
{
    PlayFileHandle file = PlayFileOpen(kNightPath.c_str(), kPlayFileVehicleDisk);
    ASSERT_NE(file, nullptr);
    // The index part is 2 sectors = 1,024 bytes, and the recording is (2 * 64 + 20) * 512 = 75,776
    // bytes.
    constexpr std::uint32_t kIndex = 2 * 512, kLength = (2 * 64 + 20) * 512;
    EXPECT_EQ(PlayFileSize(file, kPlayFileVehicleDisk), kLength);
    std::vector<std::uint8_t> payload(kLength);
    std::uint32_t got = 0, total = 0;
    // Reads in pieces of up to 256 KiB until a read returns 0 or less, adding each piece's count
    // to total.
    while (PlayFileRead(file, payload.data() + total, 256 * 1024, &got, kPlayFileVehicleDisk) > 0)
        total += got;
    payload.resize(total);
    EXPECT_EQ(payload, riri::testing::recording_bytes(riri::testing::kNightCluster, kIndex, kLength))
        << "the size left the position after the index part";
    EXPECT_EQ(PlayFileSeek(file, 0, 0, kSeekBegin, kPlayFileVehicleDisk), 1);
    // Seeking to offset 0 gives 1, while kLength + 1, one byte past the end, gives -1.
    EXPECT_EQ(PlayFileSeek(file, kLength + 1, 0, kSeekBegin, kPlayFileVehicleDisk), -1);
    PlayFileClose(file, kPlayFileVehicleDisk);
}

TEST_F(TqVehicleDiskTest, EveryCallRunsUnderTheDiskSystemLock)
{
    PlayFileHandle file = PlayFileOpen(kNightPath.c_str(), kPlayFileVehicleDisk);
    ASSERT_NE(file, nullptr);
    std::atomic<bool> done{false};
    // The main thread holds the lock, so the reader's one-byte read must wait for it.
    VehicleDiskLock(); // another thread must wait for it
    std::thread reader([&] {
        std::uint8_t byte;
        std::uint32_t got = 0;
        PlayFileRead(file, &byte, 1, &got, kPlayFileVehicleDisk);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // After 50 ms the reader is still blocked.
    EXPECT_FALSE(done.load());
    VehicleDiskUnlock();
    reader.join();
    EXPECT_TRUE(done.load());
    PlayFileClose(file, kPlayFileVehicleDisk);
}

TEST_F(TqVehicleDiskTest, AMissingImageFailsTheOpenAndTheSourceKeepsTheSystemsReason)
{
    hullgate::set_image_list((std::filesystem::temp_directory_path() / "no-such-vehicle-disk.img").string());
    CPortSource source;
    SetSystemLastError(0);
    EXPECT_EQ(source.OpenFile(kNightPath.c_str()), 0);
    // The open fails with 0, and the source keeps error 2, the code the system gives for a missing
    // file.
    EXPECT_EQ(SystemLastError(), 2u) << "ENOENT, ERROR_FILE_NOT_FOUND";
    hullgate::set_image_list(image_.path());
    // With the image back in place, the next open brings the disk up after the failed one.
    PlayFileHandle file = PlayFileOpen(kNightPath.c_str(), kPlayFileVehicleDisk);
    EXPECT_NE(file, nullptr) << "the next open brings the disk up";
    PlayFileClose(file, kPlayFileVehicleDisk);
}

} // namespace
} // namespace engine
