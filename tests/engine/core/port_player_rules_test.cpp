// The port player's portable rules: speeds, picture adjustment, position
// arithmetic, the comparison of PLAY_Synchronous and the choice of preview
// key frames.
#include "engine/core/player/frame_extraction_plan.h"
#include "engine/core/player/port_player_picture.h"
#include "engine/core/player/port_player_position.h"
#include "engine/core/player/port_player_speed.h"
#include "engine/core/player/port_sync.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// StepFaster moves the index up one and returns true until kSpeedIndexFastest, where it returns
// false and leaves the index there.
TEST(PortPlayerSpeed, FastClimbsTheTableToItsTopAndThenRefuses)
{
    int index = kSpeedIndexNormal;
    std::vector<std::uint32_t> values;
    while (StepFaster(&index))
        values.push_back(SpeedValueOf(index));
    EXPECT_EQ(values, (std::vector<std::uint32_t>{50, 100, 150, 200}));
    EXPECT_EQ(index, kSpeedIndexFastest);
}

// StepSlower mirrors it down to kSpeedIndexSlowest.
TEST(PortPlayerSpeed, SlowDescendsTheTableToItsFootAndThenRefuses)
{
    int index = kSpeedIndexNormal;
    std::vector<std::uint32_t> values;
    while (StepSlower(&index))
        values.push_back(SpeedValueOf(index));
    EXPECT_EQ(values, (std::vector<std::uint32_t>{12, 6, 3, 1}));
    EXPECT_EQ(index, kSpeedIndexSlowest);
}

// The index drops by key_interval / divisor in integer division and takes the table's first entry
// when it would go below it.
TEST(PortPlayerSpeed, KeyFramePlayLowersTheIndexByTheKeyInterval)
{
    struct Case
    {
        int index;
        std::uint32_t key_interval, divisor, value;
    } cases[] = {
        {8, 50, kKeyIntervalPerStep, 100},   // 8 - 2
        {4, 250, kKeyIntervalPerStep, 1},    // below the table: its first entry
        {4, 25, kKeyIntervalPerSwitch, 25},  // 25 / 100 = 0
        {6, 200, kKeyIntervalPerSwitch, 25}, // 6 - 2
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyFrameSpeedValue(c.index, c.key_interval, c.divisor), c.value)
            << c.index << "/" << c.key_interval;
}

TEST(PortPlayerSpeed, SoundOnlyAtNormalSpeed)
{
    for (int index = kSpeedIndexSlowest; index <= kSpeedIndexFastest; ++index)
        EXPECT_EQ(SoundAtSpeed(index), index == kSpeedIndexNormal) << index;
}

// A 4:2:0 picture with each plane flat, so one sample stands for its whole plane.
std::vector<std::uint8_t> picture_of(std::uint32_t width, std::uint32_t height, std::uint8_t y,
                                     std::uint8_t u, std::uint8_t v)
{
    std::vector<std::uint8_t> p(width * height * 3 / 2, y);
    std::fill(p.begin() + width * height, p.begin() + width * height * 5 / 4, u);
    std::fill(p.begin() + width * height * 5 / 4, p.end(), v);
    return p;
}

// 64 is neutral for all four settings, and Apply then leaves every byte as it was.
TEST(PictureAdjustment, CallersNeutralValuesLeaveThePictureUnchanged)
{
    PictureAdjustment adjust;
    adjust.Set(64, 64, 64, 64);
    EXPECT_TRUE(adjust.LumaNeutral());
    EXPECT_TRUE(adjust.ChromaNeutral());
    auto picture = picture_of(8, 4, 77, 30, 220);
    const auto before = picture;
    adjust.Apply(picture.data(), {8, 4});
    EXPECT_EQ(picture, before);
}

// The cases fit an offset of (brightness - 64) * 4, e.g. 80 gives +64, and a factor of contrast *
// 2 / 128 with rounding, kept in 16 bits: 129 * 510 + 64 = 65,854 wraps to 318, and 318 >> 7 = 2.
TEST(PictureAdjustment, LumaFollowsContrastThenBrightnessIn16BitLanes)
{
    struct Case
    {
        std::uint32_t brightness, contrast;
        std::uint8_t in, out;
    } cases[] = {
        {80, 64, 100, 164}, // offset +64
        {80, 64, 200, 255}, // clamped
        {32, 64, 100, 0},   // offset -128, clamped
        {64, 96, 100, 150}, // (100 * 192 + 64) >> 7
        {64, 255, 129, 2},  // 129 * 510 + 64 wraps at 65,536
    };
    for (const Case& c : cases) {
        PictureAdjustment adjust;
        adjust.Set(c.brightness, c.contrast, 64, 64);
        auto picture = picture_of(8, 2, c.in, 128, 128);
        adjust.Apply(picture.data(), {8, 2});
        // Bytes 0 and 15 are the first and last luma samples of 8 x 2; byte 16 is the first U
        // byte.
        EXPECT_EQ(picture[0], c.out) << c.brightness << "/" << c.contrast << "/" << int(c.in);
        EXPECT_EQ(picture[15], c.out);
        EXPECT_EQ(picture[16], 128) << "chroma untouched";
    }
}

