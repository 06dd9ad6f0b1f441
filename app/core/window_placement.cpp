/*
 * Moves a window, keeping its size, z-order and activation, so it is centred over its parent or
 * over the work area.
 */
#include "app/core/window_placement.h"

namespace kestrin {

void CentreWindowOn(HWND window, HWND parent)
{
    RECT area{};
    if (parent && IsWindowVisible(parent))
        GetWindowRect(parent, &area);
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT own{};
    GetWindowRect(window, &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    // Half the leftover space goes on each side. For example, a 400-wide window over an 1000-wide
    // area starting at 0 lands at x = 300.
    SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace kestrin
