/*
 * Drives RwStream, the start-code stream parser, and ReadMpeg4Headers with input built by the
 * mkstream writers, then checks the FrameSummary lists that come back. RawParser couples a buffer
 * of StreamParser::kBufferSize bytes with a RwStream working in it. Its Feed hands the input to
 * FeedInChunks in pieces of a chosen size. The one-piece parse is the reference that every other
 * chunk size must reproduce, and the writers return the picture units that decoded content must
 * start with. The header tests call ReadMpeg4Headers directly on hand-laid bytes and a zeroed
 * TQ_FRAME_INFO.
 */
#include "engine/core/parse/rw_stream.h"

#include <gtest/gtest.h>

#include "engine/core/parse/mpeg4_headers.h"
#include "tests/engine/core/parser_feed.h"
#include "tools/mkstream/container_writer.h"
#include "tools/mkstream/crc32.h"
#include "tools/mkstream/mpeg4_writer.h"

namespace engine {
namespace {

using mkstream::Bytes;

// A size of 1 feeds one byte at a time, 15 to 17 straddle a 16-byte boundary, and 262144 equals
// Feed's default.
const std::size_t kChunkSizes[] = {1, 15, 16, 17, 4096, 262144};

struct RawParser
{
    explicit RawParser(RwStream::Mode mode = RwStream::kRaw, const TQ_FRAME_INFO* avi = nullptr)
        : parser(buffer.data(), mode, avi)
    {
    }
    std::vector<FrameSummary> Feed(const Bytes& stream, std::size_t chunk = 262144,
                                   bool keep_rejected = false)
    {
        return FeedInChunks(parser, stream, chunk, keep_rejected);
    }

