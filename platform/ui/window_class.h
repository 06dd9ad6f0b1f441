// Window classes for windows that paint themselves: registered once per set
// of attributes, named after them.
#pragma once

#include <windows.h>

namespace ui {

// The class's name; null when it cannot be registered. Null cursor and
// brush mean none.
const wchar_t* RegisterPlainClass(UINT style, HCURSOR cursor = nullptr, HBRUSH background = nullptr);

} // namespace ui
