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

GDIRender::~GDIRender()
{
    ReleaseSurface();
}

int32_t GDIRender::Init(int32_t port, HWND window, int32_t, int32_t, RenderDrawHook hook)
{
    // The kept bitmap suits the earlier window's device.
    ReleaseSurface();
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
    if (!KeepSurface(window_dc)) {
        ReleaseDC(window_, window_dc);
        return kErrorGdiObject;
    }
    SetStretchBltMode(memory_dc_, COLORONCOLOR);
    const BITMAPINFO info = DescribeBitmap(rgb_width_, rgb_height_);
    StretchDIBits(memory_dc_, 0, 0, rgb_width_, rgb_height_, 0, 0, rgb_width_, rgb_height_, rgb_.data(),
                  &info, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(window_dc, HALFTONE);
    StretchBlt(window_dc, 0, 0, client.right - client.left, client.bottom - client.top, memory_dc_,
               source_area.left, source_area.top, source_area.right - source_area.left,
               source_area.bottom - source_area.top, SRCCOPY);
    if (hook_)
        CallDrawHookGuarded(hook_, port_, window_dc);
    ReleaseDC(window_, window_dc);
    return 0;
}

bool GDIRender::KeepSurface(HDC window_dc)
{
    if (memory_dc_ && surface_width_ == rgb_width_ && surface_height_ == rgb_height_)
        return true;
    ReleaseSurface();
    memory_dc_ = CreateCompatibleDC(window_dc);
    if (!memory_dc_)
        return false;
    bitmap_ = CreateCompatibleBitmap(window_dc, rgb_width_, rgb_height_);
    if (!bitmap_) {
        ReleaseSurface();
        return false;
    }
    previous_bitmap_ = SelectObject(memory_dc_, bitmap_);
    surface_width_ = rgb_width_;
    surface_height_ = rgb_height_;
    return true;
}

void GDIRender::ReleaseSurface()
{
    if (memory_dc_ && previous_bitmap_)
        SelectObject(memory_dc_, previous_bitmap_);
    if (memory_dc_)
        DeleteDC(memory_dc_);
    if (bitmap_)
        DeleteObject(bitmap_);
    memory_dc_ = nullptr;
    bitmap_ = nullptr;
    previous_bitmap_ = nullptr;
    surface_width_ = 0;
    surface_height_ = 0;
}

} // namespace media
