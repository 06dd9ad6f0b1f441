// The standard error box of the map control for MapX errors. When
// KESTRIN_MAP_ERROR_LOG names a file (test runs), the text is appended to
// it as one UTF-8 line instead and nothing waits for a user.
#pragma once

#include <windows.h>

namespace quillon {

void ShowMapErrorBox(HWND owner, const wchar_t* text);
// The control's report of an exception stopped at one of its boundaries
// (a window procedure, an event sink): MapX's own description, or what
// the exception says, in the error box. Only inside a catch block.
void ShowStoppedException(HWND window, const wchar_t* boundary);

} // namespace quillon
