// Render mode 2 and the fallback of the DirectDraw renders: each picture is
// scaled to the window's client size and converted to 32-bit pixels in our
// own code (fitted_picture.h), then copied 1:1 into the window, a copy that
// GDI makes without scaling or converting anything. The plan and the pixels
// are kept from picture to picture while the sizes stay.
#pragma once

#include "engine/media/fitted_picture.h"
#include "engine/media/video_render.h"

#include <vector>

namespace media {

class GDIRender final : public VideoRender
{
  public:
    GDIRender() = default;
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
    int32_t Draw(HDC window_dc, const uint8_t* y, const uint8_t* u, const uint8_t* v, int32_t width,
                 int32_t height, const PixelRect& area);
    // False when there is no memory for them.
    bool KeepPixels(int32_t width, int32_t height, const PixelRect& area, int32_t client_width,
                    int32_t client_height);

    int32_t port_ = -1;
    HWND window_ = nullptr;
    RenderDrawHook hook_ = nullptr;
    DDrawDeviceList* devices_ = nullptr;
    FittedPicture fitted_;
    // The client area's pixels, lines top-down.
    std::vector<uint8_t> pixels_;
};

} // namespace media
