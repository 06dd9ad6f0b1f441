/*
 * Tests the HI_VOICE kit codec entry points. The tests decode frames written out byte by byte,
 * check that broken frames and bad resets are refused without output, and read a frame through the
 * entry point that sizes it from its own header. They also run a speech fixture through each
 * codec's encoder and decoder and compare the result by signal-to-noise ratio. A frame is a 4-byte
 * header followed by a payload: byte 1 is 0x01, and byte 2 gives the payload length in 16-bit
 * words. decoder() resets a state, and decode() runs the sized decoder with a guard slot past the
 * sample bound.
 */
#include "platform/hi_voice/hi_voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Reads raw 16-bit samples in host byte order, dropping an odd trailing byte. A missing file gives
// an empty vector, and then the round trip encodes no frames.
std::vector<int16_t> phrase()
{
    // Without KESTRIN_SOURCE_DIR the fixture is looked up under the current directory.
    const char* source_dir = std::getenv("KESTRIN_SOURCE_DIR");
    std::ifstream file(std::string(source_dir ? source_dir : ".") + "/tests/fixtures/speech/phrase.s16",
                       std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

HiVoiceState decoder(int16_t codec_id)
{
    HiVoiceState state;
    // A failed reset is only EXPECTed, so the state is still returned and the test goes on to
    // report later failures as well.
    EXPECT_EQ(HI_VOICE_DecReset(&state, codec_id), HI_VOICE_OK);
    return state;
}

struct Decoded
{
    int32_t result;
    std::vector<int16_t> samples;
};

Decoded decode(HiVoiceState& state, const std::vector<uint8_t>& frame)
{
    std::vector<int16_t> out(HI_VOICE_MAX_SAMPLES + 1, 0x5A5A);
    int16_t count = 0;
    const int32_t result = HI_VOICE_DecodeFrameSized(&state, frame.data(), static_cast<int32_t>(frame.size()),
                                                     out.data(), &count);
    EXPECT_EQ(out[HI_VOICE_MAX_SAMPLES], 0x5A5A) << "wrote past the kit's sample bound";
    out.resize(count);
    return {result, out};
}

// Kit frames written out byte by byte: header words, then payload.
TEST(HiVoiceDecode, GoldenFrames)
{
    struct Case
    {
        int16_t codec_id;
        std::vector<uint8_t> payload;
        std::vector<int16_t> first_samples;
    };
    // Filler bytes 0xD5 pad the payload to 80 bytes, which is 40 words in the header, and only the
    // first three decoded samples are checked.
    std::vector<uint8_t> g711(80, 0xD5);
    g711[0] = 0xAA;
    g711[1] = 0xFF; // the standard's mu-law zero code; A-law 0xFF is -848
    std::vector<uint8_t> mulaw(80, 0x7F);
    mulaw[1] = 0x80;
    const Case cases[] = {
        {HI_VOICE_G711A, g711, {32256, 848, 8}},
        {HI_VOICE_G711U, mulaw, {0, 32124, 0}},
        // predictor 100, step index 0; codes 7, 0, 0, 4 (low nibble first): steps 7, 16, 14, 13
        {HI_VOICE_ADPCM_DVI4, {0x64, 0x00, 0x00, 0x00, 0x07, 0x40}, {111, 113, 114, 128}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> frame(HI_VOICE_HEADER_BYTES + c.payload.size());
        // Sets header bits 8-9 to 01; the refusal cases show that any other value is rejected.
        frame[1] = 0x01;
        // The length is counted in 16-bit words, so the 6-byte DVI4 payload is written as 3.
        frame[2] = static_cast<uint8_t>(c.payload.size() / 2);
        std::copy(c.payload.begin(), c.payload.end(), frame.begin() + HI_VOICE_HEADER_BYTES);
        HiVoiceState state = decoder(c.codec_id);
        const Decoded decoded = decode(state, frame);
        ASSERT_EQ(decoded.result, HI_VOICE_OK) << c.codec_id;
        ASSERT_GE(decoded.samples.size(), c.first_samples.size());
        EXPECT_EQ(
            std::vector<int16_t>(decoded.samples.begin(), decoded.samples.begin() + c.first_samples.size()),
            c.first_samples)
            << c.codec_id;
    }
}

TEST(HiVoiceDecode, RefusesBadFramesWithoutOutput)
{
    struct Case
    {
        const char* what;
        int16_t codec_id;
        std::vector<uint8_t> frame;
    };
    // 241 words is 482 bytes; at one byte per G.711 sample that is more than the 481-sample bound.
    std::vector<uint8_t> g711_481 = {0x00, 0x01, 241, 0x00};
    g711_481.resize(4 + 482);
    // 40 words is 80 bytes, and the case below drops the last byte, so the header claims more
    // bytes than are handed in.
    std::vector<uint8_t> g711_80 = {0x00, 0x01, 40, 0x00};
    g711_80.resize(4 + 80);
    // 246 bytes, less the 4-byte DVI4 header, leave 242 bytes of 4-bit codes, which is 484
    // samples, above 481.
    std::vector<uint8_t> dvi4_too_long = {0x00, 0x01, 123, 0x00};
    dvi4_too_long.resize(4 + 246);
    const Case cases[] = {
        {"shorter than the header", HI_VOICE_G711U, {0x00, 0x01, 0x01}},
        {"header bits 8-9 not 01", HI_VOICE_G711U, {0x00, 0x02, 0x01, 0x00, 0, 0}},
        {"zero payload length", HI_VOICE_G711U, {0x00, 0x01, 0x00, 0x00}},
        {"payload beyond the bytes handed in", HI_VOICE_G711U,
         std::vector<uint8_t>(g711_80.begin(), g711_80.end() - 1)},
        {"G.711 count not a multiple of 80", HI_VOICE_G711A, {0x00, 0x01, 0x01, 0x00, 0xD5, 0xD5}},
        {"G.711 count above 481", HI_VOICE_G711A, g711_481},
        {"G.726 count not a multiple of 80", HI_VOICE_G726_32K, {0x00, 0x01, 0x01, 0x00, 0x11, 0x11}},
        {"DVI4 payload no longer than its header", HI_VOICE_ADPCM_DVI4, {0x00, 0x01, 0x02, 0x00, 0, 0, 0, 0}},
        {"DVI4 count above 481", HI_VOICE_ADPCM_DVI4, dvi4_too_long},
    };
    for (const Case& c : cases) {
        HiVoiceState state = decoder(c.codec_id);
        const Decoded decoded = decode(state, c.frame);
        EXPECT_EQ(decoded.result, HI_VOICE_ERROR) << c.what;
        EXPECT_TRUE(decoded.samples.empty()) << c.what;
    }
}

TEST(HiVoiceDecode, RefusesUnknownCodecIdsAndUnresetStates)
{
    HiVoiceState state;
    // Codec ids 0 and 8 are refused, which leaves the state without a valid reset.
    EXPECT_EQ(HI_VOICE_DecReset(&state, 0), HI_VOICE_ERROR);
    EXPECT_EQ(HI_VOICE_DecReset(&state, 8), HI_VOICE_ERROR);
    std::vector<uint8_t> frame = {0x00, 0x01, 40, 0x00};
    frame.resize(84, 0xD5);
    // Even a well-formed 80-byte G.711 frame errors on a state whose reset failed.
    EXPECT_EQ(decode(state, frame).result, HI_VOICE_ERROR);
    EXPECT_EQ(HI_VOICE_DecReset(nullptr, HI_VOICE_G711A), HI_VOICE_ERROR);
}

TEST(HiVoiceDecode, UnsizedEntryPointReadsTheFrameItsHeaderGives)
{
    HiVoiceState state = decoder(HI_VOICE_G711U);
    // Each 0x8080 word holds two mu-law 0x80 bytes, which decode to 32124 as in the golden case;
    // 40 payload words give 80 samples.
    std::vector<int16_t> frame(2 + 40, static_cast<int16_t>(0x8080));
    const uint8_t header[4] = {0x00, 0x01, 40, 0x00};
    std::memcpy(frame.data(), header, 4);
    std::vector<int16_t> out(HI_VOICE_MAX_SAMPLES);
    int16_t count = 0;
    EXPECT_EQ(HI_VOICE_DecodeFrame(&state, frame.data(), out.data(), &count), HI_VOICE_OK);
    EXPECT_EQ(count, 80);
    EXPECT_EQ(out[79], 32124);
}

double snr_db(const std::vector<int16_t>& reference, const std::vector<int16_t>& decoded)
{
    double signal = 0;
    double noise = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
        signal += double(reference[i]) * reference[i];
        noise += double(reference[i] - decoded[i]) * (reference[i] - decoded[i]);
    }
    // The +1 keeps a perfect decode finite: with zero noise the result is 10 * log10(signal). The
    // decoded vector must be at least as long as the reference.
    return 10 * std::log10(signal / (noise + 1));
}

// Each codec encodes the phrase in frames and decodes it back close to the input.
TEST(HiVoiceRoundTrip, EveryCodecReproducesSpeech)
{
    struct Case
    {
        int16_t codec_id;
        int16_t frame_samples;
        double min_snr_db;
    };
    // Frame sizes are all multiples of 80 up to 480, and the required ratio falls as the codec's
    // bit rate drops.
    const Case cases[] = {
        {HI_VOICE_G711A, 160, 30},   {HI_VOICE_G711U, 320, 30},    {HI_VOICE_ADPCM_DVI4, 160, 18},
        {HI_VOICE_G726_16K, 160, 5}, {HI_VOICE_G726_24K, 160, 10}, {HI_VOICE_G726_32K, 480, 18},
        {HI_VOICE_G726_40K, 80, 24},
    };
    const std::vector<int16_t> input = phrase();
    for (const Case& c : cases) {
        HiVoiceState encoder;
        ASSERT_EQ(HI_VOICE_EncReset(&encoder, c.codec_id), HI_VOICE_OK);
        HiVoiceState state = decoder(c.codec_id);
        std::vector<int16_t> output;
        // Samples left over after the last whole frame are not encoded, which is why the reference
        // is trimmed to the output length.
        const size_t frames = input.size() / c.frame_samples;
        for (size_t f = 0; f < frames; ++f) {
            // Two header words plus room for the largest payload.
            std::vector<int16_t> frame(2 + HI_VOICE_MAX_SAMPLES);
            ASSERT_EQ(
                HI_VOICE_EncodeFrame(&encoder, &input[f * c.frame_samples], frame.data(), c.frame_samples),
                HI_VOICE_OK);
            std::vector<int16_t> out(HI_VOICE_MAX_SAMPLES);
            int16_t count = 0;
            ASSERT_EQ(HI_VOICE_DecodeFrame(&state, frame.data(), out.data(), &count), HI_VOICE_OK);
            ASSERT_EQ(count, c.frame_samples);
            output.insert(output.end(), out.begin(), out.begin() + count);
        }
        const std::vector<int16_t> reference(input.begin(), input.begin() + output.size());
        EXPECT_GT(snr_db(reference, output), c.min_snr_db) << "codec " << c.codec_id;
    }
}

TEST(HiVoiceEncode, RefusesSampleCountsTheFrameCannotCarry)
{
    const int16_t pcm[481] = {};
    int16_t frame[2 + 481];
    struct Case
    {
        int16_t codec_id;
        int16_t samples;
    };
    // The cases cover a zero count, counts that are not multiples of 80, a count above 481, a
    // 6-sample DVI4 frame and a negative count.
    const Case cases[] = {{HI_VOICE_G711A, 0},      {HI_VOICE_G711A, 81},     {HI_VOICE_G711U, 560},
                          {HI_VOICE_ADPCM_DVI4, 6}, {HI_VOICE_G726_24K, 100}, {HI_VOICE_G726_40K, -80}};
    for (const Case& c : cases) {
        HiVoiceState encoder;
        ASSERT_EQ(HI_VOICE_EncReset(&encoder, c.codec_id), HI_VOICE_OK);
        EXPECT_EQ(HI_VOICE_EncodeFrame(&encoder, pcm, frame, c.samples), HI_VOICE_ERROR) << c.samples;
    }
}

} // namespace
