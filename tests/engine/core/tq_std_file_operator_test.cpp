/*
 * Tests how TQSTDStreamFileOpr builds play indexes for TQAV recordings written to files with
 * engine_test helpers, with or without a ".idx" side index made by mkstream. The operator takes a
 * side index it can use, falls back to a scan when the frame rate changes, when the first header
 * is bad in a short index, or when the total length is wrong, and gives an empty list for a wrong
 * magic. Other tests cover frame offsets, the time range, the side-path rule and a stopped
 * operator. Each test runs with the time zone set to UTC0.
 */
#include "engine/core/source/tq_std_file_operator.h"

#include <gtest/gtest.h>

#include "tests/scoped_time_zone.h"

#include "engine/core/source/packed_clock.h"
#include "tests/engine/core/recording_files.h"

namespace engine {
namespace {

using engine_test::Recording;
using engine_test::RecordingSpec;
using mkstream::Bytes;
using mkstream::TqiiKeyFrame;

class TqStdOperatorTest : public ::testing::Test
{
  protected:
    // Fixes the time zone to UTC0, so the local times in recordings compare against
    // kRecordingStart the same on any machine.
    test_support::ScopedTimeZone zone_{"UTC0"};

    // Uses a fresh operator on each call, so nothing set by an earlier build carries over.
    static engine_test::BuiltIndex Build(const char* path, std::uint64_t data_end)
    {
        TQSTDStreamFileOpr op;
        return engine_test::BuildIndex(op, path, data_end);
    }

