/*
 * Starts a new copy of the running executable by its full path, after giving up the
 * single-instance semaphore.
 */
#include "app/core/application/restart.h"

#include "app/core/application/kestrin_app.h"

namespace kestrin {

bool RestartProgram(CKestrinApp& app)
{
    if (app.m_hInstanceSemaphore) {
        ReleaseSemaphore(app.m_hInstanceSemaphore, 1, nullptr);
        CloseHandle(app.m_hInstanceSemaphore);
        app.m_hInstanceSemaphore = nullptr;
    }
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // Zero means the path could not be read, and a full buffer means it was cut short, so nothing
    // is started.
    if (n == 0 || n >= MAX_PATH)
        return false;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(path, nullptr, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                        &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

} // namespace kestrin