    // parser is built on buffer.data(), so buffer must stay declared first. Members initialise in
    // declaration order, and the other order would pass the parser a pointer from a vector not yet
    // built.
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(StreamParser::kBufferSize);
    RwStream parser;
};

// The size check runs first so std::equal never reads past a shorter vector; an empty prefix
// always matches.
bool StartsWith(const std::vector<std::uint8_t>& bytes, const Bytes& prefix)
{
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

TEST(RwStream, RawStreamGivesTheSamePicturesInEveryChunkSize)
{
    std::vector<Bytes> units;
    const std::vector<mkstream::Mpeg4Picture> pictures = mkstream::SamplePictures(30, 1500);
    const Bytes stream = mkstream::RawMpeg4Stream(pictures, mkstream::Mpeg4Headers{}, &units);
    RawParser whole;
    const std::vector<FrameSummary> expected = whole.Feed(stream);

    std::size_t picture = 0;
    // Picture i among the video frames must start with units[i], carry the key or P type of
    // pictures[i] and pass its check; audio frames in between are skipped and do not advance the
    // count.
    for (const FrameSummary& frame : expected) {
        if (frame.type != kFrameVideo)
            continue;
        ASSERT_LT(picture, units.size());
        EXPECT_TRUE(StartsWith(frame.content, units[picture])) << "picture " << picture;
        EXPECT_EQ(frame.sub_type, pictures[picture].key ? kKeyFrame : kPFrame);
        EXPECT_EQ(frame.verify_failed, 0u) << "picture " << picture;
        ++picture;
    }
    EXPECT_EQ(picture, 29u); // the last picture is still open at the end of the input
    EXPECT_EQ(expected[0].width, 352u);
    EXPECT_EQ(expected[0].height, 288u);
    EXPECT_EQ(expected[0].hour, 10u);
    EXPECT_EQ(expected[0].minute, 20u);
    EXPECT_EQ(expected[0].second, 30u);

    for (std::size_t chunk : kChunkSizes) {
        // A fresh parser for each size keeps state from one feed out of the next.
        RawParser parser;
        EXPECT_EQ(parser.Feed(stream, chunk), expected) << "chunk " << chunk;
    }
}

// The test expects two audio frames among nine pictures, each with encode type 14, one channel,
// 8000 samples per second and 320 bytes of content.
TEST(RwStream, DeviceAudioFramesBetweenPictures)
{
    const std::vector<mkstream::Mpeg4Picture> pictures = mkstream::SamplePictures(9, 500);
    RawParser parser;
    std::size_t audio = 0;
    for (const FrameSummary& frame : parser.Feed(mkstream::RawMpeg4Stream(pictures, {}))) {
        if (frame.type != kFrameAudio)
            continue;
        ++audio;
        EXPECT_EQ(frame.encode_type, 14u);
        EXPECT_EQ(frame.channels, 1u);
        EXPECT_EQ(frame.samples_per_second, 8000u);
        EXPECT_EQ(frame.content.size(), 320u);
    }
    EXPECT_EQ(audio, 2u);
}

TEST(RwStream, PicturesBeforeTheFirstKeyFrameAreEmpty)
{
    std::vector<mkstream::Mpeg4Picture> pictures = mkstream::SamplePictures(12, 300);
    pictures.erase(pictures.begin()); // starts with P-frames
    std::vector<Bytes> units;
    const Bytes stream = mkstream::RawMpeg4Stream(pictures, {}, &units);
    RawParser parser;
    std::vector<FrameSummary> video;
    for (const FrameSummary& frame : parser.Feed(stream, 262144, true)) {
        if (frame.type == kFrameVideo)
            video.push_back(frame);
    }
    ASSERT_GE(video.size(), 10u);
    // The nine P pictures ahead of the first key frame come out with empty content, and only show
    // up because keep_rejected is true on the feed above.
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_TRUE(video[i].content.empty()) << i;
    EXPECT_EQ(video[9].sub_type, kKeyFrame);
    EXPECT_TRUE(StartsWith(video[9].content, units[9])); // with its VOS and VOL in front
    // 00 00 01 B0 is the visual object sequence start code, so the content begins with the
    // sequence headers rather than with the picture.
    EXPECT_TRUE(StartsWith(video[9].content, Bytes{0x00, 0x00, 0x01, 0xB0}));
}

// A key frame and a P-frame whose user data holds the given CRC, then a P-frame that closes it.
Bytes StreamWithCheckedPicture(const Bytes& picture, std::uint32_t crc)
{
    // The CRC user data sits just before the checked picture. The final P-frame's start code
    // closes that picture so it is reported, while the final P-frame itself stays open and is not
    // reported.
    Bytes stream = mkstream::RawMpeg4Stream({{true, mkstream::Payload(100, 1), {}}}, {});
    mkstream::PutBytes(stream, mkstream::Mpeg4CrcUserData(crc));
    mkstream::PutBytes(stream, picture);
    mkstream::PutBytes(stream, mkstream::RawMpeg4Stream({{false, mkstream::Payload(100, 2), {}}}, {}));
    return stream;
}

// The picture is 4 start-code bytes plus 200, 204 in all. A CRC over 204, 202 or 201 bytes passes,
// and one over 200 is flagged. Flipping byte 100 under a full-length CRC, or byte 10 under a
// 202-byte one, is also flagged.
TEST(RwStream, PictureCheckAcceptsTheRecordersLengthsAndFlagsAChange)
{
    Bytes picture = {0x00, 0x00, 0x01, 0xB6};
    mkstream::PutBytes(picture, mkstream::Payload(200, 3));
    struct Case
    {
        std::size_t crc_length; // bytes of the picture under the stored CRC
        std::size_t flipped;    // byte changed afterwards, or none
        std::uint32_t verify_failed;
    };
    const std::size_t kNone = ~std::size_t(0);
    const Case cases[] = {
        {picture.size(), kNone, 0},     {picture.size() - 2, kNone, 0}, {picture.size() - 3, kNone, 0},
        {picture.size() - 4, kNone, 1}, {picture.size(), 100, 1},       {picture.size() - 2, 10, 1},
    };
    for (const Case& c : cases) {
        Bytes sent = picture;
        const std::uint32_t crc = mkstream::Crc32(picture.data(), c.crc_length);
        if (c.flipped != kNone)
            sent[c.flipped] ^= 0x20;
        RawParser parser;
        const std::vector<FrameSummary> frames = parser.Feed(StreamWithCheckedPicture(sent, crc));
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].verify_failed, 0u);
        EXPECT_EQ(frames[1].verify_failed, c.verify_failed) << c.crc_length << " " << c.flipped;
    }
}

// After kResetPause a P-frame's CRC goes unchecked, so a failing one is not flagged; kResetResume
// after the pause restores the check on the same stream.
TEST(RwStream, PausedParserChecksOnlyKeyFrames)
{
    Bytes picture = {0x00, 0x00, 0x01, 0xB6};
    mkstream::PutBytes(picture, mkstream::Payload(200, 3));
    const Bytes stream = StreamWithCheckedPicture(picture, 0x12345678); // a CRC that fails
    RawParser parser;
    parser.parser.Reset(StreamParser::kResetPause);
    std::vector<FrameSummary> frames = parser.Feed(stream);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].verify_failed, 0u); // not checked: the key frame's result stands

    RawParser resumed;
    resumed.parser.Reset(StreamParser::kResetPause);
    resumed.parser.Reset(StreamParser::kResetResume);
    frames = resumed.Feed(stream);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].verify_failed, 1u);
}

