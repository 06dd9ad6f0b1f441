/*
 * Checks the G.711 A-law and mu-law expansion tables at edge codes, and the frame functions built
 * on them. Each frame call writes one 16-bit sample per input byte and returns twice the input
 * length. A zero or negative length writes nothing and returns 0.
 */
#include "engine/media/g711_expansion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CodeCase
{
    uint8_t code;
    int16_t sample;
};

TEST(G711Expansion, AlawEdgeCodes)
{
    // 0xD5 and 0x55 give the smallest magnitudes of each sign, 0xAA and 0x2A the largest.
    const CodeCase cases[] = {{0xD5, 8}, {0x55, -8}, {0xAA, 32256}, {0x2A, -32256}, {0x80, 5504}};
    for (const CodeCase& c : cases) {
        EXPECT_EQ(media::alaw_expansion_table()[c.code], c.sample) << std::hex << int(c.code);
    }
}

TEST(G711Expansion, MulawEdgeCodesIncludingTheZeroCodeDeparture)
{
    // A set top bit gives the positive sample here: 0x80 is +32124 and 0x00 its negative.
    const CodeCase cases[] = {{0x00, -32124}, {0x80, 32124}, {0x7E, -8}, {0xFE, 8}, {0x7F, -2}, {0xFF, 2}};
    for (const CodeCase& c : cases) {
        EXPECT_EQ(media::mulaw_expansion_table()[c.code], c.sample) << std::hex << int(c.code);
    }
}

TEST(G711Expansion, FrameGivesOneSamplePerByteAndTwiceTheBytes)
{
    const uint8_t frame[] = {0xD5, 0x55, 0x7F};
    // Four slots for three samples; the last keeps 0x1234, showing nothing is written past the
    // frame.
    std::vector<int16_t> out(4, 0x1234);
    EXPECT_EQ(media::alaw_expand_frame(frame, 3, out.data()), 6);
    EXPECT_EQ(out, (std::vector<int16_t>{8, -8, media::alaw_expansion_table()[0x7F], 0x1234}));
    // The mu-law call overwrites the same buffer; only the third byte, 0x7F, is checked.
    EXPECT_EQ(media::mulaw_expand_frame(frame, 3, out.data()), 6);
    EXPECT_EQ(out[2], -2);
}

TEST(G711Expansion, EmptyOrNegativeLengthWritesNothing)
{
    int16_t out = 0x1234;
    const uint8_t frame[] = {0};
    EXPECT_EQ(media::mulaw_expand_frame(frame, 0, &out), 0);
    EXPECT_EQ(media::mulaw_expand_frame(frame, -5, &out), 0);
    EXPECT_EQ(media::alaw_expand_frame(frame, -5, &out), 0);
    EXPECT_EQ(out, 0x1234);
}

} // namespace
