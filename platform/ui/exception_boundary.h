// The boundaries no C++ exception may cross, as it would unwind through the
// system or another module: the class layer's window and dialog procedures,
// its creation hook, the control host's window procedure and the event
// sinks catch every exception there, report it here and answer as if
// nothing had handled the message.
#pragma once

#include <windows.h>

namespace ui {

// Runs inside the catch block, so it may rethrow (`throw;`) to tell
// exceptions apart. window: the window whose message or event was running,
// or null.
using ExceptionReport = void (*)(HWND window, const wchar_t* boundary);

// A module's own report (the map control's error box, say); without one a
// line goes to the debugger's log.
void SetExceptionReport(ExceptionReport report);
// Reports the exception being handled; only inside a catch block.
void ReportStoppedException(HWND window, const wchar_t* boundary) noexcept;

} // namespace ui
