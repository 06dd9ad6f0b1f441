// The ways a pressed control loses the mouse capture without a button-up (a
// box opening, Alt+Tab, the program letting go of it), and the timer
// messages that still reach it afterwards.
#pragma once

#include <windows.h>

#include <ostream>

namespace controls_test {

struct CaptureLoss
{
    const char* what;
    void (*lose)(HWND pressed, HWND other);
};
extern const CaptureLoss kCaptureLosses[3];

inline void PrintTo(const CaptureLoss& loss, std::ostream* out)
{
    *out << loss.what;
}

// Runs the thread's messages for ms milliseconds; the WM_TIMER messages of
// the window among them.
int TimerMessagesFor(HWND window, DWORD ms);

} // namespace controls_test
