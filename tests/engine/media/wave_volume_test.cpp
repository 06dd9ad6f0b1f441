/*
 * BalancedVolume sets the louder channel of the current volume (left in the low 16 bits) to the
 * new volume and scales the other by their ratio. Example: 0x7FFF / 0xFFFF * 0x8000 = 16383.75
 * rounds to 0x4000. An unreadable or all-silent current gives both channels the new volume.
 */
#include "engine/media/wave_volume.h"

#include <gtest/gtest.h>

namespace {

TEST(BalancedVolume, KeepsTheBalanceOfTheCurrentVolume)
{
    struct Case
    {
        const char* name;
        std::optional<uint32_t> current;
        uint16_t volume;
        uint32_t expected;
    };
    // A silent channel stays at 0; "2.25 rounds down" is 3 * 3 / 4 for the quieter right channel.
    const Case cases[] = {
        {"left louder, 16383.75 rounds up", 0x7FFFFFFFu, 0x8000, 0x40008000u},
        {"right louder", 0xFFFF7FFFu, 0x8000, 0x80004000u},
        {"left silent", 0x10000000u, 0x8000, 0x80000000u},
        {"right silent", 0x00001000u, 0x8000, 0x00008000u},
        {"both silent", 0u, 0x8000, 0x80008000u},
        {"unreadable", std::nullopt, 0x1234, 0x12341234u},
        {"equal", 0x30003000u, 0xFFFF, 0xFFFFFFFFu},
        {"2.25 rounds down", 0x00030004u, 3, 0x00020003u},
        {"volume 0", 0x7FFFFFFFu, 0, 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(media::BalancedVolume(c.current, c.volume), c.expected) << c.name;
}

} // namespace
