// The operating system's last error, as a real disk driver leaves it after
// a failed open: GetLastError on Windows, errno elsewhere.
#pragma once

#include <cstdint>

namespace hullgate {

std::uint32_t os_last_error();
void set_os_last_error(std::uint32_t error);
// What a drive that is not there answers.
std::uint32_t os_not_ready_error();

} // namespace hullgate
