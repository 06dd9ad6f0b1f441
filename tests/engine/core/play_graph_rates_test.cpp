#include "engine/core/graph/play_graph_rates.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(GraphRates, StreamRatesOutsideOneToHundredPlayAt25)
{
    EXPECT_EQ(UsableFrameRate(0), 25u);
    EXPECT_EQ(UsableFrameRate(120), 25u);
    EXPECT_EQ(UsableFrameRate(100), 100u);
    EXPECT_EQ(UsableFrameRate(30), 30u);
}

TEST(GraphRates, DisplayRateOfEverySpeedOfTheTable)
{
    struct Case
    {
        std::uint32_t frame_rate, speed, rate;
    };
    const Case cases[] = {{25, 1, 1},     {25, 3, 3},   {25, 6, 6}, {25, 12, 12}, {25, 25, 25}, {25, 50, 50},
                          {25, 200, 200}, {30, 25, 30}, {30, 1, 2}, {10, 3, 2},   {0, 25, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(SpeedDisplayRate(c.frame_rate, c.speed), c.rate) << c.frame_rate << " x " << c.speed;
}

TEST(GraphRates, FluencyPerMilleTable)
{
    const std::int32_t expected[] = {120, 0, 40, 80, 120, 160, 200, 240, 120};
    for (std::uint32_t stored = 0; stored <= 8; ++stored)
        EXPECT_EQ(FluencyPerMille(stored), expected[stored]) << stored;
}

TEST(GraphRates, LiveRateControl)
{
    struct Case
    {
        std::uint32_t queued, live, frame_rate, fluency;
        std::uint32_t speed, period;
    };
    const Case cases[] = {
        // f 25, m 120, t 3: an empty queue at normal speed keeps the pace.
        {0, 25, 25, 4, 25, 40},
        // t 3, n 10: c = 50 - 3 + 10 = 57 plays faster to drain the queue.
        {10, 25, 25, 4, 28, 35},
        // m 240, t 6: an empty queue slows playback to build it up.
        {0, 25, 25, 7, 22, 45},
        // Double speed: f 50, no catch-up rule, t 6, c 94.
        {0, 50, 25, 4, 47, 21},
        // c never falls below 2.
        {0, 1, 1, 7, 1, 1000},
    };
    for (const Case& c : cases) {
        const LiveRate rate = ControlLiveRate(c.queued, c.live, c.frame_rate, c.fluency);
        EXPECT_EQ(rate.speed_value, c.speed) << c.queued << " " << c.live << " " << c.fluency;
        EXPECT_EQ(rate.period_ms, c.period) << c.queued << " " << c.live << " " << c.fluency;
    }
}

} // namespace
} // namespace engine
