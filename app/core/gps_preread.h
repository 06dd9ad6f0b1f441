// The GPS pre-read: a recording plays on port 153 without a window only to
// obtain its first GPS fix, which goes to the main window as
// WM_PREVIEW_GPS_DATA. Closing the port (once the fix came or the time-out
// passed) is the main window's.
#pragma once

#include "platform/ui/wide_string.h"

#include <windows.h>

#include <cstdint>

namespace kestrin {

constexpr std::uint32_t PORT_GPS_PREVIEW = 153;

// 1 when the pre-read started; a start that fails part-way closes the port
// again, so the next pre-read can open it. busy is 1 during the call.
int ReadGpsTrack(HWND main_window, int* busy, const ui::WideString& path);

} // namespace kestrin
