/*
 * Checks how TqStreamParser chooses a stream form from the first bytes it is given, using samples
 * from the mkstream writers. For each case, the test checks DetectFormat's answer (0 when a form
 * is found, -1 when none is) and the format GetFormat reports afterwards. Further tests feed whole
 * streams through InputData and GetNextFrame to check what AVI headers, audio-only streams, ASF
 * stream numbers and Reset leave behind.
 */
#include "engine/core/parse/tq_stream_parser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/mkstream/container_writer.h"
#include "tools/mkstream/device_writer.h"
#include "tools/mkstream/mpeg4_writer.h"
#include "tools/mkstream/tqav_writer.h"

namespace engine {
namespace {

using mkstream::Bytes;

// Concatenates the parts, in order, into one stream.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        mkstream::PutBytes(out, part);
    return out;
}

Bytes TqavFrames()
{
    return mkstream::TqavSampleStream(2);
}

// Builds a new-form key-frame header: start code, type 0xFD, a zero byte, the rate byte, then the
// width and height bytes, padded with 12 bytes of 0x11. The cases below read 90 and 72 as 720x576,
// and 70 as 560 lines.
Bytes NewKeyHeader(std::uint8_t width_byte, std::uint8_t height_byte, std::uint8_t rate)
{
    Bytes out = {0x00, 0x00, 0x01, 0xFD, 0x00, rate, width_byte, height_byte};
    out.resize(out.size() + 12, 0x11);
    return out;
}

Bytes AudioOnly()
{
    // One audio frame followed by 20 filler bytes of 0x22.
    return Join({mkstream::NewAudioFrame(14, 2, mkstream::Payload(320, 1)), Bytes(20, 0x22)});
}

Bytes PacketForm()
{
    mkstream::PacketStreamSpec spec;
    return mkstream::PacketStream(mkstream::Payload(3000, 1), spec);
}

Bytes Asf(std::uint8_t video, std::uint8_t audio)
{
    return Join({mkstream::AsfHeader(2000, video, audio),
                 mkstream::AsfPacket(2000, {{video, mkstream::NewPFrame(0xFC, mkstream::Payload(100, 1))}})});
}

Bytes AudioFirstAsf()
{
    // Only an audio stream of number 1 comes first: video is taken to be stream 2.
    Bytes stream = Asf(2, 1);
    // The first match of video_guid in the stream is overwritten with 0x33, and the test below
    // still expects a video frame first.
    const Bytes video_guid = {0xC0, 0xEF, 0x19, 0xBC};
    const auto video_at = std::search(stream.begin(), stream.end(), video_guid.begin(), video_guid.end());
    std::fill(video_at, video_at + 4, 0x33);
    return stream;
}

TEST(FormatDetection, FirstBytesChooseTheParser)
{
    struct Case
    {
        const char* name;
        Bytes input;
        int answer;
        std::uint32_t format;
    };
    // Packet form wins over tqav when it follows two tqav frames, but not after twenty, which the
    // case name places beyond 51200 bytes. A key-frame header of 560 lines or of rate 0 is
    // rejected, and an AVI file is reported as the raw form.
    const Case cases[] = {
        {"tqav", TqavFrames(), 0, TqStreamParser::kFormatTqav},
        {"packet form before tqav", Join({TqavFrames(), PacketForm()}), 0, TqStreamParser::kFormatPacket},
        {"packet form beyond 51200 bytes", Join({mkstream::TqavSampleStream(20), PacketForm()}), 0,
         TqStreamParser::kFormatTqav},
        {"new form key frame 720x576", Join({NewKeyHeader(90, 72, 25)}), 0, TqStreamParser::kFormatNew},
        {"new form key frame of 560 lines", Join({NewKeyHeader(90, 70, 25)}), -1,
         TqStreamParser::kFormatNone},
        {"new form key frame at rate 0", Join({NewKeyHeader(90, 72, 0)}), -1, TqStreamParser::kFormatNone},
        {"new form P-frame", Join({mkstream::NewPFrame(0xFC, mkstream::Payload(30, 1))}), 0,
         TqStreamParser::kFormatNew},
        {"program stream", mkstream::ProgramPack(0xE0, mkstream::Payload(100, 1), true), 0,
         TqStreamParser::kFormatProgram},
        {"raw mpeg-4", mkstream::RawMpeg4Stream(mkstream::SamplePictures(3, 200), {}), 0,
         TqStreamParser::kFormatRaw},
        {"audio only", AudioOnly(), 0, TqStreamParser::kFormatAudioOnly},
        {"avi", mkstream::AviFile({}, {{false, Join({TqavFrames()})}}), 0, TqStreamParser::kFormatRaw},
        {"asf", Asf(1, 2), 0, TqStreamParser::kFormatAsf},
        {"old stream form", Join({Bytes{'T', 'Q', 'P', 'T'}, mkstream::Payload(100, 3)}), -1,
         TqStreamParser::kFormatNone},
        {"nothing", mkstream::Payload(5000, 4), -1, TqStreamParser::kFormatNone},
    };
    for (const Case& c : cases) {
        // A fresh parser for each case, so no detection carries over from one case to the next.
        TqStreamParser parser;
        EXPECT_EQ(parser.DetectFormat(c.input.data(), int(c.input.size())), c.answer) << c.name;
        EXPECT_EQ(parser.GetFormat(), c.format) << c.name;
    }
}

TEST(FormatDetection, AviHeadersGiveTheTemplate)
{
    mkstream::AviSpec spec;
    spec.microseconds_per_frame = 33333;
    spec.width = 720;
    spec.height = 576;
    spec.samples_per_second = 16000;
    spec.block_align = 2;
    const Bytes picture = mkstream::RawMpeg4Stream(mkstream::SamplePictures(1, 300), {});
    Bytes stream =
        mkstream::AviFile(spec, {{false, picture}, {true, mkstream::Payload(320, 2)}, {false, picture}});
    TqStreamParser parser;
    parser.InputData(stream.data(), int(stream.size()));
    ASSERT_EQ(parser.GetFormat(), TqStreamParser::kFormatRaw);
    const TQ_FRAME_INFO* key = parser.GetNextFrame();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->nWidth, 720u);
    EXPECT_EQ(key->nHeight, 576u);
    // 33333 microseconds per frame gives 30 frames per second, since 1000000 / 33333 is just over
    // 30.
    EXPECT_EQ(key->nFrameRate, 30u);
    const TQ_FRAME_INFO* audio = parser.GetNextFrame();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->nType, kFrameAudio);
    EXPECT_EQ(audio->nSamplesPerSecond, 16000u);
    EXPECT_EQ(audio->nBitsPerSample, 16u);
}