// In kAvi mode the template supplies picture size, frame rate and audio settings. Each "01wb"
// chunk is the tag, a 32-bit little-endian size and the payload, and the bare tag at the end
// closes the 64-byte chunk. The chunks of 320 and 64 bytes come back as audio with encode type 15
// and 16000 samples per second, the 20-byte one as data.
TEST(RwStream, AviAudioChunksTakeTheTemplate)
{
    TQ_FRAME_INFO avi{};
    avi.nWidth = 640;
    avi.nHeight = 480;
    avi.nFrameRate = 30;
    avi.nBitsPerSample = 16;
    avi.nSamplesPerSecond = 16000;
    Bytes stream = mkstream::RawMpeg4Stream({{true, mkstream::Payload(300, 1), {}}}, {});
    for (std::size_t size : {std::size_t(320), std::size_t(20), std::size_t(64)}) {
        mkstream::PutText(stream, "01wb");
        mkstream::PutLe32(stream, std::uint32_t(size));
        mkstream::PutBytes(stream, mkstream::Payload(size, 5));
    }
    mkstream::PutText(stream, "01wb");
    RawParser parser(RwStream::kAvi, &avi);
    const std::vector<FrameSummary> frames = parser.Feed(stream);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].width, 640u);
    EXPECT_EQ(frames[0].frame_rate, 30u);
    EXPECT_EQ(frames[1].type, kFrameAudio);
    EXPECT_EQ(frames[1].encode_type, 15u);
    EXPECT_EQ(frames[1].samples_per_second, 16000u);
    EXPECT_EQ(frames[1].content.size(), 320u);
    EXPECT_EQ(frames[2].type, kFrameData); // below 32 bytes
    EXPECT_EQ(frames[2].frame_length, 0u);
    EXPECT_EQ(frames[3].type, kFrameAudio);
}

// Information frames start with 00 00 01 F1 and a sub type byte. Sub type 1 stores 44 and 36 and
// yields 704 and 576, sixteen times each, with the following byte 3 as decode_param and its eight
// trailing bytes as content. In sub type 6 the first 16-bit word is the year, and bytes 9 and 41
// are hour and minute. The bare start code at the end closes that frame.
TEST(RwStream, InformationFramesGiveOverlayFields)
{
    Bytes stream = mkstream::RawMpeg4Stream({{true, mkstream::Payload(300, 1), {}}}, {});
    Bytes size_info = {0x00, 0x00, 0x01, 0xF1, 0x01, 0x03};
    mkstream::PutLe16(size_info, 1);
    mkstream::PutLe16(size_info, 44);
    mkstream::PutLe16(size_info, 36);
    mkstream::PutBytes(size_info, mkstream::Payload(8, 2));
    mkstream::PutBytes(stream, size_info);
    Bytes time_info = {0x00, 0x00, 0x01, 0xF1, 0x06, 0x01};
    for (std::uint32_t v : {2026u, 12u, 704u, 576u})
        mkstream::PutLe16(time_info, v);
    time_info.insert(time_info.end(), {9, 41, 7, 0x33});
    mkstream::PutBytes(stream, time_info);
    mkstream::PutStartCode(stream, 0xF1);
    RawParser parser;
    const std::vector<FrameSummary> frames = parser.Feed(stream);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].type, kFrameData);
    EXPECT_EQ(frames[1].sub_type, 1u);
    EXPECT_EQ(frames[1].width, 704u);
    EXPECT_EQ(frames[1].height, 576u);
    EXPECT_EQ(frames[1].decode_param, 3u);
    EXPECT_EQ(frames[1].content.size(), 8u);
    EXPECT_EQ(frames[2].sub_type, 6u);
    EXPECT_EQ(frames[2].year, 2026u);
    EXPECT_EQ(frames[2].hour, 9u);
    EXPECT_EQ(frames[2].minute, 41u);
    EXPECT_EQ(frames[2].content.size(), time_info.size());
}

