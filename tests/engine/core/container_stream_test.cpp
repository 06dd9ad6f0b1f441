/*
 * Builds program-stream and ASF samples with the mkstream writers and checks what PSStream and
 * ASFStream hand out. Each sample is first fed in a single input to get a reference frame list,
 * and the first entries of that list are checked field by field. The same bytes then go to a fresh
 * parser at every size in kChunkSizes, and each run must give an equal list wherever the input
 * boundaries fall inside headers or payloads.
 */
#include <gtest/gtest.h>

#include "engine/core/parse/asf_stream.h"
#include "engine/core/parse/ps_stream.h"
#include "tests/engine/core/parser_feed.h"
#include "tools/mkstream/container_writer.h"
#include "tools/mkstream/device_writer.h"
#include "tools/mkstream/mpeg4_writer.h"

namespace engine {
namespace {

using mkstream::Bytes;

// Sizes of one byte and around 16 put input boundaries inside headers, while 262144 is larger than
// every sample here and so feeds a whole stream at once.
const std::size_t kChunkSizes[] = {1, 15, 16, 17, 4096, 262144};

// Builds the key headers, then a picture start code 0xB6, then 900 bytes of payload. The
// program-stream test expects this whole picture back unchanged as frame content.
Bytes KeyPicture()
{
    Bytes picture = mkstream::Mpeg4KeyHeaders({});
    mkstream::PutStartCode(picture, 0xB6);
    mkstream::PutBytes(picture, mkstream::Payload(900, 1));
    return picture;
}

Bytes ProgramSample()
{
    Bytes stream;
    for (int group = 0; group < 5; ++group) {
        mkstream::PutBytes(stream, mkstream::ProgramPack(0xE0, KeyPicture(), true));
        for (int p = 0; p < 3; ++p) {
            // P-pictures carry only the same 0xB6 start code, without the key headers, and are
            // expected to come out as kPFrame.
            Bytes picture = {0x00, 0x00, 0x01, 0xB6};
            mkstream::PutBytes(picture, mkstream::Payload(500, std::uint8_t(p)));
            mkstream::PutBytes(stream, mkstream::ProgramPack(0xE0, picture, false));
        }
        mkstream::PutBytes(stream, mkstream::ProgramPack(0xC0, mkstream::Payload(288, 9), false));
        mkstream::PutBytes(stream, mkstream::ProgramPack(0xC0, mkstream::Payload(144, 8), false));
    }
    return stream;
}

TEST(PSStream, PacksGiveKeyAndPFramesAndAudioInEveryChunkSize)
{
    const Bytes stream = ProgramSample();
    std::vector<std::uint8_t> buffer(StreamParser::kBufferSize);
    PSStream whole(buffer.data());
    const std::vector<FrameSummary> expected = FeedInChunks(whole, stream, 262144);
    // Five groups, each of one key picture, three P-pictures and two audio packs, give 5 × 6 = 30
    // frames. Index 0 is a key frame, 1 to 3 are P-frames, and 4 and 5 are audio.
    ASSERT_EQ(expected.size(), 5u * 6);
    EXPECT_EQ(expected[0].sub_type, kKeyFrame);
    EXPECT_EQ(expected[0].encode_type, 1u);
    EXPECT_EQ(expected[0].content, KeyPicture());
    EXPECT_EQ(expected[0].width, 352u);
    EXPECT_EQ(expected[0].hour, 10u);
    EXPECT_EQ(expected[1].sub_type, kPFrame);
    EXPECT_EQ(expected[4].type, kFrameAudio);
    EXPECT_EQ(expected[4].encode_type, 21u);
    EXPECT_EQ(expected[4].samples_per_second, 32000u);
    EXPECT_EQ(expected[5].samples_per_second, 16000u);
    for (std::size_t chunk : kChunkSizes) {
        PSStream parser(buffer.data());
        EXPECT_EQ(FeedInChunks(parser, stream, chunk), expected) << "chunk " << chunk;
    }
}

TEST(PSStream, PesWhoseHeaderExceedsItsLengthIsSkipped)
{
    // The altered first pack must be dropped, while the two packs after it still come out with the
    // key picture first.
    Bytes bad = mkstream::ProgramPack(0xE0, mkstream::Payload(10, 1), true);
    bad[14 + 12 + 4] = 0x00; // packet length 2: shorter than its own header
    bad[14 + 12 + 5] = 0x02;
    Bytes stream = bad;
    mkstream::PutBytes(stream, mkstream::ProgramPack(0xE0, KeyPicture(), true));
    mkstream::PutBytes(stream, mkstream::ProgramPack(0xC0, mkstream::Payload(144, 8), false));
    std::vector<std::uint8_t> buffer(StreamParser::kBufferSize);
    PSStream parser(buffer.data());
    const std::vector<FrameSummary> frames = FeedInChunks(parser, stream, 262144);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].content, KeyPicture());
}

