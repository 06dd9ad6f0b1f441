/*
 * Tests that VolumeFromPosition maps positions 0–100 onto 0–65535 and truncates: 50 gives 32767.5,
 * which becomes 32767.
 */
#include "app/dialogs/volume_adjust_level.h"

#include <gtest/gtest.h>

namespace {

TEST(VolumeLevel, PositionsGiveTheTruncatedShareOfTheFullVolume)
{
    const struct
    {
        int position;
        unsigned volume;
    } cases[] = {{0, 0}, {1, 655}, {40, 26214}, {50, 32767}, {99, 64879}, {100, 65535}};
    for (const auto& c : cases)
        EXPECT_EQ(kestrin::VolumeFromPosition(c.position), c.volume) << c.position;
}

} // namespace
