/*
 * Tests how TqStdStream decodes TQAV frames built by mkstream: fields from key-frame extensions,
 * audio items and data blocks, and which damaged frames are dropped. Most streams are fed through
 * FeedInChunks in several chunk sizes and compared with feeding the stream whole, so frames split
 * across inputs must come out the same. TqavParser pairs a kBufferSize buffer with a parser over
 * it, and the helpers build key, P and text frame specs whose payloads are seeded from the
 * sequence.
 */
#include "engine/core/parse/tq_std_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/parse/frame_time.h"
#include "tests/engine/core/parser_feed.h"
#include "tools/mkstream/tqav_writer.h"

namespace engine {
namespace {

using mkstream::Bytes;
using mkstream::TqavFrame;
using mkstream::TqavFrameSpec;

// Runs from single bytes through sizes just below, at and above 16 to large chunks; the largest
// equals Feed's default.
const std::size_t kChunkSizes[] = {1, 15, 16, 17, 4096, 262144};

struct TqavParser
{
    // buffer is declared before parser, so the pointer handed to the parser already refers to
    // storage.
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(StreamParser::kBufferSize);
    TqStdStream parser{buffer.data()};

    std::vector<FrameSummary> Feed(const Bytes& stream, std::size_t chunk = 262144)
    {
        return FeedInChunks(parser, stream, chunk);
    }
};

// A key frame with a 704 x 576 picture item and codec item (2, 25), so tests can see those fields
// decoded.
TqavFrameSpec KeyFrame(std::uint32_t sequence, std::size_t size = 200)
{
    TqavFrameSpec spec;
    spec.type = mkstream::kTqavKey;
    spec.sequence = sequence;
    spec.extensions = mkstream::TqavPictureItem(0, 704, 576);
    mkstream::PutBytes(spec.extensions, mkstream::TqavCodecItem(2, 25));
    spec.content = mkstream::Payload(size, std::uint8_t(sequence));
    return spec;
}

TqavFrameSpec PFrame(std::uint32_t sequence, std::size_t size = 100)
{
    TqavFrameSpec spec;
    spec.type = mkstream::kTqavP;
    spec.sequence = sequence;
    // Seeded with sequence + 50 so that P-frame content differs from key-frame content of the same
    // sequence.
    spec.content = mkstream::Payload(size, std::uint8_t(sequence + 50));
    return spec;
}

TqavFrameSpec TextFrame(const std::string& tag, const std::string& text)
{
    TqavFrameSpec spec;
    spec.type = mkstream::kTqavData;
    // A data frame whose content is a tagged block; TextFrame's tag picks the block type.
    spec.data_kind = 6;
    spec.content = mkstream::TqavDataBlock(tag, Bytes(text.begin(), text.end()));
    return spec;
}

// Reduces summaries to frame numbers for the drop tests.
std::vector<std::uint32_t> FrameNumbers(const std::vector<FrameSummary>& frames)
{
    std::vector<std::uint32_t> numbers;
    for (const FrameSummary& frame : frames)
        numbers.push_back(frame.frame_number);
    return numbers;
}

TEST(TqStdStream, SampleStreamGivesTheSameFramesInEveryChunkSize)
{
    const Bytes stream = mkstream::TqavSampleStream(12);
    TqavParser whole;
    const std::vector<FrameSummary> expected = whole.Feed(stream);
    // Twelve groups of eight frames each.
    ASSERT_EQ(expected.size(), 12u * 8);

    const FrameSummary& key = expected[0];
    EXPECT_EQ(key.type, kFrameVideo);
    EXPECT_EQ(key.sub_type, kKeyFrame);
    EXPECT_EQ(key.encode_type, 2u);
    EXPECT_EQ(key.width, 704u);
    EXPECT_EQ(key.height, 576u);
    EXPECT_EQ(key.frame_rate, 25u);
    EXPECT_EQ(key.content, mkstream::Payload(3000, 0));
    EXPECT_EQ(key.year, 2026u);
    EXPECT_EQ(key.month, 12u);
    EXPECT_EQ(key.day, 14u);
    EXPECT_EQ(key.hour, 8u);
    EXPECT_EQ(key.time_stamp, LocalCalendarSeconds(2026, 12, 14, 8, 0, 0));
    // Each group is one second later, so frame 8 starts the second group at 08:00:01.
    EXPECT_EQ(expected[8].time_stamp, LocalCalendarSeconds(2026, 12, 14, 8, 0, 1)); // the next group
    EXPECT_EQ(expected[1].sub_type, kPFrame);
    EXPECT_EQ(expected[1].encode_type, 2u);
    EXPECT_EQ(expected[5].type, kFrameAudio);
    EXPECT_EQ(expected[6].sub_type, kDataGps);
    EXPECT_EQ(expected[7].sub_type, kDataText);
    const std::string text(expected[7].content.begin(), expected[7].content.end());
    EXPECT_EQ(text, "speed 42 km/h, group 0");

    for (std::size_t chunk : kChunkSizes) {
        TqavParser parser;
        // Every chunk size must give exactly the summaries from the single input.
        EXPECT_EQ(parser.Feed(stream, chunk), expected) << "chunk " << chunk;
    }
}

TEST(TqStdStream, DropsBadFramesAlikeInEveryChunkSize)
{
    Bytes stream;
    mkstream::PutBytes(stream, TqavFrame(KeyFrame(9)));
    Bytes bad_checksum = TqavFrame(PFrame(10));
    // Flipping the sequence byte without updating the checksum drops this copy, and the intact
    // frame 10 after it is kept.
    bad_checksum[8] ^= 0x40; // sequence byte changed, checksum not
    mkstream::PutBytes(stream, bad_checksum);
    mkstream::PutBytes(stream, TqavFrame(PFrame(10)));
    Bytes damaged_trailer = TqavFrame(PFrame(11));
    damaged_trailer[damaged_trailer.size() - 8] = 'x'; // "TQAV" follows: kept
    mkstream::PutBytes(stream, damaged_trailer);
    mkstream::PutBytes(stream, TqavFrame(PFrame(11)));
    Bytes lost_trailer = TqavFrame(PFrame(12));
    lost_trailer[lost_trailer.size() - 8] = 'x';
    mkstream::PutBytes(stream, lost_trailer);
    mkstream::PutBytes(stream, Bytes(40, 0x55)); // no "TQAV" behind the damaged trailer: dropped
    mkstream::PutBytes(stream, TqavFrame(PFrame(12)));
    mkstream::PutBytes(stream, TqavFrame(PFrame(14))); // a jump: dropped
    mkstream::PutBytes(stream, TqavFrame(PFrame(15)));

    // 11 appears twice because the damaged trailer is followed by "TQAV", and 12 appears once
    // because the lost trailer's copy is dropped. 15 is kept although it follows the dropped 14.
    const std::vector<std::uint32_t> expected = {9, 10, 11, 11, 12, 15};
    for (std::size_t chunk : kChunkSizes) {
        TqavParser parser;
        EXPECT_EQ(FrameNumbers(parser.Feed(stream, chunk)), expected) << "chunk " << chunk;
    }
}

TEST(TqStdStream, AnyChangedHeaderByteWithoutItsChecksumSkipsTheFrame)
{
    // Flips each byte from 4 to 22 in turn without updating the checksum, so the first frame is
    // skipped and only frame 2 remains.
    for (std::size_t offset = 4; offset < 23; ++offset) {
        Bytes stream = TqavFrame(KeyFrame(1));
        stream[offset] ^= 0x01;
        mkstream::PutBytes(stream, TqavFrame(KeyFrame(2)));
        TqavParser parser;
        EXPECT_EQ(FrameNumbers(parser.Feed(stream)), std::vector<std::uint32_t>{2}) << "offset " << offset;
    }
}

TEST(TqStdStream, KeyFrameExtensionsGiveSizeRateAndCodec)
{
    struct Case
    {
        Bytes extensions;
        std::uint32_t width, height, rate, encode_type, decode_param, interlace_mode;
    };
    auto join = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Fixed bytes, a large picture item, a check-value item before the picture, and a stray byte
    // before the items; each must still give the listed fields.
    const Case cases[] = {
        {{0x80, 0, 88, 72, 0x81, 0, 2, 25}, 704, 576, 25, 2, 2, 2},
        {join(mkstream::TqavLargePictureItem(1, 1920, 1080), mkstream::TqavCodecItem(8, 30)), 1920, 1080, 30,
         4, 1, 1},
        {join(mkstream::TqavCheckValueItem(7, 2),
              join(mkstream::TqavPictureItem(2, 352, 288), mkstream::TqavCodecItem(1, 12))),
         352, 288, 12, 1, 0, 0},
        {join(Bytes{0x42}, join(mkstream::TqavPictureItem(9, 176, 144), mkstream::TqavCodecItem(1, 5))), 176,
         144, 5, 1, 0, 0},
    };
    for (const Case& c : cases) {
        TqavFrameSpec spec = KeyFrame(1);
        spec.extensions = c.extensions;
        TqavParser parser;
        const std::vector<FrameSummary> frames = parser.Feed(TqavFrame(spec));
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].width, c.width);
        EXPECT_EQ(frames[0].height, c.height);
        EXPECT_EQ(frames[0].frame_rate, c.rate);
        EXPECT_EQ(frames[0].encode_type, c.encode_type);
        EXPECT_EQ(frames[0].decode_param, c.decode_param);
        EXPECT_EQ(frames[0].interlace_mode, c.interlace_mode);
        // Extensions must not change the delivered content.
        EXPECT_EQ(frames[0].content, spec.content);
    }
}

