// "Regocx.bat" beside the executable registers the program's ActiveX
// controls. It runs to its end before any control is made.
#pragma once

#include <windows.h>

namespace kestrin {

// How long start-up waits for the script.
constexpr DWORD kOcxScriptBoundMs = 60000;

// Runs the script from the executable's folder, hidden, and waits for it up
// to the bound; false, logged, when it cannot start or does not end in time.
// Its own exit code is logged and not judged: the controls may be
// registered already.
bool RunOcxRegistrationScript(DWORD bound_ms = kOcxScriptBoundMs);

} // namespace kestrin
