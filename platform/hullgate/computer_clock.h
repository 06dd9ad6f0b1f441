// The computer's clock as a file-system instance's host serves it: local
// standard time, a millisecond tick and a sleep. Shared by every host.
#pragma once

#include "fs/packed_time.h"

#include <cstdint>

namespace hullgate {

// The computer's local standard time, as the recorder's clock keeps it.
riri::PackedTime computer_local_time(void* context);
std::uint32_t computer_tick_ms(void* context);
void computer_sleep_ms(void* context, std::uint32_t ms);

} // namespace hullgate
