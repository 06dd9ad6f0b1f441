/*
 * Checks conversions between frame calendar fields and seconds, and the played-time sum, with TZ
 * set to UTC0 before each test so local time equals UTC and the expected seconds hold on any
 * machine.
 */
#include "engine/core/graph/play_graph_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace engine {
namespace {

class GraphClock : public ::testing::Test
{
  protected:
    void SetUp() override
    {
#ifdef _WIN32
        _putenv_s("TZ", "UTC0");
        _tzset();
#else
        setenv("TZ", "UTC0", 1);
        // tzset makes the C library read the changed TZ before the next local-time conversion.
        tzset();
#endif
    }
};

// 2026-12-14 08:00:00 UTC.
constexpr std::uint64_t kMorning = 1797235200;

TEST_F(GraphClock, FrameTimeIsLocalCalendarTime)
{
    TQ_FRAME_INFO frame{};
    frame.nYear = 2026;
    frame.nMonth = 12;
    frame.nDay = 14;
    frame.nHour = 8;
    EXPECT_EQ(FrameLocalTime(frame), kMorning);
    const GraphCalendarTime back = LocalCalendar(kMorning + 61);
    EXPECT_EQ(back.year, 2026u);
    EXPECT_EQ(back.month, 12u);
    EXPECT_EQ(back.day, 14u);
    EXPECT_EQ(back.hour, 8u);
    EXPECT_EQ(back.minute, 1u);
    EXPECT_EQ(back.second, 1u);
}

TEST_F(GraphClock, PlayedTimeCountsKeyFrameSecondsAndPFrames)
{
    EXPECT_EQ(PlayedMs(kMorning, kMorning, 0, 25), 0u);
    // Whole seconds count 1000 ms and each P frame 1000 / rate ms in integer division: 40 ms at
    // 25, 33 ms at 30.
    EXPECT_EQ(PlayedMs(kMorning, kMorning + 3661, 7, 25), 3661000u + 7 * 40);
    EXPECT_EQ(PlayedMs(kMorning, kMorning + 2, 3, 30), 2000u + 3 * 33);
}

TEST_F(GraphClock, PlayedTimeGoesOnPastMidnight)
{
    const std::uint64_t before_midnight = kMorning + 16 * 3600 - 10; // 23:59:50
    EXPECT_EQ(PlayedMs(before_midnight, before_midnight + 20, 0, 25), 20000u);
    // Only the time of day counts: a whole day later is no time at all.
    EXPECT_EQ(PlayedMs(kMorning, kMorning + 24 * 3600, 0, 25), 0u);
}

} // namespace
} // namespace engine
