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

// Port 153 as the pre-reads left it: open from a start until a close that
// the engine took. A close it refused (the stop ran out of time) leaves the
// port open, and the next start closes it first.
struct GpsPreviewPort
{
    bool open = false;
};

// 1 when the pre-read started; a start that fails part-way closes the port
// again, so the next pre-read can open it. A start whose close of the port
// left open is refused again opens nothing. busy is 1 during the call.
int ReadGpsTrack(HWND main_window, int* busy, const ui::WideString& path, GpsPreviewPort& port);
// Stops and closes the port; nothing when it is closed already.
void StopGpsTrack(GpsPreviewPort& port);

} // namespace kestrin