// Saturation scales the distance from 128 by saturation / 64: 160 gives 128 + 32 * 2 = 192; hue 64
// turns nothing and 96 a quarter turn, moving U's offset of 64 into V as -63.
TEST(PictureAdjustment, ChromaTurnsByTheHueAndScalesBySaturation)
{
    struct Case
    {
        std::uint32_t saturation;
        std::int32_t hue;
        std::uint8_t u, v, u_out, v_out;
    } cases[] = {
        {64, 96, 192, 128, 128, 65},  // +90 degrees: sin = 127/128, cos = 0
        {0, 64, 10, 240, 128, 128},   // no saturation: grey
        {128, 64, 160, 112, 192, 96}, // doubled around 128
        {255, 64, 250, 5, 255, 0},    // saturated
    };
    for (const Case& c : cases) {
        PictureAdjustment adjust;
        adjust.Set(64, 64, c.saturation, c.hue);
        auto picture = picture_of(4, 2, 50, c.u, c.v);
        adjust.Apply(picture.data(), {4, 2});
        EXPECT_EQ(picture[0], 50) << "luma untouched";
        // For 4 x 2, U is bytes 8 and 9 and V bytes 10 and 11.
        EXPECT_EQ(picture[8], c.u_out) << c.saturation << "/" << c.hue;
        EXPECT_EQ(picture[9], c.u_out);
        EXPECT_EQ(picture[10], c.v_out);
        EXPECT_EQ(picture[11], c.v_out);
    }
}

TEST(PictureAdjustment, GetGivesBackWhatSetTook)
{
    PictureAdjustment adjust;
    adjust.Set(80, 96, 32, 96);
    std::uint32_t b = 0, c = 0, s = 0, h = 0;
    adjust.Get(&b, &c, &s, &h);
    EXPECT_EQ(b, 80u);
    EXPECT_EQ(c, 96u);
    EXPECT_EQ(s, 32u);
    EXPECT_EQ(h, 96u);
}

// Only the exact 176 x 128 size is changed; the same width or height alone is not.
TEST(PictureAdjustment, The176By128PictureIsTreatedAs176By120)
{
    EXPECT_EQ(AdjustedPictureSize(176, 128).height, 120u);
    EXPECT_EQ(AdjustedPictureSize(176, 144).height, 144u);
    EXPECT_EQ(AdjustedPictureSize(352, 128).height, 128u);
}

TEST(PortPlayerPosition, FrameForRatio)
{
    struct Case
    {
        std::uint32_t total;
        float ratio;
        bool ok;
        std::uint32_t frame;
    } cases[] = {
        {100, 0.0f, true, 0},  {100, 0.5f, true, 50},  {100, 1.0f, true, 99},
        {100, 1.5f, false, 0}, {100, -0.5f, false, 0}, {250, 0.999f, true, 249},
    };
    for (const Case& c : cases) {
        // frame starts at a value no case expects and is compared only when the call succeeds.
        std::uint32_t frame = 12345;
        EXPECT_EQ(FrameForRatio(c.total, c.ratio, &frame), c.ok) << c.ratio;
        if (c.ok) {
            EXPECT_EQ(frame, c.frame) << c.ratio;
        }
    }
}

// The time past the entry's ms is divided by 1000 / rate ms per frame and added to the entry's
// frame: 1000 ms at 25 adds 25, at 30 adds 1000 / 33 = 30; rates 0 and 120 count as 25; the result
// stops at total - 1.
TEST(PortPlayerPosition, FrameForTimeCountsOnFromTheIndexEntry)
{
    struct Case
    {
        std::uint32_t ms;
        IndexEntryTime entry;
        std::uint32_t frame;
    } cases[] = {
        {5000, {100, 4000, 25}, 125},  {5000, {100, 4000, 0}, 125}, // unknown rate: 25
        {5000, {100, 4000, 120}, 125},                              // implausible rate: 25
        {5000, {100, 4000, 30}, 130},                               // 1000 / 33 frames
        {10000, {0, 0, 25}, 249},                                   // at most the last frame
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameForTime(c.ms, c.entry, 250), c.frame) << c.ms << "/" << c.entry.frame_rate;
}

