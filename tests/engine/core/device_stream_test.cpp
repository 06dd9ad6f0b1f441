/*
 * Checks NewStream on the new form and ShStream on the packet form, using streams built by the
 * mkstream writers. Owned pairs each parser with its own kBufferSize buffer, so every test and
 * every chunk size starts from a fresh parser. The chunk-size tests compare a reference list from
 * one input against feeds at each size in kChunkSizes. The other tests damage, repeat or drop
 * parts of a stream and check which frames still come out, counting only frames with content,
 * since those are the only ones FeedInChunks keeps.
 */
#include <gtest/gtest.h>

#include "engine/core/parse/new_stream.h"
#include "engine/core/parse/sh_stream.h"
#include "tests/engine/core/parser_feed.h"
#include "tools/mkstream/device_writer.h"
#include "tools/mkstream/mpeg4_writer.h"

namespace engine {
namespace {

using mkstream::Bytes;

const std::size_t kChunkSizes[] = {1, 15, 16, 17, 4096, 262144};

// buffer is declared before parser, so it is built first and parser receives a valid
// buffer.data(). Swapping the two members would hand the parser a pointer into a vector that does
// not exist yet.
template <typename Parser> struct Owned
{
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(StreamParser::kBufferSize);
    Parser parser{buffer.data()};

    // The default chunk of 262144 is the largest in kChunkSizes and is the one used for the
    // reference lists.
    std::vector<FrameSummary> Feed(const Bytes& stream, std::size_t chunk = 262144)
    {
        return FeedInChunks(parser, stream, chunk);
    }
};

TEST(NewStream, SampleStreamGivesTheSameFramesInEveryChunkSize)
{
    const Bytes stream = mkstream::NewSampleStream(6);
    Owned<NewStream> whole;
    const std::vector<FrameSummary> expected = whole.Feed(stream);
    ASSERT_EQ(expected.size(), 6u * 5); // key, three P, audio; information frames are stepped over
    EXPECT_EQ(expected[0].type, kFrameVideo);
    EXPECT_EQ(expected[0].sub_type, kKeyFrame);
    EXPECT_EQ(expected[0].encode_type, 4u);
    EXPECT_EQ(expected[0].width, 704u);
    EXPECT_EQ(expected[0].height, 576u);
    EXPECT_EQ(expected[0].frame_rate, 25u);
    EXPECT_EQ(expected[0].interlace_mode, 2u);
    EXPECT_EQ(expected[0].hour, 9u);
    EXPECT_EQ(expected[0].content, mkstream::Payload(2500, 0));
    EXPECT_EQ(expected[1].sub_type, kPFrame);
    EXPECT_EQ(expected[4].type, kFrameAudio);
    EXPECT_EQ(expected[4].encode_type, 14u);
    for (std::size_t chunk : kChunkSizes) {
        Owned<NewStream> parser;
        EXPECT_EQ(parser.Feed(stream, chunk), expected) << "chunk " << chunk;
    }
}

TEST(NewStream, KeyFrameTypesAndTheRateByte)
{
    struct Case
    {
        std::uint8_t type;
        std::uint32_t encode_type;
    };
    // Each case pairs a key-frame type byte with the encode type the parser should report: 0xFD
    // gives 4, 0xFB gives 1 and 0xFE gives 3.
    for (const Case& c : {Case{0xFD, 4}, Case{0xFB, 1}, Case{0xFE, 3}}) {
        // The test expects the bytes after the start code and type back as follows: decode
        // parameter 7 from 0x07, frame rate 25 with interlace mode 2 from 0x59, and width 720 from
        // the byte 90 (90 × 8).
        Bytes header = {0x00, 0x00, 0x01, c.type, 0x07, 0x59, 90, 72};
        mkstream::PutLe32(header, 0);
        // The second little-endian word, 40, matches the 40 bytes of payload that follow it.
        mkstream::PutLe32(header, 40);
        mkstream::PutBytes(header, mkstream::Payload(40, 1));
        mkstream::PutBytes(header, mkstream::NewPFrame(0xFA, mkstream::Payload(40, 2)));
        Owned<NewStream> parser;
        const std::vector<FrameSummary> frames = parser.Feed(header);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].encode_type, c.encode_type);
        EXPECT_EQ(frames[0].frame_rate, 25u);
        EXPECT_EQ(frames[0].interlace_mode, 2u);
        EXPECT_EQ(frames[0].decode_param, 7u);
        EXPECT_EQ(frames[0].width, 720u);
        // The P-frame after the key reports encode type 1 in every case, whatever the key type
        // was.
        EXPECT_EQ(frames[1].encode_type, 1u);
        EXPECT_EQ(frames[1].sub_type, kPFrame);
    }
}

