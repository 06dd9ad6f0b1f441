#include <gtest/gtest.h>
#include <mad.h>

#include <cstdlib>
#include <vector>

#include "tests/deps/fixture_file.h"

namespace {

struct StreamSummary
{
    int frames = 0;
    enum mad_layer layer = MAD_LAYER_I;
    unsigned sampleRate = 0;
    unsigned channels = 0;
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
        ++summary.frames;
        summary.layer = frame.header.layer;
        summary.sampleRate = synth.pcm.samplerate;
        summary.channels = synth.pcm.channels;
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

    EXPECT_GE(summary.frames, 7); // 8820 samples, 1152 per frame
    EXPECT_EQ(GetParam().layer, summary.layer);
    EXPECT_EQ(44100u, summary.sampleRate);
    EXPECT_EQ(1u, summary.channels);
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

    EXPECT_EQ(0, summary.frames);
    EXPECT_EQ(MAD_ERROR_BUFLEN, summary.endError);
}

} // namespace
