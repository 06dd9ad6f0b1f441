// Placing a window: centred on its parent, or on the work area without one.
#pragma once

#include <windows.h>

namespace kestrin {

void CentreWindowOn(HWND window, HWND parent);

} // namespace kestrin