TEST(TqStdStream, KeyFrameOfUnknownCodecIsSkippedAndTheNextFound)
{
    TqavFrameSpec unknown = KeyFrame(1);
    // Codec 5 is not accepted, so frame 1 is skipped. The third-type key frame has no extensions
    // yet gets encode type 3, and the P-frame after it inherits that.
    unknown.extensions = mkstream::TqavCodecItem(5, 25);
    TqavFrameSpec type3 = KeyFrame(2);
    type3.type = mkstream::kTqavKeyType3;
    type3.extensions.clear();
    Bytes stream = TqavFrame(unknown);
    mkstream::PutBytes(stream, TqavFrame(type3));
    mkstream::PutBytes(stream, TqavFrame(PFrame(3)));
    TqavParser parser;
    const std::vector<FrameSummary> frames = parser.Feed(stream);
    ASSERT_EQ(FrameNumbers(frames), (std::vector<std::uint32_t>{2, 3}));
    EXPECT_EQ(frames[0].encode_type, 3u);
    EXPECT_EQ(frames[1].encode_type, 3u); // P-frames take the last key frame's
}

TEST(TqStdStream, ExtensionItemCutOffByTheAreaEndIsIgnored)
{
    TqavFrameSpec spec = KeyFrame(1);
    spec.extensions = mkstream::TqavCodecItem(1, 25);
    spec.extensions.insert(spec.extensions.end(), {0x82, 0, 0}); // an 8-byte item with 3 bytes left
    TqavParser parser;
    const std::vector<FrameSummary> frames = parser.Feed(TqavFrame(spec));
    ASSERT_EQ(frames.size(), 1u);
    // With the trailing item ignored, no picture size is set, so width stays 0.
    EXPECT_EQ(frames[0].width, 0u);
}

