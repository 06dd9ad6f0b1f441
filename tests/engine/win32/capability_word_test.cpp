/*
 * Checks capability_word against a table of DirectDraw caps and processor feature pairs, then
 * checks that probe_processor reports both features on the host running the tests.
 */
#include "engine/core/port/capability_probe.h"

#include <ddraw.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CapabilityWord, Table)
{
    const ProcessorFeatures both{true, true};
    const ProcessorFeatures none{false, false};
    struct Case
    {
        bool have_ddraw;
        DirectDrawCaps ddraw;
        ProcessorFeatures cpu;
        std::uint32_t word;
    } cases[] = {
        {false, {0xFFFFFFFF, 0xFFFFFFFF}, both, 0}, // no DirectDraw: no processor bits either
        {true, {0, 0}, none, 0x01},
        {true, {0, 0}, both, 0x181},
        {true, {DDCAPS_BLT, 0}, none, 0x03},
        {true, {DDCAPS_BLT | DDCAPS_BLTFOURCC, 0}, ProcessorFeatures{true, false}, 0x107},
        {true, {0, DDFXCAPS_BLTSHRINKX | DDFXCAPS_BLTSHRINKY}, none, 0x19},
        {true, {0, DDFXCAPS_BLTSTRETCHX | DDFXCAPS_BLTSTRETCHY}, ProcessorFeatures{false, true}, 0xE1},
    };
    // A case without DirectDraw passes null, so the all-ones caps in its row must not reach the
    // word. Every case with DirectDraw has bit 0x01 set, and with zero caps the two processor
    // flags alone move the word from 0x01 to 0x181.
    for (const Case& c : cases)
        EXPECT_EQ(capability_word(c.have_ddraw ? &c.ddraw : nullptr, c.cpu), c.word) << std::hex << c.word;
}

TEST(CapabilityWord, ProcessorProbeSeesMmxAndSseOnAnyX86Here)
{
    const ProcessorFeatures cpu = probe_processor();
    EXPECT_TRUE(cpu.mmx);
    EXPECT_TRUE(cpu.sse);
}

} // namespace
} // namespace engine