TEST(FormatDetection, AudioOnlyIsProvisionalUntilABetterFormShows)
{
    TqStreamParser parser;
    Bytes audio = AudioOnly();
    EXPECT_EQ(parser.InputData(audio.data(), int(audio.size())), 0);
    EXPECT_EQ(parser.GetFormat(), TqStreamParser::kFormatAudioOnly);
    const TQ_FRAME_INFO* frame = parser.GetNextFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->nType, kFrameAudio);

    Bytes nothing = mkstream::Payload(100, 5);
    // Bytes of no known form answer -1 but keep the provisional audio-only format, and tqav bytes
    // fed later replace it.
    EXPECT_EQ(parser.InputData(nothing.data(), int(nothing.size())), -1);
    EXPECT_EQ(parser.GetFormat(), TqStreamParser::kFormatAudioOnly);

    Bytes tqav = TqavFrames();
    parser.InputData(tqav.data(), int(tqav.size()));
    EXPECT_EQ(parser.GetFormat(), TqStreamParser::kFormatTqav);
    frame = parser.GetNextFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->nSubType, kKeyFrame);
}

TEST(FormatDetection, AsfVideoStreamNumber)
{
    // Video must come out first whether it has the lower or the higher stream number, and also
    // when only the audio stream is recognised.
    for (auto [video, audio] : {std::pair<std::uint8_t, std::uint8_t>{1, 2}, {3, 1}}) {
        TqStreamParser parser;
        Bytes stream = Asf(video, audio);
        parser.InputData(stream.data(), int(stream.size()));
        ASSERT_EQ(parser.GetFormat(), TqStreamParser::kFormatAsf);
        const TQ_FRAME_INFO* frame = parser.GetNextFrame();
        ASSERT_NE(frame, nullptr) << int(video);
        EXPECT_EQ(frame->nType, kFrameVideo);
    }
    TqStreamParser parser;
    Bytes stream = AudioFirstAsf();
    parser.InputData(stream.data(), int(stream.size()));
    const TQ_FRAME_INFO* frame = parser.GetNextFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->nType, kFrameVideo);
}

TEST(FormatDetection, ResetReplacesOrPassesOn)
{
    TqStreamParser parser;
    // Reset(0, 4) answers -1 yet leaves the new form selected. Reset(0, 0) goes back to no format
    // with no frames to give, and Reset(3, 0) answers -1.
    EXPECT_EQ(parser.Reset(0, 4), -1);
    EXPECT_EQ(parser.GetFormat(), TqStreamParser::kFormatNew);
    EXPECT_EQ(parser.Reset(1, 0), 0);
    EXPECT_EQ(parser.Reset(0, 0), 0);
    EXPECT_EQ(parser.GetFormat(), TqStreamParser::kFormatNone);
    EXPECT_EQ(parser.GetNextFrame(), nullptr);
    EXPECT_EQ(parser.Reset(3, 0), -1);
}

} // namespace
} // namespace engine
