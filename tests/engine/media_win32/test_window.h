// A visible top-level window with a client area of the asked size, for the
// renders to draw into.
#pragma once

#include <windows.h>

class TestWindow
{
  public:
    TestWindow(int x, int y, int client_width, int client_height);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND handle() const { return window_; }
    void MoveClientTo(int x, int y);
    // Handles the messages waiting for the window (painting, moves).
    void Pump();

  private:
    HWND window_ = nullptr;
};
