// The message pump of the Windows bench programs.
#pragma once

#include <windows.h>

// Sleeps until a message comes, as an application's pump does, for `ms`:
// polling here would count as the engine's cost.
inline void Pump(DWORD ms)
{
    const DWORD end = GetTickCount() + ms;
    for (LONG left = static_cast<LONG>(ms); left > 0; left = static_cast<LONG>(end - GetTickCount())) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
}
