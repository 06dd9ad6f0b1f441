// Render mode 2 and the fallback of the DirectDraw renders: each picture is
// converted to 24-bit RGB and stretched over the window's client area by GDI.
// The memory context and its bitmap are kept from picture to picture and
// made anew only when the picture's size changes.
#pragma once

#include "engine/media/video_render.h"

#include <vector>

namespace media {

class GDIRender final : public VideoRender
{
  public:
    GDIRender() = default;
    ~GDIRender() override;
    GDIRender(const GDIRender&) = delete;
    GDIRender& operator=(const GDIRender&) = delete;

    int32_t Init(int32_t port, HWND window, int32_t width, int32_t height, RenderDrawHook hook) override;
    int32_t Close() override { return 0; }
    int32_t Render(const uint8_t* y, const uint8_t* u, const uint8_t* v, int32_t width, int32_t height,
                   const RECT* source) override;
    void UpdatePosition() override {}
    void SetScanLineWait(uint32_t) override {}
    void SetDeviceList(DDrawDeviceList* devices) override { devices_ = devices; }

  private:
    bool Convert(const uint8_t* y, const uint8_t* u, const uint8_t* v, int32_t width, int32_t height);
    int32_t Draw(const RECT& source_area);
    // A memory context holding a bitmap of the picture's size.
    bool KeepSurface(HDC window_dc);
    void ReleaseSurface();

    int32_t port_ = -1;
    HWND window_ = nullptr;
    RenderDrawHook hook_ = nullptr;
    DDrawDeviceList* devices_ = nullptr;
    // Bottom-up 24-bit pixels, blue, green, red.
    std::vector<uint8_t> rgb_;
    int32_t rgb_width_ = 0;
    int32_t rgb_height_ = 0;
    HDC memory_dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_bitmap_ = nullptr;
    int32_t surface_width_ = 0;
    int32_t surface_height_ = 0;
};

// Bytes per line of a 24-bit device-independent bitmap: GDI reads every line
// from a 4-byte boundary.
int32_t DibLineBytes(int32_t width);

} // namespace media
