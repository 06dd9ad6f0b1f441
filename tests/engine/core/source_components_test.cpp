// The data source's smaller pieces: the index blob, the stream ring, the
// key-frame lookups and the vehicle-disk bring-up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "engine/core/source/index_blob.h"
#include "engine/core/source/key_frame_lookup.h"
#include "engine/core/source/packed_clock.h"
#include "engine/core/files/play_file.h"
#include "engine/core/source/port_source.h"
#include "engine/core/source/stream_ring.h"
#include "engine/core/files/vehicle_disk_files.h"
#include "fs/date_time.h"
#include "tests/scoped_time_zone.h"

namespace engine {
namespace {

// Blob bytes from the layout table: header words, then one entry.
const std::uint8_t kOneEntryBlob[] = {
    0x01, 0x00, 0x00, 0x68, // begin time
    0x0A, 0x00, 0x00, 0x68, // end time
    0xFA, 0x00, 0x00, 0x00, // total frames 250
    0x80, 0x00, 0x00, 0x00, // data start 128
    0x05, 0x00, 0x00, 0x00, // format 5
    0x00, 0x10, 0x00, 0x00, 0x34, 0x12, 0x00, 0x00, 0x07, 0x00,
    0x00, 0x00, 0x19, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x68,
};

// The blob is little-endian 32-bit words: five header words (begin time, end time, 250 frames,
// data start 128, format 5), then one 20-byte entry of offset 0x1000, length 0x1234, frame 7, rate
// 25 and a time. Writing the parsed index back must reproduce all 40 bytes.
TEST(IndexBlobTest, ReadsAndWritesTheTableLayout)
{
    PLAY_INDEX index;
    ASSERT_EQ(ReadIndexBlob(kOneEntryBlob, sizeof kOneEntryBlob, index), BlobResult::kOk);
    EXPECT_EQ(index.begin_time, 0x68000001u);
    EXPECT_EQ(index.total_frames, 250u);
    EXPECT_EQ(index.data_start, 128u);
    EXPECT_EQ(index.format, kFormatTqav);
    ASSERT_EQ(index.entries.size(), 1u);
    EXPECT_EQ(index.entries[0].offset, 0x1000u);
    EXPECT_EQ(index.entries[0].length, 0x1234u);
    EXPECT_EQ(index.entries[0].frame_number, 7u);
    EXPECT_EQ(index.entries[0].frame_rate, 25u);
    std::uint8_t out[sizeof kOneEntryBlob];
    WriteIndexBlob(index, out);
    EXPECT_EQ(0, std::memcmp(out, kOneEntryBlob, sizeof out));
}

TEST(IndexBlobTest, BlobsShorterThanOneEntryAreRefusedAndEveryOtherIsTaken)
{
    std::uint8_t blob[60] = {};
    // Bytes 40 and 41 start a second entry at offset 0x0F00, below the first, in an otherwise
    // zeroed 60-byte buffer.
    std::memcpy(blob, kOneEntryBlob, sizeof kOneEntryBlob);
    blob[40] = 0x00; // a second entry at offset 0x0F00, before the first
    blob[41] = 0x0F;
    struct Case
    {
        const char* what;
        std::size_t at;
        std::uint8_t value;
        std::int64_t length;
        BlobResult result;
    } cases[] = {
        {"45 bytes: one entry, the rest ignored", 0, 0x01, 45, BlobResult::kOk},
        {"39 bytes", 0, 0x01, 39, BlobResult::kNoEntries},
        {"negative length", 0, 0x01, -5, BlobResult::kNoEntries},
        {"format 6", 16, 6, 40, BlobResult::kOk},
        {"key frame of 1 MiB", 26, 0x10, 40, BlobResult::kOk},
        {"offsets that decrease", 0, 0x01, 60, BlobResult::kOk},
    };
    for (const Case& c : cases) {
        std::uint8_t copy[60];
        std::memcpy(copy, blob, sizeof copy);
        copy[c.at] = c.value;
        PLAY_INDEX index;
        EXPECT_EQ(ReadIndexBlob(copy, c.length, index), c.result) << c.what;
    }
    PLAY_INDEX index;
    EXPECT_EQ(ReadIndexBlob(nullptr, 40, index), BlobResult::kNoEntries);
}

// Allocate takes 51200 but refuses 51199 and 102400001. Writes are all or nothing: a full ring
// refuses even one byte, reading 100 frees room for exactly 100, and a zero-length write returns
// false.
TEST(StreamRingTest, FullRingRefusesWholeWrites)
{
    StreamRing ring;
    EXPECT_FALSE(ring.Allocate(51199));
    EXPECT_FALSE(ring.Allocate(102400001));
    ASSERT_TRUE(ring.Allocate(51200));
    std::vector<std::uint8_t> data(51200, 7), out(51200);
    EXPECT_TRUE(ring.Write(data.data(), 51200));
    EXPECT_EQ(ring.Fill(), 51200u);
    EXPECT_FALSE(ring.Write(data.data(), 1));
    EXPECT_EQ(ring.Read(out.data(), 100), 100u);
    EXPECT_TRUE(ring.Write(data.data(), 100));
    EXPECT_FALSE(ring.Write(data.data(), 0));
    EXPECT_EQ(ring.Fill(), 51200u);
}

// 50000 bytes are written and drained, so the next 3000 wrap, with 1200 before the end at 51200
// and 1800 from the start. A read asking for 5000 returns only the 3000 held.
TEST(StreamRingTest, WrappedBytesComeBackInOrder)
{
    StreamRing ring;
    ASSERT_TRUE(ring.Allocate(51200));
    std::vector<std::uint8_t> first(50000, 1), second(3000), out(3000);
    for (std::size_t i = 0; i < second.size(); ++i)
        second[i] = std::uint8_t(i * 7);
    ASSERT_TRUE(ring.Write(first.data(), 50000));
    std::vector<std::uint8_t> drain(50000);
    ASSERT_EQ(ring.Read(drain.data(), 50000), 50000u);
    ASSERT_TRUE(ring.Write(second.data(), 3000)); // wraps at 51200
    ASSERT_EQ(ring.Read(out.data(), 5000), 3000u);
    EXPECT_EQ(out, second);
}

// A writer thread pushes 4 MiB through the 51200-byte ring while this thread reads. Byte n holds n
// mod 251; 251 divides neither the 1000-byte chunks, the 4096-byte reads nor the ring size, so any
// misplaced byte breaks the pattern.
TEST(StreamRingTest, WriterAndReaderThreadsAgreeOnEveryByte)
{
    StreamRing ring;
    ASSERT_TRUE(ring.Allocate(51200));
    constexpr std::uint32_t kTotal = 4 * 1024 * 1024;
    std::thread writer([&] {
        std::uint8_t chunk[1000];
        for (std::uint32_t sent = 0; sent < kTotal;) {
            const std::uint32_t n = std::min<std::uint32_t>(sizeof chunk, kTotal - sent);
            for (std::uint32_t i = 0; i < n; ++i)
                chunk[i] = std::uint8_t((sent + i) % 251);
            // A refused write leaves sent as it was, so the same chunk is rebuilt and retried
            // after a yield.
            if (ring.Write(chunk, n))
                sent += n;
            else
                std::this_thread::yield();
        }
    });
    std::uint32_t received = 0;
    bool in_order = true;
    std::uint8_t buffer[4096];
    while (received < kTotal) {
        const std::uint32_t n = ring.Read(buffer, sizeof buffer);
        for (std::uint32_t i = 0; i < n; ++i)
            in_order = in_order && buffer[i] == std::uint8_t((received + i) % 251);
        received += n;
        if (n == 0)
            std::this_thread::yield();
    }
    writer.join();
    EXPECT_TRUE(in_order);
}

// The fixture runs in UTC. kStart is the same packed value as engine_test::kRecordingStart.
// Index() holds one entry a second, at offsets 0 to 3000 with frame numbers 0, 25, 50 and 75.
class LookupTest : public ::testing::Test
{
  protected:
    test_support::ScopedTimeZone zone_{"UTC0"};
    static constexpr std::uint32_t kStart = (26u << 26) | (12u << 22) | (14u << 17) | (8u << 12);

