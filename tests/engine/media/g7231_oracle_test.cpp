#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/media/g7231_bitstream.h"
#include "engine/media/g7231_decoder.h"
#include "tests/engine/media/avcodec_oracle.h"
#include "tests/engine/media/speech_fixture.h"

namespace {

// The frames of a G.723.1 stream, each as long as its type bits say.
std::vector<std::vector<uint8_t>> g7231_frames(const std::vector<uint8_t>& stream)
{
    static const size_t kSizes[4] = {24, 20, 4, 1};
    std::vector<std::vector<uint8_t>> frames;
    for (size_t at = 0; at < stream.size();) {
        const size_t size = kSizes[stream[at] & 3];
        if (at + size > stream.size()) {
            break;
        }
        frames.emplace_back(stream.begin() + at, stream.begin() + at + size);
        at += size;
    }
    return frames;
}

std::vector<int16_t> decode_g7231(const std::vector<std::vector<uint8_t>>& frames)
{
    G7231DecoderState* decoder = nullptr;
    EXPECT_EQ(G7231DecoderCreate(&decoder), 0);
    std::vector<int16_t> samples;
    for (const std::vector<uint8_t>& frame : frames) {
        int16_t out[kG7231FrameSamples];
        int32_t bytes = 0;
        EXPECT_EQ(G7231DecodeFrame(decoder, frame.data(), out, static_cast<int32_t>(frame.size()), &bytes),
                  0);
        samples.insert(samples.end(), out, out + kG7231FrameSamples);
    }
    G7231DecoderDestroy(&decoder);
    return samples;
}

std::vector<int16_t> oracle_decode_g7231(const std::vector<std::vector<uint8_t>>& frames)
{
    OracleOptions options;
    options.option_name = "postfilter";
    options.option_value = "0";
    return oracle_decode("g723_1", frames, options);
}

TEST(SpeechCodecOracle, G7231PhraseEqualsLibavcodecWithoutPostfilter)
{
    const std::vector<std::vector<uint8_t>> frames = g7231_frames(read_speech_fixture("phrase.g7231"));
    ASSERT_GT(frames.size(), 50u);
    EXPECT_TRUE(same_samples(decode_g7231(frames), oracle_decode_g7231(frames)));
}

// Speech, a SID frame, comfort noise from it, speech again. (Silence that
// begins without a SID frame is left out: there libavcodec takes the quantiser
// index of its gain estimate for the gain itself.)
TEST(SpeechCodecOracle, G7231ComfortNoiseAfterSidFrameEqualsLibavcodec)
{
    const std::vector<std::vector<uint8_t>> speech = g7231_frames(read_speech_fixture("phrase.g7231"));
    std::vector<std::vector<uint8_t>> frames(speech.begin(), speech.begin() + 20);
    frames.push_back({0x56, 0x34, 0x12, 0x2A}); // SID: LSP indices, gain index 10
    frames.insert(frames.end(), 10, std::vector<uint8_t>{0x03});
    frames.insert(frames.end(), speech.begin() + 20, speech.begin() + 30);
    EXPECT_TRUE(same_samples(decode_g7231(frames), oracle_decode_g7231(frames)));
}

// Random active frames of the given type bits whose pitch lags and gains are
// all allowed codes, so that every frame is decoded rather than concealed.
std::vector<std::vector<uint8_t>> random_active_frames(unsigned type_bits, size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::vector<uint8_t>> frames;
    while (frames.size() < count) {
        std::vector<uint8_t> frame(type_bits == 0 ? 24 : 20);
        for (uint8_t& byte : frame) {
            byte = static_cast<uint8_t>(random());
        }
        frame[0] = static_cast<uint8_t>((frame[0] & ~3u) | type_bits);
        frame[3] &= 0x3F; // first pitch lag index (bits 26-32) below 64 keeps it allowed
        frame[4] &= 0xFE;
        frame[4] &= 0x07 | 0xC0; // second pitch lag index (bits 35-41) small too
        frame[5] &= 0xFC;
        media::g7231::Rate rate = media::g7231::Rate::High;
        if (!media::g7231::unpack_frame(frame.data(), static_cast<int32_t>(frame.size()), rate).damaged) {
            frames.push_back(frame);
        }
    }
    return frames;
}

TEST(SpeechCodecOracle, G7231RandomLowRateFramesEqualLibavcodec)
{
    const std::vector<std::vector<uint8_t>> frames = random_active_frames(1, 200, 11);
    EXPECT_TRUE(same_samples(decode_g7231(frames), oracle_decode_g7231(frames)));
}

TEST(SpeechCodecOracle, G7231RandomHighRateFramesEqualLibavcodec)
{
    const std::vector<std::vector<uint8_t>> frames = random_active_frames(0, 200, 12);
    EXPECT_TRUE(same_samples(decode_g7231(frames), oracle_decode_g7231(frames)));
}

TEST(SpeechCodecOracle, G7231AlternatingRatesEqualLibavcodec)
{
    const std::vector<std::vector<uint8_t>> high = random_active_frames(0, 50, 13);
    const std::vector<std::vector<uint8_t>> low = random_active_frames(1, 50, 14);
    std::vector<std::vector<uint8_t>> frames;
    for (size_t i = 0; i < high.size(); ++i) {
        frames.push_back(high[i]);
        frames.push_back(low[i]);
    }
    EXPECT_TRUE(same_samples(decode_g7231(frames), oracle_decode_g7231(frames)));
}

} // namespace
