#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/media/g711_expansion.h"
#include "engine/media/g721_decoder.h"
#include "platform/hi_voice/g726_codec.h"
#include "tests/engine/media/avcodec_oracle.h"
#include "tests/engine/media/speech_fixture.h"

namespace {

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
    EXPECT_EQ(expected[0x7F], 0);
    EXPECT_EQ(expected[0xFF], 0);
}

// Where libavcodec's G.726 parts from the Recommendation's arithmetic: the
// scale factor Y mixes YU and YL by the speed control, and the Recommendation
// truncates the magnitude of the product (rounds toward zero) while libavcodec
// floors it with YL's fraction bits added. From the first step where that
// matters the two outputs drift apart, so the comparison runs up to that step.
// (At 40 kbit/s libavcodec also leaks the zero predictor by 2^-8 instead of the
// Recommendation's 2^-9, which parts them within the first few dozen samples,
// so that rate has no oracle here.)
bool libavcodec_steps_differently(const HiVoiceG726State& state)
{
    if (state.ap >= 256) {
        return false;
    }
    const int speed = state.ap >> 2;
    const int difference = state.yu - (state.yl >> 6);
    const int magnitude = (std::abs(difference) * speed) >> 6;
    const int recommendation = (state.yl >> 6) + (difference < 0 ? -magnitude : magnitude);
    const int libavcodec = (state.yl + difference * speed) >> 6;
    return recommendation != libavcodec;
}

// Our samples of a code stream until the first step where libavcodec differs.
std::vector<int16_t> decode_until_libavcodec_differs(const std::vector<unsigned>& codes, int code_bits)
{
    HiVoiceG726State state;
    hi_voice::g726_init(state);
    std::vector<int16_t> samples;
    for (unsigned code : codes) {
        if (libavcodec_steps_differently(state)) {
            break;
        }
        samples.push_back(hi_voice::g726_decode(state, code_bits, code));
    }
    return samples;
}

::testing::AssertionResult same_prefix(const std::vector<int16_t>& ours, const std::vector<int16_t>& expected)
{
    if (ours.size() > expected.size()) {
        return ::testing::AssertionFailure() << "libavcodec gave only " << expected.size() << " samples";
    }
    return same_samples(ours, std::vector<int16_t>(expected.begin(), expected.begin() + ours.size()));
}

TEST(SpeechCodecOracle, G721EqualsLibavcodecG726At32kbitUpToItsRounding)
{
    const std::vector<uint8_t> stream = read_speech_fixture("phrase.g721");
    OracleOptions options;
    options.bits_per_coded_sample = 4;
    const std::vector<int16_t> expected = oracle_decode("g726le", {stream}, options);
    ASSERT_EQ(expected.size(), stream.size() * 2);

    std::vector<unsigned> codes;
    for (uint8_t byte : stream) {
        codes.push_back(byte & 0x0F);
        codes.push_back(byte >> 4);
    }
    const std::vector<int16_t> ours = decode_until_libavcodec_differs(codes, 4);
    EXPECT_GT(ours.size(), 250u) << "the phrase should decode well into speech before the rounding matters";
    EXPECT_TRUE(same_prefix(ours, expected));

    // The whole stream through the engine's frame decoder gives those samples too.
    media::G721State state;
    media::g721_init(state);
    std::vector<int16_t> whole(stream.size() * 2);
    media::g721_decode_frame(state, stream.data(), static_cast<int32_t>(stream.size()), whole.data());
    EXPECT_TRUE(same_prefix(ours, whole));
}

// The kit's 16 and 24 kbit/s rates, on codes that our encoder makes from the phrase.
TEST(SpeechCodecOracle, G726RatesEqualLibavcodecUpToItsRounding)
{
    const std::vector<uint8_t> bytes = read_speech_fixture("phrase.s16");
    std::vector<int16_t> phrase(bytes.size() / 16 * 8); // whole bytes of codes at every rate
    for (size_t i = 0; i < phrase.size(); ++i) {
        phrase[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    for (int code_bits : {2, 3}) {
        HiVoiceG726State encoder;
        hi_voice::g726_init(encoder);
        std::vector<unsigned> codes;
        std::vector<uint8_t> packed(phrase.size() * code_bits / 8);
        for (size_t i = 0; i < phrase.size(); ++i) {
            const unsigned code = hi_voice::g726_encode(encoder, code_bits, phrase[i]);
            codes.push_back(code);
            for (int bit = 0; bit < code_bits; ++bit) {
                const size_t at = i * code_bits + bit;
                packed[at / 8] = static_cast<uint8_t>(packed[at / 8] | (((code >> bit) & 1) << (at % 8)));
            }
        }
        OracleOptions options;
        options.bits_per_coded_sample = code_bits;
        const std::vector<int16_t> ours = decode_until_libavcodec_differs(codes, code_bits);
        EXPECT_GT(ours.size(), 250u) << code_bits << " bits per code";
        EXPECT_TRUE(same_prefix(ours, oracle_decode("g726le", {packed}, options)))
            << code_bits << " bits per code";
    }
}

} // namespace
