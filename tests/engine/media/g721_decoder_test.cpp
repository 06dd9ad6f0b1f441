/*
 * Tests the G.721 ADPCM decoder. It covers the reset state, first samples of single codes,
 * saturation, nibble order, and that cutting a stream into frames of any size gives the same
 * samples as decoding it whole. Each byte holds two 4-bit codes, so n bytes yield 2n samples and a
 * return of 4n, the output size in bytes. decode_whole runs one fresh state over the stream in a
 * single call and serves as the reference for the other tests.
 */
#include "engine/media/g721_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/engine/media/speech_fixture.h"

namespace {

std::vector<int16_t> decode_whole(const std::vector<uint8_t>& stream)
{
    media::G721State state;
    media::g721_init(state);
    std::vector<int16_t> samples(stream.size() * 2);
    // Expected return: two samples of two bytes each per input byte, for example 64 bytes give
    // 256.
    EXPECT_EQ(
        media::g721_decode_frame(state, stream.data(), static_cast<int32_t>(stream.size()), samples.data()),
        static_cast<int32_t>(stream.size() * 4));
    return samples;
}

TEST(G721Decoder, InitialStateIsTheRecommendationsReset)
{
    media::G721State state;
    media::g721_init(state);
    // The single-code tests below start from this state, so their expected samples depend on these
    // values.
    EXPECT_EQ(state.yl, 34816);
    EXPECT_EQ(state.yu, 544);
    EXPECT_EQ(state.ap, 0);
    EXPECT_EQ(state.td, 0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(state.dq[i], 32);
        EXPECT_EQ(state.b[i], 0);
    }
    EXPECT_EQ(state.sr[0], 32);
    EXPECT_EQ(state.sr[1], 32);
}

TEST(G721Decoder, AllZeroCodesAfterResetGiveSilence)
{
    // 64 bytes of zero codes give 128 samples, all zero.
    const std::vector<int16_t> samples = decode_whole(std::vector<uint8_t>(64, 0x00));
    EXPECT_EQ(samples, std::vector<int16_t>(128, 0));
}

// From the reset state Y is 544 and the estimate 0, so a code's first sample is
// its inverse-quantised difference: log output + Y/4 back to linear, times 4.
TEST(G721Decoder, FirstSampleOfEachCodeFromReset)
{
    struct Case
    {
        unsigned code;
        int16_t sample;
    };
    // By these values, 0 and 15 give 0, 1 to 7 are positive, and 8 to 14 mirror them negatively: 1
    // and 14 give plus and minus 8, 7 and 8 give plus and minus 88.
    const Case cases[] = {{0, 0}, {1, 8}, {7, 88}, {8, -88}, {14, -8}, {15, 0}};
    for (const Case& c : cases) {
        // A fresh state per code, so each sample checked is a first sample.
        media::G721State state;
        media::g721_init(state);
        EXPECT_EQ(media::g721_decode_code(c.code, state), c.sample) << c.code;
    }
}

// Code 7 again and again drives the reconstructed signal past 14 bits; the
// samples must stay at full scale rather than wrap to negative values.
TEST(G721Decoder, SignalBeyondFourteenBitsSaturates)
{
    media::G721State state;
    media::g721_init(state);
    int16_t peak = 0;
    // Twelve repeats of code 7 reach INT16_MAX; any negative sample would mean the reconstruction
    // wrapped.
    for (int i = 0; i < 12; ++i) {
        const int16_t sample = media::g721_decode_code(7, state);
        ASSERT_GE(sample, 0) << "sample " << i;
        peak = std::max(peak, sample);
    }
    EXPECT_EQ(peak, INT16_MAX);
}

TEST(G721Decoder, LowNibbleIsDecodedFirst)
{
    media::G721State by_code;
    media::g721_init(by_code);
    const int16_t first = media::g721_decode_code(1, by_code);
    const int16_t second = media::g721_decode_code(2, by_code);
    // 0x21 carries code 1 in its low nibble and code 2 in its high, so the expected order is
    // first, then second.
    EXPECT_EQ(decode_whole({0x21}), (std::vector<int16_t>{first, second}));
}

TEST(G721Decoder, StreamSplitAtRandomBoundariesDecodesLikeTheWholeStream)
{
    const std::vector<uint8_t> stream = read_speech_fixture("phrase.g721");
    const std::vector<int16_t> whole = decode_whole(stream);
    // Fixed seed, so a failing trial repeats with the same cuts.
    std::mt19937 random(7);
    for (int trial = 0; trial < 5; ++trial) {
        media::G721State state;
        media::g721_init(state);
        std::vector<int16_t> pieces(stream.size() * 2);
        size_t done = 0;
        while (done < stream.size()) {
            // Pieces of 0 to 96 bytes; empty pieces are included and must leave the state
            // unchanged for the output to match.
            const size_t size = std::min<size_t>(stream.size() - done, random() % 97);
            media::g721_decode_frame(state, stream.data() + done, static_cast<int32_t>(size),
                                     &pieces[2 * done]);
            done += size;
        }
        ASSERT_EQ(pieces, whole) << "trial " << trial;
    }
}

TEST(G721Decoder, EmptyFrameWritesNothing)
{
    media::G721State state;
    media::g721_init(state);
    int16_t out = 0x1234;
    const uint8_t byte = 0x77;
    // Length 0 returns 0 and leaves the output untouched, even though the byte holds codes.
    EXPECT_EQ(media::g721_decode_frame(state, &byte, 0, &out), 0);
    EXPECT_EQ(out, 0x1234);
}

} // namespace
