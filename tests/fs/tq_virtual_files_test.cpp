// The virtual files of the file interface over the "listing" fixture: the
// DVRWorkDirectory record, the device-log area under its two names, the
// free/used area and the player area.
#include "fs/file_system.h"
#include "fs/le_bytes.h"
#include "fs/tq_file.h"
#include "tests/fs/listing_disk.h"
#include "tools/mkdisk/fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace riri {
namespace {

using testing::ListingDisk;

// Collects `count` consecutive 32-bit words starting at `at`, each through load_u32, so
// words(record + 44, 8) covers bytes 44 to 75 of the record.
std::vector<std::uint32_t> words(const std::uint8_t* at, int count)
{
    std::vector<std::uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(load_u32(at + 4 * i));
    return out;
}

// The device-log bytes that the mkdisk "listing" fixture specifies for partition 0, used as the
// expected head of the log area.
std::vector<std::uint8_t> fixture_device_log()
{
    mkdisk::DiskSpec spec;
    mkdisk::fixture("listing", &spec);
    return spec.partitions[0].device_log;
}

TEST(TqVirtualFiles, WorkDirectoryRecordShowsThePdpBytesAndTheRecordingTimes)
{
    ListingDisk disk;
    TqHandle* h = tq_fopen(disk.fs(), "/mnt/idea0/DVRWorkDirectory", "rb");
    ASSERT_NE(h, nullptr);
    std::uint8_t record[300];
    // The count returned is in items, so 1 means the whole 300-byte record came back in one piece.
    ASSERT_EQ(tq_fread(disk.fs(), record, 300, 1, h), 1u);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(record[i], 0xA0 + i) << i;
    EXPECT_EQ(words(record + 32, 3), (std::vector<std::uint32_t>{0x12345678, 0, 0}));
    // Each time is eight words with year, month and day first; the same two times appear twice, at
    // offsets 44/76 and again at 108/140, 32 bytes apart.
    const std::vector<std::uint32_t> first{2013, 5, 17, 0, 23, 58, 0, 0};
    const std::vector<std::uint32_t> last{2013, 5, 20, 0, 9, 1, 0, 0};
    const std::vector<std::uint32_t> zero{2000, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(words(record + 44, 8), first);
    EXPECT_EQ(words(record + 76, 8), last);
    EXPECT_EQ(words(record + 108, 8), first);
    EXPECT_EQ(words(record + 140, 8), last);
    EXPECT_EQ(words(record + 172, 8), zero) << "no section 2";
    EXPECT_EQ(words(record + 236, 8), zero);
    EXPECT_EQ(words(record + 268, 8), zero);

    std::uint8_t again[300];
    // Seek to 0 from the start (whence 0), then read as 300 items of one byte: the count is 300
    // and the bytes match the first read.
    EXPECT_EQ(tq_fseek(disk.fs(), h, 0, 0), 0);
    ASSERT_EQ(tq_fread(disk.fs(), again, 1, 300, h), 300u);
    EXPECT_EQ(std::vector<std::uint8_t>(again, again + 300), std::vector<std::uint8_t>(record, record + 300));
    // After a full read the position is still 0, which is why the next read gets the record's head
    // again.
    EXPECT_EQ(tq_ftell(disk.fs(), h), 0u);

    // A buffer shorter than the record receives its head only.
    std::vector<std::uint8_t> small(40);
    EXPECT_EQ(tq_fread(disk.fs(), small.data(), 1, 40, h), 40u);
    EXPECT_EQ(small, std::vector<std::uint8_t>(record, record + 40));
    tq_fclose(disk.fs(), h);
}

TEST(TqVirtualFiles, DeviceLogAndGpsLogReadTheSameAreaFromItsStart)
{
    ListingDisk disk;
    const std::vector<std::uint8_t> expected = fixture_device_log();
    for (const char* path : {"/mnt/dvr/idea0/log/log", "/mnt/dvr/idea0/log/gps_info2.log"}) {
        TqHandle* h = tq_fopen(disk.fs(), path, "rb");
        ASSERT_NE(h, nullptr) << path;
        std::vector<std::uint8_t> head(expected.size());
        // head is sized from the fixture's log, but 1300 bytes are read into it, so this relies on
        // that log being 1300 bytes long.
        ASSERT_EQ(tq_fread(disk.fs(), head.data(), 1, 1300, h), 1300u);
        EXPECT_EQ(head, expected) << path;
        // The area is 16384 sectors of 512 bytes, 8,388,608 bytes, under either name, however much
        // the log itself holds.
        EXPECT_EQ(disk.length(h), 16384u * 512) << path;
        tq_fclose(disk.fs(), h);
    }
}

TEST(TqVirtualFiles, DeviceLogReadsStopAtTheEndOfTheArea)
{
    ListingDisk disk;
    TqHandle* h = tq_fopen(disk.fs(), "/mnt/dvr/idea0/log/log", "rb");
    ASSERT_NE(h, nullptr);
    std::uint8_t bytes[512];
    // 100 bytes back from the end (whence 2): a 512-byte read returns only those 100, and the next
    // read at the end returns 0.
    ASSERT_EQ(tq_fseek(disk.fs(), h, -100, 2), 0);
    EXPECT_EQ(tq_fread(disk.fs(), bytes, 1, 512, h), 100u);
    EXPECT_EQ(tq_fread(disk.fs(), bytes, 1, 512, h), 0u);
    tq_fclose(disk.fs(), h);
    // Only idea0 has a log area on this disk; the same path under idea1 gives no handle.
    EXPECT_EQ(tq_fopen(disk.fs(), "/mnt/dvr/idea1/log/log", "rb"), nullptr);
}

TEST(TqVirtualFiles, PlayerFilesAreWrittenIntoTheDirectoryAndReadBack)
{
    ListingDisk disk;
    // Before any write the player directory does not exist: the read open fails and the harness
    // traces why.
    EXPECT_EQ(tq_fopen(disk.fs(), "/mnt/idea0/player/file1", "rb"), nullptr) << "no PLAYER2.0 yet";
    EXPECT_TRUE(disk.harness().traced("No such directory!"));
    // 700 and 20 bytes: the second file starts at the next whole sector.
    const std::vector<std::string> files = {std::string(700, 'x') + "end", std::string(20, 'y')};
    const char* names[] = {"file1", "second"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Each file is written and closed before the next is opened.
        TqHandle* w = tq_fopen(disk.fs(), (std::string("/mnt/idea0/player/") + names[i]).c_str(), "wb");
        ASSERT_NE(w, nullptr);
        const auto size = static_cast<std::uint32_t>(files[i].size());
        EXPECT_EQ(tq_fwrite(disk.fs(), files[i].data(), 1, size, w), size);
        tq_fclose(disk.fs(), w);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        TqHandle* r = tq_fopen(disk.fs(), (std::string("/mnt/idea0/player/") + names[i]).c_str(), "rb");
        ASSERT_NE(r, nullptr) << names[i];
        // file1 is 703 bytes, more than one 512-byte sector; it must read back as exactly its
        // bytes, with nothing of its last sector's rest, and "second" must show none of file1's
        // tail.
        const std::vector<std::uint8_t> got = disk.read_all(r, 7);
        EXPECT_EQ(std::string(got.begin(), got.end()), files[i]);
        tq_fclose(disk.fs(), r);
    }
    // The directory now exists, but a name never written still has no entry.
    EXPECT_EQ(tq_fopen(disk.fs(), "/mnt/idea0/player/third", "rb"), nullptr);
}

TEST(TqVirtualFiles, FreeUsedAreaReadsItsBytesAndPathsWithoutPartitionFail)
{
    ListingDisk disk;
    TqHandle* h = tq_fopen(disk.fs(), "/mnt/idea0/FreeUsedArea1", "rb");
    ASSERT_NE(h, nullptr);
    std::uint8_t bytes[600];
    // All 600 bytes come back, more than one 512-byte sector.
    EXPECT_EQ(tq_fread(disk.fs(), bytes, 1, 600, h), 600u);
    tq_fclose(disk.fs(), h);
    // Each path lacks the /mnt/idea<n>/ prefix or names a partition not spelled "idea", and none
    // gives a handle.
    for (const char* path :
         {"/FreeUsedArea1", "DVRWorkDirectory", "/mnt/idez0/DVRWorkDirectory", "/log", "player"})
        EXPECT_EQ(tq_fopen(disk.fs(), path, "rb"), nullptr) << path;
}

} // namespace
} // namespace riri