    engine_test::ScratchDirectory dir_;
};

TEST_F(TqStdOperatorTest, TwelveEntrySideIndexGivesItsOffsetsAndTimes)
{
    std::vector<TqiiKeyFrame> keys;
    const Bytes recording = Recording(RecordingSpec{}, &keys);
    engine_test::WriteFile("rec.tqv", recording);
    engine_test::WriteFile("rec.idx", mkstream::TqiiIndex(keys));

    const engine_test::BuiltIndex b = Build("rec.tqv", recording.size());
    ASSERT_EQ(b.result, kIndexBuilt);
    // The default recording has twelve key frames, and each comes straight from the side index.
    ASSERT_EQ(b.list.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(b.list[i].offset, keys[i].offset);
        EXPECT_EQ(b.list[i].length, keys[i].length);
        EXPECT_EQ(b.list[i].time, keys[i].packed_time);
        // Entry i is i seconds after the first, so at 25 per second its number is 25 * i: 0, 25,
        // 50 and so on.
        EXPECT_EQ(b.list[i].frame_number, 25 * i); // from the times at the first rate
        EXPECT_EQ(b.list[i].frame_rate, 25u);
    }
    EXPECT_EQ(b.begin, 0u) << "the side index leaves the times to the time-range reading";
}

TEST_F(TqStdOperatorTest, ChangedFrameRateFallsBackToTheScan)
{
    std::vector<TqiiKeyFrame> keys;
    RecordingSpec spec;
    spec.last_frame_rate = 30;
    const Bytes recording = Recording(spec, &keys);
    engine_test::WriteFile("rec.tqv", recording);
    engine_test::WriteFile("rec.idx", mkstream::TqiiIndex(keys));

    const engine_test::BuiltIndex b = Build("rec.tqv", recording.size());
    ASSERT_EQ(b.result, kIndexBuilt);
    // A scan adds a closing entry at the data end with length 0.
    ASSERT_EQ(b.list.size(), 13u); // twelve key frames and the closing entry
    EXPECT_EQ(b.list[1].frame_number, 5u) << "scanned: sequence numbers, not times";
    // The scan counts sixty frames and takes begin from the recording, unlike the side-index path.
    EXPECT_EQ(b.frames, 60u);
    EXPECT_EQ(b.begin, engine_test::kRecordingStart);
    EXPECT_EQ(b.list.back().offset, recording.size());
    EXPECT_EQ(b.list.back().length, 0u);
}

TEST_F(TqStdOperatorTest, FewEntriesWithABadFirstHeaderAreScanned)
{
    std::vector<TqiiKeyFrame> keys;
    RecordingSpec spec;
    spec.seconds = 9;
    const Bytes recording = Recording(spec, &keys);
    // Shifting the first offset by 3 makes it miss a frame header. With the nine-second recording
    // the operator scans, so the list starts at offset 0 and has ten entries.
    keys[0].offset += 3;
    engine_test::WriteFile("rec.tqv", recording);
    engine_test::WriteFile("rec.idx", mkstream::TqiiIndex(keys));

    const engine_test::BuiltIndex b = Build("rec.tqv", recording.size());
    ASSERT_EQ(b.result, kIndexBuilt);
    EXPECT_EQ(b.list.front().offset, 0u);
    EXPECT_EQ(b.list.size(), 10u);
}

TEST_F(TqStdOperatorTest, SideIndexThatCannotBeTrustedIsScannedOrRefused)
{
    std::vector<TqiiKeyFrame> keys;
    const Bytes recording = Recording(RecordingSpec{}, &keys);
    engine_test::WriteFile("rec.tqv", recording);

    Bytes longer_than_total = mkstream::TqiiIndex(keys);
    // Bytes 4 and 5 set the stored total length to 64, which lies below the end of the key-frame
    // list.
    longer_than_total[4] = 64; // total length below the list's end
    longer_than_total[5] = 0;
    engine_test::WriteFile("rec.idx", longer_than_total);
    EXPECT_EQ(Build("rec.tqv", recording.size()).list.size(), 13u) << "scanned";

    Bytes wrong_magic = mkstream::TqiiIndex(keys);
    // A wrong magic still reports kIndexBuilt, but with an empty list.
    wrong_magic[0] = 'X';
    engine_test::WriteFile("rec.idx", wrong_magic);
    const engine_test::BuiltIndex b = Build("rec.tqv", recording.size());
    EXPECT_EQ(b.result, kIndexBuilt);
    EXPECT_TRUE(b.list.empty()) << "an empty answer, which the source refuses";
}

TEST_F(TqStdOperatorTest, TrailingZerosAreNotData)
{
    Bytes recording = Recording(RecordingSpec{}, nullptr);
    const std::size_t frames_end = recording.size();
    // Appends 600 zero bytes; data_end is trimmed back to the end of the last frame, and the
    // closing entry sits there.
    recording.resize(frames_end + 600, 0);
    engine_test::WriteFile("plain.tqv", recording);

    const engine_test::BuiltIndex b = Build("plain.tqv", recording.size());
    ASSERT_EQ(b.result, kIndexBuilt);
    EXPECT_EQ(b.data_end, frames_end);
    EXPECT_EQ(b.list.back().offset, frames_end);
}

TEST_F(TqStdOperatorTest, SidePathReplacesTheFirstTqv)
{
    // The second case pins what a path yields when "tqv" first appears in a directory name; a path
    // without ".tqv" gives an empty string.
    EXPECT_EQ(TqiiSidePath("d/rec.tqv"), "d/rec.idx");
    EXPECT_EQ(TqiiSidePath("tqvfiles/rec.tqv"), "idx");
    EXPECT_EQ(TqiiSidePath("d/rec.dat"), "");
}

TEST_F(TqStdOperatorTest, FrameOffsetIsBehindTheWantedFrame)
{
    RecordingSpec spec;
    spec.seconds = 2;
    std::vector<TqiiKeyFrame> keys;
    const Bytes recording = Recording(spec, &keys);
    engine_test::WriteFile("rec.tqv", recording);
    PlayFileHandle file = PlayFileOpen("rec.tqv", kPlayFileSystem);
    ASSERT_NE(file, nullptr);
    TQSTDStreamFileOpr op;
    const std::uint32_t key_length = keys[0].length;
    // With the same first arguments, frame 100 gives the first key frame's length and frame 101
    // gives 532 bytes more; frame 500 and a zero second argument give 0.
    EXPECT_EQ(op.f_GetFrameOffset(file, 100, 0, 100, kPlayFileSystem), key_length);
    EXPECT_EQ(op.f_GetFrameOffset(file, 100, 0, 101, kPlayFileSystem), key_length + 532);
    EXPECT_EQ(op.f_GetFrameOffset(file, 100, 0, 500, kPlayFileSystem), 0) << "past the end";
    EXPECT_EQ(op.f_GetFrameOffset(file, 0, recording.size(), 0, kPlayFileSystem), 0);
    PlayFileClose(file, kPlayFileSystem);
}

TEST_F(TqStdOperatorTest, TimeRangeFromFirstAndLastFrames)
{
    const Bytes recording = Recording(RecordingSpec{}, nullptr);
    engine_test::WriteFile("rec.tqv", recording);
    PlayFileHandle file = PlayFileOpen("rec.tqv", kPlayFileSystem);
    TQSTDStreamFileOpr op;
    std::uint32_t frames = 0, begin = 0, end = 0;
    // The frame count comes from the times of the first and last frames at 25 per second, not from
    // their sequence numbers.
    op.f_GetTimeRange(file, &frames, &begin, &end, kPlayFileSystem);
    EXPECT_EQ(begin, engine_test::kRecordingStart);
    EXPECT_EQ(end, engine_test::kRecordingStart + 11);
    EXPECT_EQ(frames, 11u * 25) << "eleven seconds at the assumed 25 beat 59 sequence steps";
    PlayFileClose(file, kPlayFileSystem);
}

TEST_F(TqStdOperatorTest, StoppedOperatorBuildsNothing)
{
    const Bytes recording = Recording(RecordingSpec{}, nullptr);
    engine_test::WriteFile("rec.tqv", recording);
    TQSTDStreamFileOpr op;
    // f_StopIndex before f_CreateIndex makes the build return kIndexNone.
    op.f_StopIndex();
    std::vector<PLAY_INDEX_ENTRY> list;
    std::uint32_t frames, begin = 0, end;
    std::uint64_t data_end = recording.size();
    EXPECT_EQ(op.f_CreateIndex("rec.tqv", 0, list, &frames, &begin, &end, &data_end, kPlayFileSystem),
              kIndexNone);
}

} // namespace
} // namespace engine