TEST(TqStdStream, FrameLengthShorterThanItsHeaderIsSkipped)
{
    Bytes stream = TqavFrame(KeyFrame(1));
    stream[12] = 20; // frame length 20 (below 24 + 8 + 8)
    stream[13] = stream[14] = stream[15] = 0;
    // Recomputes byte 23 as the low byte of the sum of bytes 0 to 22, so the header passes its
    // checksum and only the length check refuses it.
    std::uint32_t sum = 0;
    for (int i = 0; i < 23; ++i)
        sum += stream[i];
    stream[23] = std::uint8_t(sum);
    mkstream::PutBytes(stream, TqavFrame(KeyFrame(2)));
    TqavParser parser;
    EXPECT_EQ(FrameNumbers(parser.Feed(stream)), std::vector<std::uint32_t>{2});
}

TEST(TqStdStream, AudioFrameFields)
{
    struct Case
    {
        std::uint8_t channels, encode_type, rate_code;
        std::uint32_t expected_encode, expected_rate, expected_bits;
    };
    // For example, channels 1, encode 10 and rate code 2 give encode 22 at 8000 samples per second
    // and 16 bits, while encode 7 gives 8 bits. Rate codes 0 and 10 both give 8000.
    const Case cases[] = {
        {1, 10, 2, 22, 8000, 16}, {2, 7, 9, 7, 48000, 8},  {1, 30, 3, 30, 11025, 8},
        {1, 1, 0, 1, 8000, 16},   {1, 1, 8, 1, 44100, 16}, {1, 1, 10, 1, 8000, 16},
    };
    for (const Case& c : cases) {
        TqavFrameSpec spec;
        spec.type = mkstream::kTqavAudio;
        spec.extensions = mkstream::TqavAudioItem(c.channels, c.encode_type, c.rate_code);
        spec.content = mkstream::Payload(64, 3);
        TqavParser parser;
        const std::vector<FrameSummary> frames = parser.Feed(TqavFrame(spec));
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].type, kFrameAudio);
        EXPECT_EQ(frames[0].channels, c.channels);
        EXPECT_EQ(frames[0].encode_type, c.expected_encode);
        EXPECT_EQ(frames[0].samples_per_second, c.expected_rate);
        EXPECT_EQ(frames[0].bits_per_sample, c.expected_bits);
    }
}

