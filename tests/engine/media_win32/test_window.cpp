/*
 * Creates borderless, visible popup windows of one window class that uses the default window
 * procedure and a black background. The wanted client rectangle is widened to the outer window
 * rectangle, so the client area has the requested size. Pending messages are pumped after creation
 * and after each move, so painting and position changes are handled before the renders draw.
 */
#include "test_window.h"

namespace {

const char kClassName[] = "KestrinRenderTestWindow";

void RegisterOnce()
{
    // A function-local static runs the registration once, on the first window made, and the same
    // class serves every window after.
    static const ATOM atom = [] {
        WNDCLASSA window_class{};
        window_class.lpfnWndProc = DefWindowProcA;
        window_class.hInstance = GetModuleHandleA(nullptr);
        window_class.lpszClassName = kClassName;
        window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        return RegisterClassA(&window_class);
    }();
    (void)atom;
}

RECT OuterRect(int x, int y, int client_width, int client_height)
{
    RECT rect{x, y, x + client_width, y + client_height};
    // Grows the client rectangle by any frame that WS_POPUP without a menu adds.
    AdjustWindowRect(&rect, WS_POPUP, FALSE);
    return rect;
}

} // namespace

TestWindow::TestWindow(int x, int y, int client_width, int client_height)
{
    RegisterOnce();
    const RECT outer = OuterRect(x, y, client_width, client_height);
    window_ = CreateWindowExA(0, kClassName, "render test", WS_POPUP | WS_VISIBLE, outer.left, outer.top,
                              outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    // Handles the creation and first paint messages before any render draws into the window.
    Pump();
}

TestWindow::~TestWindow()
{
    if (window_)
        DestroyWindow(window_);
}

void TestWindow::MoveClientTo(int x, int y)
{
    RECT client{};
    GetClientRect(window_, &client);
    // Keeps the current client size, so only the origin moves; SWP_NOSIZE makes the size arguments
    // ignored.
    const RECT outer = OuterRect(x, y, client.right, client.bottom);
    SetWindowPos(window_, nullptr, outer.left, outer.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
}

void TestWindow::Pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
