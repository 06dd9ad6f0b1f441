/*
 * Host clock callbacks that ignore their context: the time comes from std::time through
 * riri::DateTime, and the tick comes from the steady clock.
 */
#include "platform/hullgate/computer_clock.h"

#include "fs/date_time.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace hullgate {

riri::PackedTime computer_local_time(void*)
{
    riri::DateTime now{};
    now.FromSeconds(static_cast<std::int64_t>(std::time(nullptr)));
    return riri::packed_time_make({now.year, now.month, now.day, now.hour, now.minute, now.second});
}

std::uint32_t computer_tick_ms(void*)
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // Truncated to 32 bits, so the tick wraps about every 49.7 days and has no tie to the time of
    // day.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void computer_sleep_ms(void*, std::uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace hullgate
