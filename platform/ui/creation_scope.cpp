/*
 * Keeps per-thread state for CreationScope. The first scope armed on a thread installs a WH_CBT
 * hook, and the last to close removes it. Each scope saves the outer scope's pending and creating
 * windows and puts them back in its destructor. The hook gives the pending object the first window
 * that is not an input-method window, then clears pending so the children it creates are not
 * taken.
 */
#include "platform/ui/creation_scope.h"

#include "platform/ui/exception_boundary.h"
#include "platform/ui/window.h"

namespace ui {
namespace {

thread_local HHOOK t_hook = nullptr;
// Depth of nested scopes; the hook lives while it is above 0.
thread_local int t_scopes = 0;
// Cleared by the hook once attached, while t_creating stays set until its scope ends.
thread_local Window* t_pending = nullptr;
thread_local Window* t_creating = nullptr;

// The system makes an input-method window beside a thread's first
// top-level window; it is not the one being created.
bool IsInputMethodWindow(HWND hwnd)
{
    wchar_t name[8] = {};
    // The class name is read into 8 characters, so any longer name is cut short before the
    // comparison.
    GetClassNameW(hwnd, name, 8);
    return lstrcmpiW(name, L"IME") == 0;
}

} // namespace

CreationScope::CreationScope(Window* window) : outer_creating_(t_creating), outer_pending_(t_pending)
{
    // Only the outermost scope installs the hook; inner scopes reuse it.
    if (t_scopes++ == 0)
        t_hook = SetWindowsHookExW(WH_CBT, &CreationScope::HookProc, nullptr, GetCurrentThreadId());
    t_pending = window;
    t_creating = window;
}

CreationScope::~CreationScope()
{
    t_pending = outer_pending_;
    t_creating = outer_creating_;
    // The hook check covers a failed SetWindowsHookExW, which left t_hook null.
    if (--t_scopes == 0 && t_hook) {
        UnhookWindowsHookEx(t_hook);
        t_hook = nullptr;
    }
}

Window* CreationScope::Creating()
{
    return t_creating && t_creating->Handle() ? t_creating : nullptr;
}

LRESULT CALLBACK CreationScope::HookProc(int code, WPARAM wp, LPARAM lp)
{
    HWND hwnd = reinterpret_cast<HWND>(wp);
    // For HCBT_CREATEWND, wp is the handle of the window being created.
    if (code == HCBT_CREATEWND && t_pending && !IsInputMethodWindow(hwnd)) {
        Window* window = t_pending;
        t_pending = nullptr;
        try {
            window->Attach(hwnd);
            window->PreSubclassWindow();
        } catch (...) {
            // Exceptions must not leave the hook through the system; they are reported here
            // instead.
            ReportStoppedException(hwnd, L"creation hook");
        }
    }
    return CallNextHookEx(t_hook, code, wp, lp);
}

} // namespace ui
