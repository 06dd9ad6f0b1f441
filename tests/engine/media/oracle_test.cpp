/*
 * Compares the engine's speech decoders sample for sample with libavcodec through oracle_decode:
 * the A-law and µ-law expansion tables over all 256 codes, G.721 at 32 kbit/s up to the step where
 * libavcodec's scale-factor rounding parts from the Recommendation, and the G.723.1 decoder with
 * libavcodec's postfilter off, on a speech fixture, on comfort noise after a SID frame and on
 * seeded random frames at each rate and alternating. same_samples turns a mismatch into the two
 * sizes or the count of differing samples and the first of them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "engine/media/g711_expansion.h"
#include "engine/media/g721_decoder.h"
#include "engine/media/g7231_bitstream.h"
#include "engine/media/g7231_decoder.h"
#include "tests/engine/media/avcodec_oracle.h"
#include "tests/engine/media/speech_fixture.h"

namespace {

// Equal samples, or a readable account of where the two outputs part.
::testing::AssertionResult same_samples(const std::vector<int16_t>& ours,
                                        const std::vector<int16_t>& expected)
{
    if (ours.size() != expected.size()) {
        return ::testing::AssertionFailure() << "sizes " << ours.size() << " and " << expected.size();
    }
    // first starts past the end and only moves down to the lowest differing index, which the
    // failure message prints.
    size_t differing = 0;
    size_t first = ours.size();
    for (size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] != expected[i]) {
            first = std::min(first, i);
            ++differing;
        }
    }
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << differing << " of " << ours.size() << " samples differ, first at "
                                         << first << ": " << ours[first] << " against " << expected[first];
}

// One byte of each value from 0 to 255 in order, so sample i of a decoded table belongs to code i.
std::vector<uint8_t> every_code()
{
    std::vector<uint8_t> codes(256);
    for (int i = 0; i < 256; ++i) {
        codes[i] = static_cast<uint8_t>(i);
    }
    return codes;
}

TEST(SpeechCodecOracle, AlawTableEqualsLibavcodecForAllCodes)
{
    const std::vector<int16_t> expected = oracle_decode("pcm_alaw", {every_code()});
    ASSERT_EQ(expected.size(), 256u);
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(media::alaw_expansion_table()[code], expected[code]) << code;
    }
}

TEST(SpeechCodecOracle, MulawTableEqualsLibavcodecExceptTheTwoZeroCodes)
{
    const std::vector<int16_t> expected = oracle_decode("pcm_mulaw", {every_code()});
    ASSERT_EQ(expected.size(), 256u);
    for (int code = 0; code < 256; ++code) {
        if (code != 0x7F && code != 0xFF) {
            EXPECT_EQ(media::mulaw_expansion_table()[code], expected[code]) << code;
        }
    }
    // These two codes are left out of the table comparison; only libavcodec's result for them is
    // pinned to 0.
    EXPECT_EQ(expected[0x7F], 0);
    EXPECT_EQ(expected[0xFF], 0);
}

// The scale factor Y mixes YU and YL by the speed control. The Recommendation
// truncates the magnitude of the product (rounds toward zero); libavcodec floors
// it with YL's fraction bits added, so the two part at the first step where that
// rounding differs and drift apart from there on.
bool libavcodec_mixes_differently(const media::G721State& state)
{
    // From 256 up no difference is reported; below it the speed is ap / 4, from 0 to 63.
    if (state.ap >= 256) {
        return false;
    }
    const int speed = state.ap >> 2;
    const int difference = state.yu - (state.yl >> 6);
    const int magnitude = (std::abs(difference) * speed) >> 6;
    // Speed 25, yl >> 6 = 500 with fraction 60, yu 503: difference 3, magnitude 75 >> 6 = 1, so
    // 501 here against (32060 + 75) >> 6 = 502; with yu 497 and fraction 0, 500 − 1 = 499 against
    // (32000 − 75) >> 6 = 498.
    const int recommendation = (state.yl >> 6) + (difference < 0 ? -magnitude : magnitude);
    const int libavcodec = (state.yl + difference * speed) >> 6;
    return recommendation != libavcodec;
}

TEST(SpeechCodecOracle, G721EqualsLibavcodecG726At32kbitUpToItsScaleFactorRounding)
{
    const std::vector<uint8_t> stream = read_speech_fixture("phrase.g721");
    OracleOptions options;
    options.bits_per_coded_sample = 4;
    const std::vector<int16_t> expected = oracle_decode("g726le", {stream}, options);
    ASSERT_EQ(expected.size(), stream.size() * 2);

    media::G721State state;
    media::g721_init(state);
    std::vector<int16_t> ours;
    // Codes are taken low nibble first in each byte, and the check runs before each code, so ours
    // stops just before the first step that would differ.
    for (size_t i = 0; i < expected.size(); ++i) {
        if (libavcodec_mixes_differently(state)) {
            break;
        }
        const uint8_t byte = stream[i / 2];
        ours.push_back(media::g721_decode_code((i & 1) ? byte >> 4 : byte & 0x0F, state));
    }
    ASSERT_GT(ours.size(), 250u) << "the phrase should decode well into speech before the rounding matters";
    EXPECT_TRUE(same_samples(ours, std::vector<int16_t>(expected.begin(), expected.begin() + ours.size())));
}

// The frames of a G.723.1 stream, each as long as its type bits say.
std::vector<std::vector<uint8_t>> g7231_frames(const std::vector<uint8_t>& stream)
{
    // Sizes by the low two bits of a frame's first byte, as G.723.1 defines them: 24-byte
    // high-rate, 20-byte low-rate, 4-byte SID and 1-byte untransmitted frames; a frame cut short
    // at the end of the stream is dropped.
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

TEST(SpeechCodecOracle, G7231EqualsLibavcodecWithoutPostfilter)
{
    const std::vector<std::vector<uint8_t>> frames = g7231_frames(read_speech_fixture("phrase.g7231"));
    ASSERT_GT(frames.size(), 50u);
    OracleOptions options;
    options.option_name = "postfilter";
    options.option_value = "0";
    const std::vector<int16_t> expected = oracle_decode("g723_1", frames, options);

    // One decoder handle serves every frame, so its state carries over from frame to frame.
    G7231DecoderState* decoder = nullptr;
    ASSERT_EQ(G7231DecoderCreate(&decoder), 0);
    std::vector<int16_t> ours;
    for (const std::vector<uint8_t>& frame : frames) {
        // Each frame adds kG7231FrameSamples samples whatever bytes reports.
        int16_t out[kG7231FrameSamples];
        int32_t bytes = 0;
        ASSERT_EQ(G7231DecodeFrame(decoder, frame.data(), out, static_cast<int32_t>(frame.size()), &bytes),
                  0);
        ours.insert(ours.end(), out, out + kG7231FrameSamples);
    }
    G7231DecoderDestroy(&decoder);
    EXPECT_TRUE(same_samples(ours, expected));
}

std::vector<int16_t> decode_g7231(const std::vector<std::vector<uint8_t>>& frames)
{
    G7231DecoderState* decoder = nullptr;
    // EXPECT rather than ASSERT, since gtest's fatal assertions only compile in functions
    // returning void.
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
    // The first 20 speech frames go before the SID frame and frames 20 to 29 after the noise.
    std::vector<std::vector<uint8_t>> frames(speech.begin(), speech.begin() + 20);
    frames.push_back({0x56, 0x34, 0x12, 0x2A}); // SID: LSP indices, gain index 10
    // Ten one-byte frames with type bits 3, the untransmitted kind by g7231_frames's sizes.
    frames.insert(frames.end(), 10, std::vector<uint8_t>{0x03});
    frames.insert(frames.end(), speech.begin() + 20, speech.begin() + 30);
    EXPECT_TRUE(same_samples(decode_g7231(frames), oracle_decode_g7231(frames)));
}

// Random active frames of the given type bits whose pitch lags and gains are
// all allowed codes, so that every frame is decoded rather than concealed.
std::vector<std::vector<uint8_t>> random_active_frames(unsigned type_bits, size_t count, unsigned seed)
{
    // A fixed seed gives the same frames on every run.
    std::mt19937 random(seed);
    std::vector<std::vector<uint8_t>> frames;
    while (frames.size() < count) {
        std::vector<uint8_t> frame(type_bits == 0 ? 24 : 20);
        for (uint8_t& byte : frame) {
            byte = static_cast<uint8_t>(random());
        }
        // The low two bits of the first byte carry the frame type, as g7231_frames reads it.
        frame[0] = static_cast<uint8_t>((frame[0] & ~3u) | type_bits);
        frame[3] &= 0x3F; // first pitch lag index (bits 26-32) below 64 keeps it allowed
        frame[4] &= 0xFE;
        frame[4] &= 0x07 | 0xC0; // second pitch lag index (bits 35-41) small too
        frame[5] &= 0xFC;
        media::g7231::Rate rate = media::g7231::Rate::High;
        // Frames the engine's unpacker marks damaged are drawn again, so the loop runs until count
        // undamaged frames exist.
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
    // High and low frames interleave, 100 in all, so every frame switches rate from the one
    // before.
    for (size_t i = 0; i < high.size(); ++i) {
        frames.push_back(high[i]);
        frames.push_back(low[i]);
    }
    EXPECT_TRUE(same_samples(decode_g7231(frames), oracle_decode_g7231(frames)));
}

} // namespace