// Byte 5 picks the layout and is printed in hex on a failure. In variant 4, byte 9 is 0xB0 = 176,
// and 176 × 4 = 704; adding the top two bits of 0x42, which are 01, gives 705. In variant 6, 0x58
// × 8 = 704 and 0x90 × 2 = 288. An unknown byte 5 gives 352 × 288 and rate 0.
TEST(Mpeg4Headers, VolVariants)
{
    struct Case
    {
        Bytes vol; // from its start code on
        std::uint32_t width, height, rate;
    };
    const Case cases[] = {
        // variant 4: width = byte 9 x 4 + top 2 bits of byte 10, height = 12 bits
        {{0, 0, 1, 0x20, 0x11, 0x04, 0x11, 0x11, 0x11, 0xB0, 0x42, 0x40}, 705, 576, 0},
        // variant 6: width = byte 10 x 8, height = byte 12 x 2
        {{0, 0, 1, 0x20, 0x11, 0x06, 0x11, 0x11, 0x11, 0x11, 0x58, 0x11, 0x90}, 704, 288, 0},
        // 0xC8 with 0x88: rate 30000 / 1001, width 720, height 480
        {{0, 0, 1, 0x20, 0x11, 0xC8, 0x88, 0x3A, 0x98, 0x00, 0xFA, 0x42, 0xD0, 0x07, 0x80}, 720, 480, 29},
        // 0xC8 with 08 80: 5-bit rate 25, width 352, height 288
        {{0, 0, 1, 0x20, 0x00, 0xC8, 0x08, 0x80, 0x0C, 0x80, 0xB0, 0x02, 0x40}, 352, 288, 25},
        // 0x86, R = 25 (n = 5): width and height shifted right by 5 and 7
        {{0, 0, 1, 0x20, 0x00, 0x86, 0x00, 0x06, 0x40, 0x00, 0x2C, 0x00, 0x48, 0x00}, 352, 288, 25},
        // 0xCA, C = 25: width = byte 11 x 4, height = 10 bits of bytes 12 and 13
        {{0, 0, 1, 0x20, 0x00, 0xCA, 0x11, 0x11, 0x11, 0xC8, 0x11, 0xB0, 0x02, 0x40}, 704, 576, 25},
        // unknown variant
        {{0, 0, 1, 0x20, 0x00, 0x77, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11}, 352, 288, 0},
    };
    for (const Case& c : cases) {
        TQ_FRAME_INFO frame{};
        ReadMpeg4Headers(c.vol.data(), c.vol.size(), 100, frame);
        EXPECT_EQ(frame.nWidth, c.width) << std::hex << int(c.vol[5]);
        EXPECT_EQ(frame.nHeight, c.height) << std::hex << int(c.vol[5]);
        EXPECT_EQ(frame.nFrameRate, c.rate) << std::hex << int(c.vol[5]);
    }
}

TEST(Mpeg4Headers, UserDataRateAndGroupOfVopTime)
{
    // The time code holds a 5-bit hour, a 6-bit minute, a marker bit (0x10 here) and a 6-bit
    // second over three bytes. nTimeStamp is seconds since midnight: 13 × 3600 + 45 × 60 + 59 =
    // 49559. Byte 10 of the user data gives the rate, 30.
    Bytes headers = {0, 0, 1, 0xB3, (13 << 3) | (45 >> 3), ((45 & 7) << 5) | 0x10 | (59 >> 2), (59 & 3) << 6};
    Bytes user = {0, 0, 1, 0xB2, 1, 1, 1, 1, 1, 1, 30};
    mkstream::PutBytes(headers, user);
    TQ_FRAME_INFO frame{};
    ReadMpeg4Headers(headers.data(), headers.size(), 100, frame);
    EXPECT_EQ(frame.nHour, 13u);
    EXPECT_EQ(frame.nMinute, 45u);
    EXPECT_EQ(frame.nSecond, 59u);
    EXPECT_EQ(frame.nTimeStamp, 13u * 3600 + 45 * 60 + 59);
    EXPECT_EQ(frame.nFrameRate, 30u);
    // frame is reused, so each call overwrites the rate. A rate of 255 under limit 100 gives 1,
    // 120 under limit 100 gives 25, and 120 under limit 150 stays 120.
    for (auto [rate, limit, expected] : {std::tuple{255u, 100u, 1u}, {120u, 100u, 25u}, {120u, 150u, 120u}}) {
        user[10] = std::uint8_t(rate);
        ReadMpeg4Headers(user.data(), user.size(), limit, frame);
        EXPECT_EQ(frame.nFrameRate, expected) << rate;
    }
}

} // namespace
} // namespace engine
