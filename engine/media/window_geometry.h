// Where a window lies on the screen and on its monitor.
#pragma once

#include <windows.h>

namespace media {

// The client rectangle in screen coordinates.
RECT GetScreenClientRect(HWND window);

// Left and top of the monitor nearest to the window; false when the monitor
// cannot be read.
bool GetMonitorOrigin(HWND window, POINT& origin);

RECT OffsetByOrigin(const RECT& rect, const POINT& origin);

// A rectangle 1 pixel wide or high or less, or lying wholly above and left of
// the origin (a minimised window): there is nothing to draw into.
bool IsUndrawableDestination(const RECT& rect);

} // namespace media