constexpr std::uint32_t kPacketSize = 2000;

struct AsfSample
{
    Bytes stream;
    Bytes video; // new-form frames as the inner parser should see them
    Bytes audio;
};

AsfSample MakeAsfSample()
{
    AsfSample sample;
    // The header declares the packet size and the stream numbers that carry video and audio.
    // FeedAsf builds its parser with the same kPacketSize and video number.
    sample.stream = mkstream::AsfHeader(kPacketSize, mkstream::kAsfVideoStream, mkstream::kAsfAudioStream);
    for (int i = 0; i < 6; ++i) {
        // Packets 0 and 3 carry 1200-byte key frames and the others carry 900-byte P-frames. Every
        // packet also holds 320 bytes of audio.
        const Bytes video = i % 3 == 0 ? mkstream::NewKeyFrame({}, mkstream::Payload(1200, std::uint8_t(i)))
                                       : mkstream::NewPFrame(0xFC, mkstream::Payload(900, std::uint8_t(i)));
        const Bytes audio = mkstream::Payload(320, std::uint8_t(i + 50));
        mkstream::PutBytes(sample.stream,
                           mkstream::AsfPacket(kPacketSize, {{mkstream::kAsfVideoStream, video},
                                                             {mkstream::kAsfAudioStream, audio}}));
    }
    // Two more packets carry one payload each, first a lone P-frame and then lone audio, so
    // packets holding a single stream are covered too.
    const Bytes single = mkstream::NewPFrame(0xFC, mkstream::Payload(700, 99));
    mkstream::PutBytes(sample.stream,
                       mkstream::AsfPacket(kPacketSize, {{mkstream::kAsfVideoStream, single}}));
    mkstream::PutBytes(sample.stream, mkstream::AsfPacket(kPacketSize, {{mkstream::kAsfAudioStream,
                                                                         mkstream::Payload(320, 7)}}));
    return sample;
}

std::vector<FrameSummary> FeedAsf(const Bytes& stream, std::size_t chunk)
{
    std::vector<std::uint8_t> buffer(StreamParser::kBufferSize);
    ASFStream parser(buffer.data(), kPacketSize, mkstream::kAsfVideoStream);
    return FeedInChunks(parser, stream, chunk);
}

TEST(ASFStream, PayloadsReachTheInnerParserAsNewStreamFrames)
{
    const AsfSample sample = MakeAsfSample();
    const std::vector<FrameSummary> expected = FeedAsf(sample.stream, 262144);
    // Six two-payload packets give 12 frames and the two single-payload packets give 2 more, 14 in
    // all. Within each packet the video comes before the audio.
    ASSERT_EQ(expected.size(), 6u * 2 + 2);
    EXPECT_EQ(expected[0].sub_type, kKeyFrame);
    EXPECT_EQ(expected[0].content, mkstream::Payload(1200, 0));
    EXPECT_EQ(expected[1].type, kFrameAudio);
    EXPECT_EQ(expected[1].encode_type, 14u);
    EXPECT_EQ(expected[1].content, mkstream::Payload(320, 50));
    EXPECT_EQ(expected[12].content, mkstream::Payload(700, 99));
    EXPECT_EQ(expected[13].content, mkstream::Payload(320, 7)); // one payload: 320 bytes of audio
    for (std::size_t chunk : kChunkSizes)
        EXPECT_EQ(FeedAsf(sample.stream, chunk), expected) << "chunk " << chunk;
}

TEST(ASFStream, NeverAnswersAKeyFrame)
{
    AsfSample sample = MakeAsfSample();
    std::vector<std::uint8_t> buffer(StreamParser::kBufferSize);
    ASFStream parser(buffer.data(), kPacketSize, mkstream::kAsfVideoStream);
    // The whole sample, including its two key frames, goes in as one input, yet GetNextKeyFrame
    // still answers null.
    parser.InputData(sample.stream.data(), int(sample.stream.size()));
    EXPECT_EQ(parser.GetNextKeyFrame(), nullptr);
}

} // namespace
} // namespace engine
