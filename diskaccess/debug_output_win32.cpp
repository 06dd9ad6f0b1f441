#include "diskaccess/debug_output.h"

#include <windows.h>

namespace dornick {

// Traces come between a failed read and the caller's look at the system's
// error (55 when the disk went away): they leave it as it was.
void DebugOutput(const char* text)
{
    const DWORD error = GetLastError();
    OutputDebugStringA(text);
    SetLastError(error);
}

std::uint32_t DebugThreadId()
{
    return GetCurrentThreadId();
}

} // namespace dornick