TEST(NewStream, AnswersKeyFrameSeenOnceAKeyFrameHeaderCame)
{
    Owned<NewStream> parser;
    Bytes p_frame = mkstream::NewPFrame(0xFC, mkstream::Payload(40, 1));
    // A P-frame with no key-frame header before it answers 0, and the answer becomes 5 once a key
    // frame arrives.
    EXPECT_EQ(parser.parser.InputData(p_frame.data(), int(p_frame.size())), 0);
    Bytes key = mkstream::NewKeyFrame({}, mkstream::Payload(40, 2));
    EXPECT_EQ(parser.parser.InputData(key.data(), int(key.size())), 5);
}

TEST(NewStream, LongInformationFrameAcrossInputsIsSteppedOver)
{
    Bytes stream = mkstream::NewPFrame(0xFC, mkstream::Payload(50, 1));
    mkstream::PutBytes(stream, mkstream::NewInformationFrame(8, mkstream::Payload(5000, 2)));
    mkstream::PutBytes(stream, mkstream::NewPFrame(0xFC, mkstream::Payload(50, 3)));
    mkstream::PutBytes(stream, mkstream::NewPFrame(0xFC, mkstream::Payload(50, 4)));
    Owned<NewStream> parser;
    // With 1000-byte inputs, the 5000-byte information frame spans several inputs. The parser must
    // step over all of it and resume at the next P-frame, leaving frames with payloads 1, 3 and 4.
    const std::vector<FrameSummary> frames = parser.Feed(stream, 1000);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].content, mkstream::Payload(50, 3));
}

TEST(NewStream, FrameWhoseNextStartCodeIsMissingIsRescanned)
{
    Bytes stream = mkstream::NewPFrame(0xFC, mkstream::Payload(50, 1));
    Bytes wrong = mkstream::NewPFrame(0xFC, mkstream::Payload(50, 2));
    // With the length cut to 40, the byte after the frame is not a start code, so the parser must
    // rescan for the next one. This frame is lost and payloads 1, 3 and 4 remain.
    wrong[4] = 40; // length 40: the frame ends inside its content
    mkstream::PutBytes(stream, wrong);
    mkstream::PutBytes(stream, mkstream::NewPFrame(0xFC, mkstream::Payload(50, 3)));
    mkstream::PutBytes(stream, mkstream::NewPFrame(0xFC, mkstream::Payload(50, 4)));
    Owned<NewStream> parser;
    const std::vector<FrameSummary> frames = parser.Feed(stream);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].content, mkstream::Payload(50, 3));
}

struct PacketSample
{
    Bytes stream;
    std::vector<Bytes> units;
};

PacketSample MakePacketSample(const mkstream::PacketStreamSpec& spec, int audio_every)
{
    PacketSample sample;
    // Clearing audio_after leaves an elementary stream of pictures only, and units receives each
    // picture's bytes for later comparison. Any audio in the output therefore comes from
    // PacketStream, driven by audio_every.
    std::vector<mkstream::Mpeg4Picture> pictures = mkstream::SamplePictures(24, 1700);
    for (mkstream::Mpeg4Picture& picture : pictures)
        picture.audio_after.clear();
    const Bytes elementary = mkstream::RawMpeg4Stream(pictures, {}, &sample.units);
    sample.stream = mkstream::PacketStream(elementary, spec, audio_every);
    return sample;
}

