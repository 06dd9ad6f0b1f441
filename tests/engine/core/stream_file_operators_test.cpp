// The operators of the recorder's two start-code stream forms.
#include <gtest/gtest.h>

#include "engine/core/source/new_stream_file_operator.h"
#include "engine/core/source/old_stream_file_operator.h"
#include "engine/core/source/sh_stream_file_operator.h"
#include "fs/packed_time.h"
#include "tests/engine/core/recording_files.h"
#include "tests/scoped_time_zone.h"
#include "tools/mkstream/device_writer.h"

namespace engine {
namespace {

using mkstream::Bytes;

// Each test runs in UTC inside its own scratch directory, so recordings are written and opened
// under relative names.
class StreamOperatorTest : public ::testing::Test
{
  protected:
    test_support::ScopedTimeZone zone_{"UTC0"};
    engine_test::ScratchDirectory dir_;
};

// Six seconds, a key frame of 1000 bytes and four P-frames of 300 each.
Bytes NewStreamRecording(std::uint8_t frame_rate)
{
    Bytes out;
    // Each second is a key frame stamped kRecordingStart + s plus four P-frames, giving six key
    // frames and 30 frames.
    for (std::uint32_t s = 0; s < 6; ++s) {
        mkstream::NewKeyFrameSpec key;
        key.frame_rate = frame_rate;
        key.packed_time = engine_test::kRecordingStart + s;
        mkstream::PutBytes(out, mkstream::NewKeyFrame(key, Bytes(1000, 0x11)));
        for (int p = 0; p < 4; ++p)
            mkstream::PutBytes(out, mkstream::NewPFrame(0xFC, Bytes(300, 0x22)));
    }
    return out;
}

TEST_F(StreamOperatorTest, NewStreamScanIndexesEveryKeyFrame)
{
    const Bytes recording = NewStreamRecording(25);
    engine_test::WriteFile("rec.dat", recording);
    NewStreamFileOpr op;
    // The list ends with an extra entry at the file size, so six key frames give seven entries. A
    // key frame takes 1016 bytes and a P-frame 308, so the second key starts at 1016 + 4 × 308 =
    // 2248 with frame number 5.
    const engine_test::BuiltIndex b = engine_test::BuildIndex(op, "rec.dat", recording.size());
    ASSERT_EQ(b.result, kIndexBuilt);
    const std::vector<PLAY_INDEX_ENTRY>& list = b.list;
    ASSERT_EQ(list.size(), 7u);
    const std::uint32_t key_length = list[0].length;
    EXPECT_EQ(key_length, 1016u) << "content length + 16";
    EXPECT_EQ(list[1].offset, key_length + 4 * 308);
    EXPECT_EQ(list[1].frame_number, 5u);
    EXPECT_EQ(list[1].frame_rate, 25u);
    EXPECT_EQ(b.frames, 30u);
    EXPECT_EQ(b.begin, engine_test::kRecordingStart);
    EXPECT_EQ(b.end, engine_test::kRecordingStart + 5);
    EXPECT_EQ(list.back().offset, recording.size());

    PlayFileHandle file = PlayFileOpen("rec.dat", kPlayFileSystem);
    // Frame 0 is the P-frame just past the key, 1 the next, and 99, past the frames, gives -1.
    // f_GetTimeRange counts the last second whole, so frames = 6 × 25 = 150.
    EXPECT_EQ(op.f_GetFrameOffset(file, 0, 0, 0, kPlayFileSystem), key_length);
    EXPECT_EQ(op.f_GetFrameOffset(file, 0, 0, 1, kPlayFileSystem), key_length + 308);
    EXPECT_EQ(op.f_GetFrameOffset(file, 0, 0, 99, kPlayFileSystem), -1);
    std::uint32_t frames = 0, begin = 0, end = 0;
    op.f_GetTimeRange(file, &frames, &begin, &end, kPlayFileSystem);
    EXPECT_EQ(begin, engine_test::kRecordingStart);
    EXPECT_EQ(end, engine_test::kRecordingStart + 6) << "the last second counts whole";
    EXPECT_EQ(frames, 6u * 25);
    PlayFileClose(file, kPlayFileSystem);
}

// With frame rate 0 the build must still finish, and the end time is counted as one frame a
// second.
TEST_F(StreamOperatorTest, NewStreamWithFrameRateZeroDoesNotDivideByZero)
{
    const Bytes recording = NewStreamRecording(0);
    engine_test::WriteFile("rec.dat", recording);
    NewStreamFileOpr op;
    std::vector<PLAY_INDEX_ENTRY> list;
    std::uint32_t frames = 0, begin = 0, end = 0;
    std::uint64_t data_end = recording.size();
    ASSERT_EQ(op.f_CreateIndex("rec.dat", 0, list, &frames, &begin, &end, &data_end, kPlayFileSystem),
              kIndexBuilt);
    EXPECT_EQ(end, engine_test::kRecordingStart + 5 + 5) << "five frames after the last key at one a second";
}

// The 3000-byte payload gives three entries, the last at offset 2080 and 1024 bytes long. frames
// starts at 7, so the expected 0 shows that the operator writes it. The expected hour, minute and
// second are each one above the 22:13:20 of the seconds count.
TEST_F(StreamOperatorTest, PacketStreamIndexesEveryVideoPacket)
{
    mkstream::PacketStreamSpec spec;
    spec.seconds_since_1970 = 1700000000; // 2023-11-14 22:13:20 UTC
    const Bytes recording = mkstream::PacketStream(Bytes(3000, 0x33), spec);
    engine_test::WriteFile("rec.pkt", recording);
    ShStreamFileOpr op;
    std::vector<PLAY_INDEX_ENTRY> list;
    std::uint32_t frames = 7, begin = 0, end = 0;
    std::uint64_t data_end = recording.size();
    ASSERT_EQ(op.f_CreateIndex("rec.pkt", 0, list, &frames, &begin, &end, &data_end, kPlayFileSystem),
              kIndexBuilt);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].offset, 2080u);
    EXPECT_EQ(list[2].length, 1024u);
    EXPECT_EQ(frames, 0u);
    const riri::PackedFields f = riri::packed_time_fields(begin);
    EXPECT_EQ(f.year, 2023u);
    EXPECT_EQ(f.day, 14u);
    EXPECT_EQ(f.hour, 23u) << "stored one higher";
    EXPECT_EQ(f.minute, 14u);
    EXPECT_EQ(f.second, 21u);

