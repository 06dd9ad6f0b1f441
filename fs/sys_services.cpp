/*
 * Forwards clock, tick and sleep to the host's callbacks; a callback left unset gives time
 * kZeroTime, tick 0, or no sleep.
 */
#include "fs/sys_services.h"

#include "fs/file_system.h"

namespace riri {

void sys_get_time(FileSystem& fs, PackedTime* now)
{
    *now = fs.host.local_time ? fs.host.local_time(fs.host.context) : kZeroTime;
}

std::uint32_t sys_get_tick(FileSystem& fs)
{
    return fs.host.tick_ms ? fs.host.tick_ms(fs.host.context) : 0;
}

void sys_sleep(FileSystem& fs, std::uint32_t ms)
{
    if (fs.host.sleep_ms)
        fs.host.sleep_ms(fs.host.context, ms);
}

} // namespace riri
