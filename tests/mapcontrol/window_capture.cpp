/*
 * Captures a window's client area from the screen into a top-down buffer of 32-bit pixels, then
 * answers colour probes on it and can write it out as a BMP file. The constructor repaints and
 * flushes before copying, so the capture includes drawing that was still pending. At turns one
 * stored BGRA word into a COLORREF. Count sums At over a rectangle. SaveBmp writes the same buffer
 * behind headers that describe the same top-down layout.
 */
#include "window_capture.h"

#include <cstdio>

namespace capture_test {

WindowPicture::WindowPicture(HWND window)
{
    // RDW_UPDATENOW paints the window and its children before returning, and GdiFlush pushes
    // batched drawing out, so the screen copy below sees that drawing.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // A client rectangle always starts at 0,0, so its right and bottom edges are the width and the
    // height.
    width_ = client.right;
    height_ = client.bottom;
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    // A negative height makes the DIB top-down, so row 0 is the window's top row, which matches
    // the index y * width + x used in At.
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width_, height_, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    // If the DIB section could not be made, bits stays null and every pixel keeps the 0 set by
    // assign.
    if (bits)
        std::copy(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + pixels_.size(), pixels_.begin());
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

COLORREF WindowPicture::At(int x, int y) const
{
    // No stored pixel converts to CLR_INVALID, so probes that fall outside the picture never match
    // a real colour in Count.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return CLR_INVALID;
    const DWORD bgra = pixels_[static_cast<std::size_t>(y) * width_ + x];
    // Blue sits in the low byte; for example, the word 0x00112233 gives red 0x11, green 0x22 and
    // blue 0x33.
    return RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
}

int WindowPicture::Count(const RECT& area, COLORREF colour) const
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += At(x, y) == colour ? 1 : 0;
    return count;
}

bool WindowPicture::SaveBmp(const std::wstring& path) const
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width_;
    // This is the same negative height as in the capture, so the rows are written top-down in the
    // order they are stored.
    header.biHeight = -height_;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biSizeImage = static_cast<DWORD>(pixels_.size() * 4);
    BITMAPFILEHEADER file_header{};
    file_header.bfType = 0x4D42;
    file_header.bfOffBits = sizeof file_header + sizeof header;
    file_header.bfSize = file_header.bfOffBits + header.biSizeImage;
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    std::fwrite(&file_header, sizeof file_header, 1, file);
    std::fwrite(&header, sizeof header, 1, file);
    std::fwrite(pixels_.data(), 4, pixels_.size(), file);
    return std::fclose(file) == 0;
}

} // namespace capture_test
