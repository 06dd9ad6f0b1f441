// The deadline arithmetic of one high-resolution timer entry, in
// performance-counter ticks. Deadlines advance by whole periods, so a late
// check fires on the following checks until the entry has caught up and the
// average rate never drifts.
#pragma once

#include <cstdint>

namespace engine {

struct TimerEntryClock
{
    std::int64_t deadline = 0; // 0: not started, the first check fires at once
    std::int64_t period = 0;   // counter ticks
    std::uint32_t fired = 0;   // 1 when the last check fired
};

// trunc(frequency * ms / 1000), at least one tick.
std::int64_t timer_period_ticks(std::int64_t frequency, double ms);

// One check at counter value now: true when the entry fires (its deadline
// then moves on by one period).
bool check_timer_entry(TimerEntryClock& clock, std::int64_t now);

} // namespace engine
