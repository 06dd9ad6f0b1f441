/*
 * Converts a period to counter ticks and, on each firing check, moves an entry's deadline on by
 * one whole period.
 */
#include "engine/core/pacing/timer_entry_clock.h"

namespace engine {

std::int64_t timer_period_ticks(std::int64_t frequency, double ms)
{
    // For example, 40 ms at frequency 10000000 gives 400000 ticks.
    const auto ticks = static_cast<std::int64_t>(static_cast<double>(frequency) * ms / 1000.0);
    return ticks > 0 ? ticks : 1;
}

bool check_timer_entry(TimerEntryClock& clock, std::int64_t now)
{
    if (clock.deadline == 0)
        clock.deadline = now;
    clock.fired = now >= clock.deadline ? 1u : 0u;
    if (clock.fired)
        clock.deadline += clock.period;
    return clock.fired != 0;
}

} // namespace engine
