// The module whose resources (dialog templates, bitmaps) the layer loads:
// the program itself unless a library sets its own.
#pragma once

#include <windows.h>

namespace ui {

HINSTANCE ResourceModule();
void SetResourceModule(HINSTANCE module);

} // namespace ui
