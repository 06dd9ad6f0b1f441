#include "engine/media/gdi_render.h"

#include "engine/base/processor_guard.h"
#include "engine/media/draw_hook_call.h"
#include "engine/media/render_geometry.h"
#include "engine/media/window_geometry.h"
#include "engine/media/yuv_to_rgb.h"

namespace media {
namespace {

constexpr int32_t kErrorGdiObject = 8;

BITMAPINFO DescribeBitmap(int32_t width, int32_t height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(DibLineBytes(width) * height);
    return info;
}

} // namespace

int32_t DibLineBytes(int32_t width)
{
    return (width * 3 + 3) / 4 * 4;
}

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
    if (!window_ || !y || !u || !v || width <= 0 || height <= 0)
        return 0;
    PixelRect area{};
    PixelRect requested{};
    if (source)
        requested = {source->left, source->top, source->right, source->bottom};
    if (!PictureSourceArea(source ? &requested : nullptr, width, height, area))
        return 0;
    if (!Convert(y, u, v, width, height))
        return 0;
    return Draw({area.left, area.top, area.right, area.bottom});
}

bool GDIRender::Convert(const uint8_t* y, const uint8_t* u, const uint8_t* v, int32_t width, int32_t height)
{
    if (width != rgb_width_ || height != rgb_height_) {
        rgb_.assign(static_cast<size_t>(DibLineBytes(width)) * height, 0);
        rgb_width_ = width;
        rgb_height_ = height;
    }
    uint8_t* dest = rgb_.data();
    const int32_t line_bytes = DibLineBytes(width);
    return engine::run_processor_guarded(
        [=] { ConvertYuv420ToBgr24(y, u, v, width, width / 2, dest, width, -height, line_bytes); });
}

int32_t GDIRender::Draw(const RECT& source_area)
{
    const RECT client = GetScreenClientRect(window_);
    HDC window_dc = GetDC(window_);
    if (!window_dc)
        return kErrorGdiObject;
    HDC memory_dc = CreateCompatibleDC(window_dc);
    if (!memory_dc) {
        ReleaseDC(window_, window_dc);
        return kErrorGdiObject;
    }
    HBITMAP bitmap = CreateCompatibleBitmap(window_dc, rgb_width_, rgb_height_);
    if (!bitmap) {
        DeleteDC(memory_dc);
        ReleaseDC(window_, window_dc);
        return kErrorGdiObject;
    }
    HGDIOBJ previous = SelectObject(memory_dc, bitmap);
    SetStretchBltMode(memory_dc, COLORONCOLOR);
    const BITMAPINFO info = DescribeBitmap(rgb_width_, rgb_height_);
    StretchDIBits(memory_dc, 0, 0, rgb_width_, rgb_height_, 0, 0, rgb_width_, rgb_height_, rgb_.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(window_dc, HALFTONE);
    StretchBlt(window_dc, 0, 0, client.right - client.left, client.bottom - client.top, memory_dc,
               source_area.left, source_area.top, source_area.right - source_area.left,
               source_area.bottom - source_area.top, SRCCOPY);
    if (hook_)
        CallDrawHookGuarded(hook_, port_, window_dc);
    SelectObject(memory_dc, previous);
    DeleteDC(memory_dc);
    DeleteObject(bitmap);
    ReleaseDC(window_, window_dc);
    return 0;
}

} // namespace media
