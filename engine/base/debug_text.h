// Debug texts go to the system debugger output; the host build drops them.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

namespace engine {

inline void DebugText(const char* text)
{
#ifdef _WIN32
    OutputDebugStringA(text);
#else
    (void)text;
#endif
}

} // namespace engine