    Bytes junk = recording;
    // 2000 bytes of 0x44 inserted at offset 1040 make the whole build fail with kIndexNone.
    junk.insert(junk.begin() + 1040, 2000, 0x44);
    engine_test::WriteFile("junk.pkt", junk);
    list.clear();
    data_end = junk.size();
    EXPECT_EQ(op.f_CreateIndex("junk.pkt", 0, list, &frames, &begin, &end, &data_end, kPlayFileSystem),
              kIndexNone);
}

// A "TQPT" block around a piece of an MPEG-4 elementary stream.
Bytes OldBlock(const Bytes& content)
{
    // The block is "TQPT", a 32-bit little-endian content length, then the content, so it is 8
    // bytes longer than its content.
    Bytes out;
    mkstream::PutText(out, "TQPT");
    mkstream::PutLe32(out, std::uint32_t(content.size()));
    mkstream::PutBytes(out, content);
    return out;
}

// Video object, user data with the frame rate, group of VOP, then a VOP.
Bytes OldKeyContent(std::uint32_t h, std::uint32_t m, std::uint32_t s)
{
    // Packs a 5-bit hour, a 6-bit minute, a marker bit and a 6-bit second, then shifts by 6 to
    // fill the top of three bytes as the group-of-VOP time code. The user data byte 25 is the
    // frame rate, and padding to 400 makes a key block 408 bytes.
    const std::uint32_t code = ((h << 13) | (m << 7) | (1u << 6) | s) << 6;
    Bytes c = {0, 0, 1, 0x00, 0, 0, 1, 0x20, 0x11, 0, 0, 1, 0xB2, 25, 0, 0, 1, 0xB3};
    c.insert(c.end(), {std::uint8_t(code >> 16), std::uint8_t(code >> 8), std::uint8_t(code), 0, 0, 1, 0xB6});
    c.resize(400, 0x5A);
    return c;
}

TEST_F(StreamOperatorTest, OldStreamTakesTimesFromTheTimeCode)
{
    Bytes recording;
    // Seconds 30 and 31 each get a key block, four P blocks of 208 bytes, and an F0 item followed
    // by 12 bytes of 0x77.
    for (std::uint32_t second = 30; second < 32; ++second) {
        mkstream::PutBytes(recording, OldBlock(OldKeyContent(10, 20, second)));
        for (int p = 0; p < 4; ++p) {
            Bytes vop = {0, 0, 1, 0xB6};
            vop.resize(200, 0x33);
            mkstream::PutBytes(recording, OldBlock(vop));
        }
        mkstream::PutBytes(recording, {0, 0, 1, 0xF0, 12, 0, 0, 0});
        recording.resize(recording.size() + 12, 0x77);
    }
    mkstream::PutBytes(recording, Bytes(60, 0)); // zeros: neither a block nor audio
    engine_test::WriteFile("old.dat", recording);

    OldStreamOperation op;
    const engine_test::BuiltIndex b = engine_test::BuildIndex(op, "old.dat", recording.size());
    ASSERT_EQ(b.result, kIndexNone) << "bytes that are neither block nor audio";
    recording.resize(recording.size() - 60);
    engine_test::WriteFile("old.dat", recording);
    const engine_test::BuiltIndex good = engine_test::BuildIndex(op, "old.dat", recording.size());
    ASSERT_EQ(good.result, kIndexBuilt);
    ASSERT_EQ(good.list.size(), 3u);
    EXPECT_EQ(good.list[1].frame_number, 5u);
    EXPECT_EQ(good.list[1].frame_rate, 25u);
    // The three entries are two keys and the end marker at the file size, over ten frames.
    // AdvanceTimeCode wraps past midnight: 23:59:59 plus 2 is 00:00:01.
    EXPECT_EQ(good.frames, 10u);
    EXPECT_EQ(good.begin, PackTimeCode(10, 20, 30));
    EXPECT_EQ(good.end, PackTimeCode(10, 20, 32)) << "five frames at 25 round up to a second";
    EXPECT_EQ(good.list.back().offset, recording.size());
    EXPECT_EQ(AdvanceTimeCode(PackTimeCode(23, 59, 59), 2), PackTimeCode(0, 0, 1));

    PlayFileHandle file = PlayFileOpen("old.dat", kPlayFileSystem);
    // The first P-frame sits just past the 408-byte key block, and the next one 208 bytes further
    // on.
    EXPECT_EQ(op.f_GetFrameOffset(file, 0, 0, 0, kPlayFileSystem), 408);
    EXPECT_EQ(op.f_GetFrameOffset(file, 0, 0, 1, kPlayFileSystem), 408 + 208);
    PlayFileClose(file, kPlayFileSystem);
}

} // namespace
} // namespace engine