    // Key frames every 25 frames and every second; 100 frames, ends 4 s in.
    PLAY_INDEX Index() const
    {
        PLAY_INDEX index{};
        index.begin_time = kStart;
        index.end_time = kStart + 4;
        index.total_frames = 100;
        for (std::uint32_t i = 0; i < 4; ++i)
            index.entries.push_back({1000 * i, 500, 25 * i, 25, kStart + i});
        return index;
    }
};

TEST_F(LookupTest, KeyFrameQueries)
{
    const PLAY_INDEX index = Index();
    // out starts at 99s so an untouched field shows. Frame 101 lies past the 100 frames and gives
    // 0, and type 7 returns 1 without writing. With the flag false, frame 30 maps back to key 25
    // at 1000 ms. With the flag true, 2500 ms gives key 75, the next after key 50, and frame 80
    // finds nothing after key 75.
    KeyFramePosition out{99, 99, 99, 99};
    EXPECT_EQ(KeyFrameAt(index, 101, kByFrameNumber, false, &out), 0);
    EXPECT_EQ(KeyFrameAt(index, 10, 7, false, &out), 1);
    EXPECT_EQ(out.offset, 99u) << "unknown type writes nothing";
    ASSERT_EQ(KeyFrameAt(index, 30, kByFrameNumber, false, &out), 1);
    EXPECT_EQ(out.frame_number, 25u);
    EXPECT_EQ(out.milliseconds, 1000u);
    ASSERT_EQ(KeyFrameAt(index, 2500, kByTime, true, &out), 1);
    EXPECT_EQ(out.frame_number, 75u);
    EXPECT_EQ(KeyFrameAt(index, 80, kByFrameNumber, true, &out), 0) << "no entry after the last";
}

TEST_F(LookupTest, TimeOfFrames)
{
    const PLAY_INDEX index = Index();
    // Frame 60 falls in key 50's second and gives 2, and frames 75 and 99 give the 4-second span.
    // Offset 1500 lies between the entries at 1000 and 2000 and gives 1.
    EXPECT_EQ(TimeOfFrame(index, 4, 0), 0u);
    EXPECT_EQ(TimeOfFrame(index, 4, 60), 2u);
    EXPECT_EQ(TimeOfFrame(index, 4, 75), 4u) << "the last key frame's own number: the duration";
    EXPECT_EQ(TimeOfFrame(index, 4, 99), 4u);
    EXPECT_EQ(TimeOfOffset(index, 4, 1500), 1u);
    PLAY_INDEX single = index;
    single.entries.resize(1);
    EXPECT_EQ(TimeOfFrame(single, 4, 0), 0u);
}

// Adding 200 days to 12:00 on 1 July 2013 crosses the October clock change in this zone.
// PackedSecondsBetween must count exactly 200 × 86400 seconds, and the bits below the day field at
// bit 17 must stay the same. riri::DateTime also stays at hour 12.
TEST_F(LookupTest, PackedClockAgreesWithDateTime)
{
    test_support::ScopedTimeZone summer_zone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(PackedSecondsBetween(kStart + 5, kStart), 0u) << "wrong order gives 0";
    const std::uint32_t july = (13u << 26) | (7u << 22) | (1u << 17) | (12u << 12);
    riri::DateTime t{2013, 7, 1, 0, 12, 0, 0};
    riri::DateTime later = t;
    later.AddSeconds(86400 * 200);
    const std::uint32_t moved = PackedAddSeconds(july, 86400 * 200);
    EXPECT_EQ(PackedSecondsBetween(july, moved), 86400u * 200);
    EXPECT_EQ(moved & 0x1FFFF, july & 0x1FFFF) << "same time of day across the clock change";
    EXPECT_EQ(later.hour, 12u);
}

// A vehicle disk that counts its bring-ups and serves one in-memory file.
class CountingDisk : public VehicleDiskSystem, public ByteStreamFiles
{
  public:
    // Atomic because the two opening threads can call BringUp at once.
    std::atomic<int> bring_ups{0};
    bool BringUp() override
    {
        ++bring_ups;
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // widen the race
        return true;
    }
    ByteStreamFiles& Files() override { return *this; }
    void* Open(const char*) override { return &file_; }
    void Close(void*) override {}
    std::uint32_t Read(void*, void* buffer, std::uint32_t count) override
    {
        // The one file is 3000 bytes of 0x42; each read is clipped to what lies past the position.
        const std::uint32_t n = std::min<std::uint32_t>(count, 3000 - position_);
        std::memset(buffer, 0x42, n);
        position_ += n;
        return n;
    }
    int Seek(void*, std::int32_t offset, int origin) override
    {
        // Seeks from the end land at 3000 + offset; the return is 0 whatever the origin.
        position_ = origin == kSeekEnd ? 3000 + offset : origin == kSeekCurrent ? position_ + offset : offset;
        return 0;
    }
    std::int32_t Tell(void*) override { return position_; }

