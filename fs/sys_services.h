// The clock, tick and sleep of the file system, served by its host.
#pragma once

#include "fs/packed_time.h"

#include <cstdint>

namespace riri {

struct FileSystem;

// Local time of the computer, milliseconds dropped.
void sys_get_time(FileSystem& fs, PackedTime* now);
// Milliseconds since the computer started; wraps after about 49.7 days.
std::uint32_t sys_get_tick(FileSystem& fs);
void sys_sleep(FileSystem& fs, std::uint32_t ms);

} // namespace riri
