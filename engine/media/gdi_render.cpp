/*
 * Draws each YUV picture into the window through GDI. Render checks the inputs, resolves the
 * source area and borrows the window's DC. Draw makes sure the fitting plan and the pixel buffer
 * match the client area, then fills that buffer with the converted picture. It copies the buffer
 * unscaled to the window's origin and finally hands the DC to the draw hook. KeepPixels must
 * succeed before FittedPicture::Draw runs, because Draw writes into pixels_ at the client size.
 */
#include "engine/media/gdi_render.h"

#include "engine/base/processor_guard.h"
#include "engine/media/draw_hook_call.h"

#include <new>

namespace media {
namespace {

// Returned only when no window DC can be had or there is no memory for the pixels; every other
// early exit in this file returns 0.
constexpr int32_t kErrorGdiObject = 8;

// 32-bit pixels, top-down (a negative height).
BITMAPINFO DescribePixels(int32_t width, int32_t height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Four bytes per pixel with no row padding: a 640 x 480 client area gives 1,228,800 bytes.
    info.bmiHeader.biSizeImage = static_cast<DWORD>(width * 4 * height);
    return info;
}

} // namespace

int32_t GDIRender::Init(int32_t port, HWND window, int32_t, int32_t, RenderDrawHook hook)
{
    port_ = port;
    window_ = window;
    hook_ = hook;
    return 0;
}

int32_t GDIRender::Render(const uint8_t* y, const uint8_t* u, const uint8_t* v, int32_t width, int32_t height,
                          const RECT* source)
{
    // A picture smaller than 2 x 2 has no chroma sample.
    if (!window_ || !y || !u || !v || width < 2 || height < 2)
        return 0;
    PixelRect area{};
    PixelRect requested{};
    if (source)
        requested = {source->left, source->top, source->right, source->bottom};
    // A null source is passed on as null, so PictureSourceArea chooses the area; when it returns
    // false the picture is skipped with 0.
    if (!PictureSourceArea(source ? &requested : nullptr, width, height, area))
        return 0;
    HDC window_dc = GetDC(window_);
    if (!window_dc)
        return kErrorGdiObject;
    const int32_t result = Draw(window_dc, y, u, v, width, height, area);
    // The DC is released whatever Draw returned.
    ReleaseDC(window_, window_dc);
    return result;
}

int32_t GDIRender::Draw(HDC window_dc, const uint8_t* y, const uint8_t* u, const uint8_t* v, int32_t width,
                        int32_t height, const PixelRect& area)
{
    RECT client{};
    GetClientRect(window_, &client);
    const int32_t client_width = client.right - client.left;
    const int32_t client_height = client.bottom - client.top;
    // A minimised window has no client area to draw the picture into.
    if (client_width > 0 && client_height > 0) {
        // Runs for every picture; when the client size is unchanged, resize keeps the existing
        // buffer.
        if (!KeepPixels(width, height, area, client_width, client_height))
            return kErrorGdiObject;
        FittedPicture* fitted = &fitted_;
        uint8_t* pixels = pixels_.data();
        // The lambda copies plain pointers. A processor fault during conversion returns 0, so
        // neither the window nor the hook is drawn.
        if (!engine::run_processor_guarded([=] { fitted->Draw(y, u, v, pixels, client_width * 4); }))
            return 0;
        const BITMAPINFO info = DescribePixels(client_width, client_height);
        // The stride passed to conversion (client_width * 4) equals a 32-bit DIB row, so the
        // buffer is copied line for line.
        SetDIBitsToDevice(window_dc, 0, 0, client_width, client_height, 0, 0, 0, client_height, pixels, &info,
                          DIB_RGB_COLORS);
    }
    // The hook also runs for a minimised window, and after the copy, so whatever it draws lands on
    // top of the picture.
    if (hook_)
        CallDrawHookGuarded(hook_, port_, window_dc);
    return 0;
}

bool GDIRender::KeepPixels(int32_t width, int32_t height, const PixelRect& area, int32_t client_width,
                           int32_t client_height)
{
    try {
        fitted_.Plan(width, height, area, client_width, client_height);
        pixels_.resize(static_cast<size_t>(client_width) * client_height * 4);
    } catch (const std::bad_alloc&) {
        // Swapping with an empty vector frees the capacity, which clear() would keep; Plan may
        // also throw bad_alloc.
        std::vector<uint8_t>().swap(pixels_);
        return false;
    }
    return true;
}

} // namespace media
