/*
 * Gives three ways a pressed window loses the capture, each called with the pressed window and
 * another one. It also counts one window's timer messages while the queue is pumped through the
 * program's dispatch for a given time.
 */
#include "capture_loss.h"

#include "platform/ui/window.h"

namespace controls_test {

const CaptureLoss kCaptureLosses[3] = {
    {"released", [](HWND, HWND) { ReleaseCapture(); }},
    {"cancel mode", [](HWND pressed, HWND) { SendMessageW(pressed, WM_CANCELMODE, 0, 0); }},
    {"taken by another window",
     [](HWND, HWND other) {
         SetCapture(other);
         ReleaseCapture();
     }},
};

int TimerMessagesFor(HWND window, DWORD ms)
{
    int timers = 0;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            timers += msg.message == WM_TIMER && msg.hwnd == window ? 1 : 0;
            ui::Window::DispatchWithPreTranslate(&msg);
        }
        Sleep(10);
    }
    return timers;
}

} // namespace controls_test
