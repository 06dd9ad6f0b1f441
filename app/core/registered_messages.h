// The two messages registered by name; their ids are the same in every part
// of the process. Registered while the program's statics are made.
#pragma once

#include <windows.h>

namespace kestrin {

// wParam: the engine's value with the fix; lParam: heap copy of the 128-byte GPS record.
extern const UINT WM_GPSDATACALLBACK;
// wParam: the run of the file (CPlayer::IsCurrentRun); lParam: the port
// (101..116) that reached the end of its file.
extern const UINT WM_RETURNDATACALLBACK;

} // namespace kestrin
