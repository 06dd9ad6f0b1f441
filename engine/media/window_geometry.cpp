/*
 * Places a window's picture: the client rectangle is moved to screen coordinates, then shifted to
 * be relative to the top-left of the nearest monitor.
 */
#include "engine/media/window_geometry.h"

namespace media {

RECT GetScreenClientRect(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    POINT top_left{client.left, client.top};
    ClientToScreen(window, &top_left);
    // Only the corner moves. A 320x240 client whose corner lies at screen (2000, 100) gives {2000,
    // 100, 2320, 340}.
    return {top_left.x, top_left.y, top_left.x + (client.right - client.left),
            top_left.y + (client.bottom - client.top)};
}

bool GetMonitorOrigin(HWND window, POINT& origin)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info))
        return false;
    origin = {info.rcMonitor.left, info.rcMonitor.top};
    return true;
}

RECT OffsetByOrigin(const RECT& rect, const POINT& origin)
{
    // A monitor origin of (1920, 0) turns that rectangle into {80, 100, 400, 340}.
    return {rect.left - origin.x, rect.top - origin.y, rect.right - origin.x, rect.bottom - origin.y};
}

bool IsUndrawableDestination(const RECT& rect)
{
    return rect.right - rect.left <= 1 || rect.bottom - rect.top <= 1 ||
           (rect.left <= 0 && rect.right <= 0 && rect.top <= 0 && rect.bottom <= 0);
}

} // namespace media
