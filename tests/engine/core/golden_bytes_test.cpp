// Frames written byte by byte from the format tables: what the parsers and
// the fixture writers must agree on.
#include <gtest/gtest.h>

#include "engine/core/parse/tq_std_stream.h"
#include "tests/engine/core/parser_feed.h"
#include "tools/mkstream/tqav_writer.h"

namespace engine {
namespace {

using mkstream::Bytes;

// Audio frame, sequence 7, 2026-12-14 08:30:15, audio item (1 channel, type
// 10, rate code 2), content DE AD BE EF. Checksum: low byte of the sum of bytes 0 to 22.
const Bytes kGoldenAudioFrame = {
    0x54, 0x51, 0x41, 0x56, 0xF0, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x28, 0x00,
    0x00, 0x00, 0x8F, 0x87, 0x1C, 0x6B, 0x00, 0x00, 0x04, 0xFC, 0x83, 0x01, 0x0A, 0x02,
    0xDE, 0xAD, 0xBE, 0xEF, 0x74, 0x71, 0x61, 0x76, 0x28, 0x00, 0x00, 0x00,
};

// Data length 5000 (B), A = 1, C = D = 0, check = A + B + C + D + 0x101.
const Bytes kGoldenTrailer = {
    0x01, 0x01, 0x54, 0x51, 0x49, 0x54, 0x53, 0x00, 0x01, 0x00, 0x00, 0x00, 0x88, 0x13,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x8A, 0x14, 0x00, 0x00,
};

TEST(GoldenBytes, TqavAudioFrameParses)
{
    std::vector<std::uint8_t> buffer(StreamParser::kBufferSize);
    TqStdStream parser(buffer.data());
    const std::vector<FrameSummary> frames = FeedInChunks(parser, kGoldenAudioFrame, 64);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].type, kFrameAudio);
    EXPECT_EQ(frames[0].encode_type, 22u);
    EXPECT_EQ(frames[0].channels, 1u);
    EXPECT_EQ(frames[0].samples_per_second, 8000u);
    EXPECT_EQ(frames[0].content, (Bytes{0xDE, 0xAD, 0xBE, 0xEF}));
    EXPECT_EQ(frames[0].frame_length, 40u);
    EXPECT_EQ(frames[0].minute, 30u);
    EXPECT_EQ(frames[0].second, 15u);
}

TEST(GoldenBytes, WritersFollowTheTables)
{
    mkstream::TqavFrameSpec spec;
    spec.type = mkstream::kTqavAudio;
    spec.sequence = 7;
    spec.packed_time = 0x6B1C878F;
    spec.extensions = mkstream::TqavAudioItem(1, 10, 2);
    spec.content = {0xDE, 0xAD, 0xBE, 0xEF};
    EXPECT_EQ(mkstream::TqavFrame(spec), kGoldenAudioFrame);
    EXPECT_EQ(mkstream::TqitsTrailer(5000), kGoldenTrailer);

    const Bytes index = mkstream::TqiiIndex({{0x100, 0x2000, 0x6B1C878F}});
    ASSERT_EQ(index.size(), 64u + 84u);
    EXPECT_EQ(Bytes(index.begin(), index.begin() + 24),
              (Bytes{'T', 'Q', 'I', 'I', 148, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 64, 0, 0, 0, 84, 0, 0, 0}));
    EXPECT_EQ(Bytes(index.begin() + 64, index.begin() + 76),
              (Bytes{0x00, 0x01, 0, 0, 0x00, 0x20, 0, 0, 0x8F, 0x87, 0x1C, 0x6B}));
}

} // namespace
} // namespace engine
