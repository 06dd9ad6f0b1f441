// What a window shows on the screen, as 32-bit pixels, for probes and for
// a BMP file to look at.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace capture_test {

class WindowPicture
{
  public:
    // Paints what is pending, then copies the window's screen area.
    explicit WindowPicture(HWND window);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Client coordinates of the captured window.
    COLORREF At(int x, int y) const;
    // Pixels of one colour inside the rectangle.
    int Count(const RECT& area, COLORREF colour) const;
    bool SaveBmp(const std::wstring& path) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<DWORD> pixels_; // top-down BGRA
};

} // namespace capture_test
