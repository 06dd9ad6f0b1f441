// The operating system's last error, as a real disk driver leaves it after
// a failed open: GetLastError on Windows, errno elsewhere.
#pragma once

#include <cstdint>

namespace hullgate {

std::uint32_t os_last_error();
void set_os_last_error(std::uint32_t error);
// What a drive that is not there answers.
std::uint32_t os_not_ready_error();
// What a read from a drive that went away answers (ERROR_DEV_NOT_EXIST).
std::uint32_t os_device_gone_error();
// What a call that ran out of memory answers (ERROR_NOT_ENOUGH_MEMORY).
std::uint32_t os_no_memory_error();

} // namespace hullgate
