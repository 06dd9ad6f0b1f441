/*
 * A screen rectangle is blitted from the screen DC into a 32-bit top-down DIB section, then copied
 * into one DWORD per pixel, row by row. At turns a stored word, whose low bytes hold blue, green
 * and red, into a COLORREF, and gives CLR_INVALID outside the rectangle. GrabClient maps the
 * client rectangle's two corners to screen coordinates before grabbing.
 */
#include "screen_grab.h"

namespace controls_test {

ScreenGrab::ScreenGrab(const RECT& r)
    : width_(r.right - r.left), height_(r.bottom - r.top),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_))
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_; // top-down, as the vector is
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width_, height_, screen, r.left, r.top, SRCCOPY);
    // GdiFlush finishes the blit before the bits are copied out.
    GdiFlush();
    memcpy(pixels_.data(), bits, pixels_.size() * sizeof(DWORD));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

COLORREF ScreenGrab::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return CLR_INVALID;
    const DWORD p = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

ScreenGrab GrabClient(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return ScreenGrab(client);
}

} // namespace controls_test