TEST(PortPlayerPosition, FrameAtRatioStopsAtTheTotal)
{
    // Unlike FrameForRatio, a ratio of 1.0 gives the total itself.
    EXPECT_EQ(FrameAtRatio(250, 1.0f), 250u);
    EXPECT_EQ(FrameAtRatio(250, 0.5f), 125u);
}

// The port with the largest stamp leads and waits (largest - smallest) * 1000 ms; stamps of 0 are
// left out, a gap of 1 counts as in step, and among equal largest stamps the earlier port leads.
TEST(PortSync, TheLeaderWaitsForTheLaggard)
{
    struct Case
    {
        std::vector<std::uint64_t> stamps;
        std::size_t leader;
        std::uint32_t wait;
    } cases[] = {
        {{1000}, 0, 0},
        {{1000, 1001}, 1, 0},     // one apart: in step
        {{1000, 1040}, 1, 40000}, // 40 s ahead: held back 40 s
        {{1040, 1000}, 0, 40000},
        {{1000, 0, 1040, 1010}, 2, 40000}, // a port that showed nothing is left out
        {{0, 1000, 1003}, 2, 3000},        // also when it is listed first
        {{0, 0}, 0, 0},
        {{1005, 1005, 1002, 1005}, 0, 3000}, // ties keep the earlier port
    };
    for (const Case& c : cases) {
        const SyncDecision d = DecideSync(c.stamps.data(), c.stamps.size());
        EXPECT_EQ(d.leader, c.leader) << ::testing::PrintToString(c.stamps);
        EXPECT_EQ(d.leader_wait, c.wait) << ::testing::PrintToString(c.stamps);
    }
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// From plan.first, each picture's entry is recorded before NextExtractionEntry is asked for the
// following one with that picture's index.
std::vector<std::size_t> PicturedEntries(const ExtractionPlan& plan, std::int32_t count)
{
    std::vector<std::size_t> entries;
    std::size_t current = plan.first;
    for (std::int32_t i = 0; i < count; ++i) {
        entries.push_back(current);
        current = NextExtractionEntry(plan, current, i);
    }
    return entries;
}

TEST(FrameExtraction, PicturesSpreadEvenlyOverTheSelectedEntries)
{
    const std::vector<std::int64_t> ten = {100, 110, 120, 130, 140, 150, 160, 170, 180, 190};
    // Nine of ten entries are selected and 9 / 3 = 3 entries lie between pictures, giving entries
    // 0, 3 and 6.
    const ExtractionPlan plan = PlanBySpan(ten, 100, 1000, 3);
    EXPECT_EQ(plan.selected, 9u); // the last entry never
    EXPECT_FLOAT_EQ(plan.step, 3.0f);
    EXPECT_EQ(PicturedEntries(plan, 3), (std::vector<std::size_t>{0, 3, 6}));
}

TEST(FrameExtraction, MorePicturesThanEntriesRepeatTheLastReached)
{
    const std::vector<std::int64_t> six = {100, 110, 120, 130, 140, 150};
    // Five entries for ten pictures: after entry 3 the walk stops moving and the remaining
    // pictures repeat it.
    const ExtractionPlan plan = PlanBySpan(six, 0, 1000, 10);
    EXPECT_EQ(plan.selected, 5u);
    EXPECT_EQ(PicturedEntries(plan, 10), (std::vector<std::size_t>{0, 1, 2, 3, 3, 3, 3, 3, 3, 3}));
}

TEST(FrameExtraction, SpansSelectByTimeOrByPercent)
{
    const std::vector<std::int64_t> entries = {1000, 1900, 2800, 3700, 4600};
    const ExtractionPlan by_span = PlanBySpan(entries, 1900, 3700, 1); // needs entry k + 1 before the end
    EXPECT_EQ(by_span.first, 1u);
    EXPECT_EQ(by_span.selected, 1u);
    // Entry 2 counts because entry 3 is 2700 s past the first; entry 3 does not, as entry 4 is
    // 4600 - 1000 = 3600 s past.
    const ExtractionPlan whole = PlanByPercent(entries, 3600, 0, 100, 2); // 0 .. 3600 s
    EXPECT_EQ(whole.first, 0u);
    EXPECT_EQ(whole.selected, 3u); // entry 3 is followed by 3600 s, not below
    // A single entry has no next entry, so nothing is selected.
    EXPECT_EQ(PlanBySpan({1000}, 0, 5000, 1).selected, 0u);
}

} // namespace
} // namespace engine
