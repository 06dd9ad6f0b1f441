/*
 * Detects a second start with a named semaphore, and hands focus to the first instance's window by
 * walking the top-level windows for the marker property.
 */
#include "app/core/application/instance_guard.h"

namespace kestrin {

const wchar_t kInstanceName[] = L"Drivewell";

HANDLE CreateInstanceSemaphore(bool* already_running)
{
    HANDLE semaphore = CreateSemaphoreW(nullptr, 1, 1, kInstanceName);
    *already_running = GetLastError() == ERROR_ALREADY_EXISTS;
    return semaphore;
}

bool BringMarkedWindowToFront()
{
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); IsWindow(w); w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetPropW(w, kInstanceName)) {
            SetForegroundWindow(w);
            SetActiveWindow(w);
            return true;
        }
    }
    return false;
}

} // namespace kestrin