TEST(ShStream, PacketStreamGivesTheSameFramesInEveryChunkSize)
{
    mkstream::PacketStreamSpec spec;
    spec.seconds_since_1970 = 0;
    const PacketSample sample = MakePacketSample(spec, 5);
    Owned<ShStream> whole;
    const std::vector<FrameSummary> expected = whole.Feed(sample.stream);
    std::size_t pictures = 0, audio = 0;
    for (const FrameSummary& frame : expected) {
        if (frame.type == kFrameAudio) {
            ++audio;
            EXPECT_EQ(frame.content.size(), 320u);
            continue;
        }
        // Only the first units[pictures].size() bytes of each video frame are compared, so a
        // frame's content may run on past its picture. The pictures must arrive in order and pass
        // verification.
        ASSERT_LT(pictures, sample.units.size());
        EXPECT_EQ(
            std::vector<std::uint8_t>(frame.content.begin(),
                                      frame.content.begin() + std::ptrdiff_t(sample.units[pictures].size())),
            sample.units[pictures]);
        EXPECT_EQ(frame.verify_failed, 0u);
        ++pictures;
    }
    EXPECT_EQ(pictures, 23u);
    EXPECT_GT(audio, 5u);
    const FrameSummary& key = expected[1]; // behind the audio of the first packet
    EXPECT_EQ(key.sub_type, kKeyFrame);
    EXPECT_EQ(key.width, 352u);
    EXPECT_EQ(key.height, 288u);
    EXPECT_EQ(key.frame_rate, 25u);
    EXPECT_EQ(key.year, 1970u);
    EXPECT_EQ(key.month, 1u);
    EXPECT_EQ(key.day, 1u);
    EXPECT_EQ(key.hour, 0u);
    EXPECT_EQ(key.interlace_mode, 2u);
    for (std::size_t chunk : kChunkSizes) {
        Owned<ShStream> parser;
        EXPECT_EQ(parser.Feed(sample.stream, chunk), expected) << "chunk " << chunk;
    }
}

TEST(ShStream, PacketTimeIsBrokenDownAsUtc)
{
    mkstream::PacketStreamSpec spec;
    spec.seconds_since_1970 = 1796638271; // 2026-12-07 10:11:11 UTC
    const PacketSample sample = MakePacketSample(spec, 0);
    Owned<ShStream> parser;
    const std::vector<FrameSummary> frames = parser.Feed(sample.stream);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].year, 2026u);
    EXPECT_EQ(frames[0].month, 12u);
    EXPECT_EQ(frames[0].day, 7u);
    EXPECT_EQ(frames[0].hour, 10u);
    EXPECT_EQ(frames[0].minute, 11u);
    EXPECT_EQ(frames[0].second, 11u);
}

// Pictures that complete after the given packets of a sample with one key
// frame and P-frames of about one packet each.
std::size_t PicturesFromPackets(const std::vector<std::uint32_t>& numbers)
{
    std::vector<mkstream::Mpeg4Picture> pictures = mkstream::SamplePictures(9, 900);
    for (mkstream::Mpeg4Picture& picture : pictures)
        picture.audio_after.clear();
    const Bytes elementary = mkstream::RawMpeg4Stream(pictures, {});
    mkstream::PacketStreamSpec spec;
    Bytes stream;
    for (std::uint32_t number : numbers) {
        // Packet numbers start at 1, and packet n carries bytes (n − 1) × 1024 up to n × 1024 of
        // the elementary stream, padded with 0xFF past its end. Packet 3, for example, carries
        // bytes 2048 to 3071. Listing a number twice sends its slice twice, and leaving a number
        // out drops that slice.
        const std::size_t at = std::size_t(number - 1) * 1024;
        mkstream::PutBytes(stream, mkstream::PacketHeader(spec, number));
        Bytes data(1024, 0xFF);
        std::copy(elementary.begin() + std::ptrdiff_t(at),
                  elementary.begin() + std::ptrdiff_t(std::min(elementary.size(), at + 1024)), data.begin());
        mkstream::PutBytes(stream, data);
    }
    Owned<ShStream> parser;
    return parser.Feed(stream).size();
}

TEST(ShStream, RepeatedPacketIsUsedAndAGapDropsThePictureInProgress)
{
    const std::size_t all = PicturesFromPackets({1, 2, 3, 4, 5, 6, 7, 8, 9});
    // A full run gives at least 7 of the 9 pictures, and the later counts are measured against
    // this one.
    EXPECT_GE(all, 7u);
    // 7, 8, 8, 9: all used, the repeated packet too.
    EXPECT_GE(PicturesFromPackets({1, 2, 3, 4, 5, 6, 7, 8, 8, 9}), all);
    // After a gap nothing comes out until a key frame: the sample has only the first.
    EXPECT_LT(PicturesFromPackets({1, 2, 3, 5, 6, 7, 8, 9}), 3u);
}

} // namespace
} // namespace engine
