// The display's pixels over a screen rectangle, read from the screen DC:
// what a screenshot of the X display shows there, not what a window holds.
#pragma once

#include <windows.h>

#include <vector>

namespace controls_test {

class ScreenGrab
{
  public:
    explicit ScreenGrab(const RECT& screen_rect);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // A pixel at a point relative to the rectangle's top left.
    COLORREF At(int x, int y) const;

  private:
    int width_, height_;
    std::vector<DWORD> pixels_;
};

// The pixels of a window's client area as the display shows them.
ScreenGrab GrabClient(HWND window);

} // namespace controls_test
