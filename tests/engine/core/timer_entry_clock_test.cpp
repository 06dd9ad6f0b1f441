#include "engine/core/pacing/timer_entry_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr std::int64_t kPeriod = 400;

// The fired flags of checks at the given counter values.
std::vector<int> fires(TimerEntryClock& clock, const std::vector<std::int64_t>& checks)
{
    std::vector<int> fired;
    for (const std::int64_t now : checks)
        fired.push_back(check_timer_entry(clock, now) ? 1 : 0);
    return fired;
}

TEST(TimerEntryClock, FirstCheckFiresAtOnceThenOncePerPeriod)
{
    TimerEntryClock clock{0, kPeriod, 0};
    EXPECT_EQ(fires(clock, {1000, 1100, 1399, 1400, 1500, 1800}), (std::vector<int>{1, 0, 0, 1, 0, 1}));
    EXPECT_EQ(clock.deadline, 2200);
}

TEST(TimerEntryClock, LateWorkerCatchesUpOneFirePerCheck)
{
    TimerEntryClock clock{1400, kPeriod, 1};
    // Deadlines 1400 .. 3000 all passed: the next five checks fire although they are close together.
    EXPECT_EQ(fires(clock, {3000, 3001, 3002, 3003, 3004, 3005}), (std::vector<int>{1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(clock.deadline, 3400);
    EXPECT_EQ(clock.fired, 0u);
}

TEST(TimerEntryClock, NewPeriodTakesEffectAfterTheCurrentDeadline)
{
    TimerEntryClock clock{0, kPeriod, 0};
    ASSERT_TRUE(check_timer_entry(clock, 1000));
    clock.period = 4 * kPeriod;
    EXPECT_EQ(fires(clock, {1399, 1400, 2000, 2999, 3000}), (std::vector<int>{0, 1, 0, 0, 1}));
}

TEST(TimerEntryClock, PeriodIsTruncatedCounterTicks)
{
    EXPECT_EQ(timer_period_ticks(10000000, 40.0), 400000);
    EXPECT_EQ(timer_period_ticks(3579545, 40.0), 143181);         // 143181.8 truncated
    EXPECT_EQ(timer_period_ticks(10000000, 1000.0 / 3), 3333333); // a rate of 3 per second
    EXPECT_EQ(timer_period_ticks(1000, 0.0), 1);                  // never a zero period
}

} // namespace
} // namespace engine
