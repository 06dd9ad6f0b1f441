/*
 * Checks apply_wave_gain, which scales samples in place by (100 + gain) percent, with halves
 * rounded away from zero. Eight-bit samples are unsigned and scaled about 128. Sixteen-bit samples
 * are little-endian signed values clamped to the int16 range. A gain of -100 silences the samples.
 * A trailing odd byte of 16-bit data, and every width other than 8 or 16, are left as they are.
 */
#include "engine/core/output/wave_gain.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Builds little-endian 16-bit sample bytes, low byte first.
std::vector<std::uint8_t> samples16(std::initializer_list<std::int16_t> values)
{
    std::vector<std::uint8_t> bytes;
    for (std::int16_t value : values) {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    }
    return bytes;
}

TEST(WaveGain, EightBitSamplesAroundTheMiddle)
{
    struct Case
    {
        std::int32_t gain;
        std::vector<std::uint8_t> expected;
    };
    // Around 128, 100 is -28 and 200 is +72: at gain 100 these double to -56 and 144, which give
    // 72 and, after clamping, 255.
    const std::vector<std::uint8_t> input = {0, 1, 100, 127, 128, 129, 200, 255};
    const Case cases[] = {
        {-100, {128, 128, 128, 128, 128, 128, 128, 128}},
        {100, {0, 0, 72, 126, 128, 130, 255, 255}},
        // Halves go away from zero: -1 x 1.5 -> -2, 1 x 1.5 -> 2, -127 x 0.5 -> -64.
        {50, {0, 0, 86, 126, 128, 130, 236, 255}},
        {-50, {64, 64, 114, 127, 128, 129, 164, 192}},
        {0, input},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> data = input;
        apply_wave_gain(data.data(), static_cast<std::uint32_t>(data.size()), 8, c.gain);
        EXPECT_EQ(data, c.expected) << "gain " << c.gain;
    }
}

TEST(WaveGain, SixteenBitSamplesSaturate)
{
    std::vector<std::uint8_t> data = samples16({-32768, -20000, -3, 3, 1000, 20000, 32767});
    // Doubling -20000 and 20000 overflows int16, so they clamp to -32768 and 32767; -32768 stays
    // at the bottom.
    apply_wave_gain(data.data(), static_cast<std::uint32_t>(data.size()), 16, 100);
    EXPECT_EQ(data, samples16({-32768, -32768, -6, 6, 2000, 32767, 32767}));

    data = samples16({-32768, -3, 3, 32767});
    apply_wave_gain(data.data(), static_cast<std::uint32_t>(data.size()), 16, -100);
    EXPECT_EQ(data, samples16({0, 0, 0, 0}));

    data = samples16({-3, 3, 101});
    apply_wave_gain(data.data(), static_cast<std::uint32_t>(data.size()), 16, -50);
    // Halves round away from zero: -1.5 becomes -2 and 50.5 becomes 51.
    EXPECT_EQ(data, samples16({-2, 2, 51}));
}

TEST(WaveGain, TrailingHalfSampleAndOtherWidthsAreLeft)
{
    std::vector<std::uint8_t> data = {0x10, 0x00, 0x7F};
    // The sample 0x0010 doubles to 0x0020, and the lone third byte 0x7F has no partner, so it is
    // kept.
    apply_wave_gain(data.data(), 3, 16, 100);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x20, 0x00, 0x7F}));

    data = {1, 2, 3};
    // A 24-bit width is not scaled at all.
    apply_wave_gain(data.data(), 3, 24, 100);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{1, 2, 3}));
}

} // namespace
} // namespace engine
