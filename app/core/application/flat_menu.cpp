#include "app/core/application/flat_menu.h"

#include <cwchar>

namespace kestrin {

namespace {

// Every menu window of the thread shares the system's menu class procedure.
WNDPROC g_menuProc = nullptr;

bool IsMenuWindow(HWND hwnd)
{
    wchar_t name[10] = {};
    GetClassNameW(hwnd, name, 10);
    return std::wcscmp(name, L"#32768") == 0;
}

} // namespace

// A hook on the window's creation, not on every message sent: under Wine
// each message sent on a thread with a WH_CALLWNDPROC hook asks the server
// for the hook chain, which made the recording list's paint seven times
// slower.
void InstallFlatMenuHook(HINSTANCE instance)
{
    SetWindowsHookExW(WH_CBT, &MenuHookProc, instance, GetCurrentThreadId());
}

LRESULT CALLBACK MenuHookProc(int code, WPARAM wp, LPARAM lp)
{
    if (code == HCBT_CREATEWND) {
        const auto window = reinterpret_cast<HWND>(wp);
        const auto flat = reinterpret_cast<LONG_PTR>(&FlatMenuWndProc);
        if (IsMenuWindow(window) && GetWindowLongPtrW(window, GWLP_WNDPROC) != flat)
            g_menuProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, flat));
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

LRESULT CALLBACK FlatMenuWndProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CallWindowProcW(g_menuProc, hwnd, message, wp, lp);
        SetWindowLongPtrW(hwnd, GWL_STYLE,
                          GetWindowLongPtrW(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_BORDER));
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE,
                          GetWindowLongPtrW(hwnd, GWL_EXSTYLE) &
                              ~static_cast<LONG_PTR>(WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME));
        SetClassLongPtrW(hwnd, GCL_STYLE,
                         GetClassLongPtrW(hwnd, GCL_STYLE) & ~static_cast<ULONG_PTR>(CS_DROPSHADOW));
        return result;
    }
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
        pos->cx -= 2 * GetSystemMetrics(SM_CXBORDER) + 4;
        pos->cy -= 2 * GetSystemMetrics(SM_CYBORDER) + 4;
        CallWindowProcW(g_menuProc, hwnd, message, wp, lp);
        return 0;
    }
    case WM_GETICON:
        return 0;
    case WM_PRINT:
        return CallWindowProcW(g_menuProc, hwnd, WM_PRINTCLIENT, wp, lp);
    default:
        return CallWindowProcW(g_menuProc, hwnd, message, wp, lp);
    }
}

} // namespace kestrin
