#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mad.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "tests/deps/fixture_file.h"

namespace {

struct StreamSummary
{
    std::vector<unsigned> frameChannels;
    enum mad_layer layer = MAD_LAYER_I;
    unsigned sampleRate = 0;
    mad_fixed_t peak = 0;
    enum mad_error endError = MAD_ERROR_NONE;
};

// Decodes and synthesises every frame, skipping what libmad can resync past.
StreamSummary DecodeStream(std::vector<unsigned char> bytes)
{
    // libmad reads a few bytes beyond the last frame.
    bytes.resize(bytes.size() + MAD_BUFFER_GUARD, 0);
    mad_stream stream;
    mad_frame frame;
    mad_synth synth;
    mad_stream_init(&stream);
    mad_frame_init(&frame);
    mad_synth_init(&synth);
    mad_stream_buffer(&stream, bytes.data(), bytes.size());

    StreamSummary summary;
    for (;;) {
        if (mad_frame_decode(&frame, &stream) != 0) {
            if (MAD_RECOVERABLE(stream.error)) {
                continue;
            }
            break;
        }
        mad_synth_frame(&synth, &frame);
        summary.frameChannels.push_back(synth.pcm.channels);
        summary.layer = frame.header.layer;
        summary.sampleRate = synth.pcm.samplerate;
        for (unsigned i = 0; i < synth.pcm.length; ++i) {
            summary.peak = std::max(summary.peak, std::abs(synth.pcm.samples[0][i]));
        }
    }
    summary.endError = stream.error;
    mad_synth_finish(&synth);
    mad_frame_finish(&frame);
    mad_stream_finish(&stream);
    return summary;
}

struct ToneCase
{
    const char* file;
    enum mad_layer layer;
};

class MadTone : public testing::TestWithParam<ToneCase>
{
};

// 0.2 s of a 440 Hz sine at 1/8 of full scale, 44.1 kHz mono.
TEST_P(MadTone, DecodesEveryFrameOfTheTone)
{
    std::vector<unsigned char> bytes = ReadFixture(GetParam().file);
    ASSERT_FALSE(bytes.empty()) << GetParam().file;

    StreamSummary summary = DecodeStream(bytes);

    EXPECT_GE(summary.frameChannels.size(), 7u); // 8820 samples, 1152 per frame
    EXPECT_THAT(summary.frameChannels, testing::Each(1u));
    EXPECT_EQ(GetParam().layer, summary.layer);
    EXPECT_EQ(44100u, summary.sampleRate);
    EXPECT_GT(summary.peak, MAD_F_ONE / 16);
    EXPECT_LT(summary.peak, MAD_F_ONE / 4);
    EXPECT_EQ(MAD_ERROR_BUFLEN, summary.endError);
}

INSTANTIATE_TEST_SUITE_P(Layers, MadTone,
                         testing::Values(ToneCase{"tone.mp2", MAD_LAYER_II},
                                         ToneCase{"tone.mp3", MAD_LAYER_III}),
                         [](const testing::TestParamInfo<ToneCase>& info) {
                             return info.param.layer == MAD_LAYER_II ? "LayerII" : "LayerIII";
                         });

TEST(Mad, FindsNoFrameInNoise)
{
    std::vector<unsigned char> noise(4096);
    unsigned state = 12345;
    for (unsigned char& byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(state >> 24) & 0xfe; // never a full sync byte
    }

    StreamSummary summary = DecodeStream(noise);

    EXPECT_THAT(summary.frameChannels, testing::IsEmpty());
    EXPECT_EQ(MAD_ERROR_BUFLEN, summary.endError);
}

// Layer II, MPEG-1, no CRC, 32 kbit/s at 48 kHz: 144 x 32000 / 48000 = 96
// bytes a frame, 8 subbands. A mono frame whose allocation bytes are all ones
// announces about 500 bytes of samples; an intact stereo frame follows. The
// mono one must not be decoded (unpatched libmad reads it past the buffer).
TEST(Mad, DecodesNoFrameThatAnnouncesMoreThanItHolds)
{
    const unsigned char monoHeader[] = {0xff, 0xfd, 0x14, 0xc0};
    const unsigned char stereoHeader[] = {0xff, 0xfd, 0x14, 0x00};
    std::vector<unsigned char> stream(2 * 96, 0);
    std::copy(std::begin(monoHeader), std::end(monoHeader), stream.begin());
    std::fill(stream.begin() + 4, stream.begin() + 96, 0xff);
    std::copy(std::begin(stereoHeader), std::end(stereoHeader), stream.begin() + 96);

    StreamSummary summary = DecodeStream(stream);

    EXPECT_THAT(summary.frameChannels, testing::Not(testing::Contains(1u)));
    EXPECT_EQ(MAD_ERROR_BUFLEN, summary.endError);
}

} // namespace