TEST(TqStdStream, DataBlocksByTagAreTerminatedInPlace)
{
    struct Case
    {
        std::string tag;
        std::uint32_t sub_type;
    };
    const Case cases[] = {
        {"TEXT", kDataText}, {"JPEG", kDataJpeg}, {"BMP ", kDataBmp}, {"XXXX", kDataOpaque}};
    for (const Case& c : cases) {
        Bytes stream = TqavFrame(TextFrame(c.tag, "hello"));
        TqavParser parser;
        // Uses the raw parser so the byte after pContent's content length can be read.
        parser.parser.InputData(stream.data(), int(stream.size()));
        const TQ_FRAME_INFO* frame = parser.parser.GetNextFrame();
        ASSERT_NE(frame, nullptr) << c.tag;
        EXPECT_EQ(frame->nSubType, c.sub_type);
        ASSERT_EQ(frame->nContentLength, 5u);
        EXPECT_EQ(std::memcmp(frame->pContent, "hello", 5), 0);
        if (c.sub_type != kDataOpaque) {
            // Known tags are terminated in place by a zero after the content; an opaque block is
            // not checked.
            EXPECT_EQ(frame->pContent[5], 0) << c.tag;
        }
    }
}

TEST(TqStdStream, TextBlockBehindACheckValueItemOrExtensionParses)
{
    // The check value may stand as the frame's first extension or as an item
    // at the start of the content; either way the block fills the rest.
    TqavFrameSpec as_extension = TextFrame("TEXT", "first");
    as_extension.extensions = mkstream::TqavCheckValueItem(0x1234, 2);
    TqavFrameSpec as_item = TextFrame("TEXT", "second");
    const Bytes item = mkstream::TqavCheckValueItem(0x5678, 2);
    as_item.content.insert(as_item.content.begin(), item.begin(), item.end());
    Bytes stream = TqavFrame(as_extension);
    mkstream::PutBytes(stream, TqavFrame(as_item));
    TqavParser parser;
    const std::vector<FrameSummary> frames = parser.Feed(stream);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(std::string(frames[0].content.begin(), frames[0].content.end()), "first");
    EXPECT_EQ(std::string(frames[1].content.begin(), frames[1].content.end()), "second");
}

TEST(TqStdStream, LastTextFrameOfAStreamIsDelivered)
{
    Bytes stream = TqavFrame(KeyFrame(1));
    mkstream::PutBytes(stream, TqavFrame(TextFrame("TEXT", "the end")));
    for (std::size_t chunk : kChunkSizes) {
        TqavParser parser;
        const std::vector<FrameSummary> frames = parser.Feed(stream, chunk);
        ASSERT_EQ(frames.size(), 2u) << "chunk " << chunk;
        EXPECT_EQ(frames[1].sub_type, kDataText);
    }
}

TEST(TqStdStream, TextBlockWhoseLengthDoesNotFillTheContentIsRefused)
{
    TqavFrameSpec spec = TextFrame("TEXT", "hello");
    // The block's length no longer matches the content, so the frame is refused and key frame 2 is
    // still found.
    spec.content[8] = 4; // block length 4, content holds 5
    Bytes stream = TqavFrame(spec);
    mkstream::PutBytes(stream, TqavFrame(KeyFrame(2)));
    TqavParser parser;
    EXPECT_EQ(FrameNumbers(parser.Feed(stream)), std::vector<std::uint32_t>{2});
}

TEST(TqStdStream, FillerFrameIsJudgedByItsTrailer)
{
    TqavFrameSpec filler;
    filler.type = mkstream::kTqavFiller;
    // 28 zero bytes; the filler is delivered as its own frame, so three frames come out, and key
    // frame 2 follows it.
    filler.content = Bytes(28, 0);
    Bytes stream = TqavFrame(KeyFrame(1));
    mkstream::PutBytes(stream, TqavFrame(filler));
    mkstream::PutBytes(stream, TqavFrame(KeyFrame(2)));
    for (std::size_t chunk : kChunkSizes) {
        TqavParser parser;
        const std::vector<FrameSummary> frames = parser.Feed(stream, chunk);
        ASSERT_EQ(frames.size(), 3u) << "chunk " << chunk;
        EXPECT_EQ(frames[1].content, Bytes(28, 0));
        EXPECT_EQ(frames[2].frame_number, 2u);
    }
}

} // namespace
} // namespace engine
