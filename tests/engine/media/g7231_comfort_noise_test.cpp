/*
 * Checks the G.723.1 SID gain helpers. sid_gain_from_index is tested against fixed levels in three
 * segments. estimate_sid_gain must give zero for zero energy, the top level for the largest
 * energy, and never fall as energy rises.
 */
#include "engine/media/g7231_comfort_noise.h"

#include <gtest/gtest.h>

namespace {

using namespace media::g7231;

TEST(G7231ComfortNoise, SidGainIndexLevels)
{
    struct Case
    {
        int index;
        int gain;
    };
    // Three segments: steps of 64 from 0, of 128 from 1024, of 256 from 3072.
    const Case cases[] = {{0, 0}, {1, 64}, {15, 960}, {16, 1024}, {31, 2944}, {32, 3072}, {63, 11008}};
    for (const Case& c : cases) {
        EXPECT_EQ(sid_gain_from_index(c.index), c.gain) << c.index;
    }
}

TEST(G7231ComfortNoise, EstimatedSidGainIsALevelThatGrowsWithTheEnergy)
{
    EXPECT_EQ(estimate_sid_gain(0, 0), 0);
    // 0x7FFF is the largest energy tried; even with a second argument of 0 it must reach the level
    // of index 63.
    EXPECT_EQ(estimate_sid_gain(0x7FFF, 0), sid_gain_from_index(63));
    int previous = 0;
    for (int energy = 0; energy < 0x7FFF; energy += 97) {
        const int gain = estimate_sid_gain(energy, 4);
        EXPECT_GE(gain, previous) << energy;
        previous = gain;
    }
    EXPECT_GT(previous, 0);
}

} // namespace