  private:
    int file_ = 0;
    std::int32_t position_ = 0;
};

// The 20 ms sleep keeps the first bring-up running while the second open arrives; the test expects
// both opens to succeed with a single bring-up. VehicleDiskWakeup makes the next open bring the
// disk up again, and with no system installed an open returns null.
TEST(VehicleDiskTest, TwoThreadsBringTheDiskUpOnce)
{
    CountingDisk disk;
    InstallVehicleDiskSystem(&disk);
    PlayFileHandle a = nullptr, b = nullptr;
    std::thread first([&] { a = PlayFileOpen("/rec/a.tqv", kPlayFileVehicleDisk); });
    std::thread second([&] { b = PlayFileOpen("/rec/b.tqv", kPlayFileVehicleDisk); });
    first.join();
    second.join();
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(disk.bring_ups.load(), 1);

    VehicleDiskWakeup();
    EXPECT_NE(PlayFileOpen("/rec/a.tqv", kPlayFileVehicleDisk), nullptr);
    EXPECT_EQ(disk.bring_ups.load(), 2) << "brought up again after the disk woke";
    InstallVehicleDiskSystem(nullptr);
    EXPECT_EQ(PlayFileOpen("/rec/a.tqv", kPlayFileVehicleDisk), nullptr);
}

// RestartVehicleDisk fails with no system installed. With one, each call runs a bring-up, and an
// open right after a restart adds none.
TEST(VehicleDiskTest, ARestartBringsTheDiskUpOnceForTheOpensThatFollow)
{
    EXPECT_FALSE(RestartVehicleDisk()) << "no system installed";
    CountingDisk disk;
    InstallVehicleDiskSystem(&disk);
    EXPECT_TRUE(RestartVehicleDisk());
    EXPECT_NE(PlayFileOpen("/rec/a.tqv", kPlayFileVehicleDisk), nullptr);
    EXPECT_EQ(disk.bring_ups.load(), 1) << "the open finds the disk ready";
    EXPECT_TRUE(RestartVehicleDisk());
    EXPECT_EQ(disk.bring_ups.load(), 2) << "every restart runs";
    InstallVehicleDiskSystem(nullptr);
}

// PlayFileSeek reports success as 1, and asking the size must leave the disk's position at 100.
// CPortSource treats the leading '/' path as a vehicle-disk file of 3000 bytes.
TEST(VehicleDiskTest, SizeLeavesThePositionAndTheSourceReadsThroughIt)
{
    CountingDisk disk;
    InstallVehicleDiskSystem(&disk);
    PlayFileHandle file = PlayFileOpen("/rec/a.tqv", kPlayFileVehicleDisk);
    ASSERT_EQ(PlayFileSeek(file, 100, 0, kSeekBegin, kPlayFileVehicleDisk), 1);
    EXPECT_EQ(PlayFileSize(file, kPlayFileVehicleDisk), 3000u);
    EXPECT_EQ(disk.Tell(file), 100);

    CPortSource source;
    ASSERT_EQ(source.OpenFile("/rec/a.tqv"), CPortSource::kOpened);
    EXPECT_EQ(source.AccessKind(), kPlayFileVehicleDisk);
    EXPECT_EQ(source.DataLength(), 3000u);
    source.Close();
    InstallVehicleDiskSystem(nullptr);
}

} // namespace
} // namespace engine
