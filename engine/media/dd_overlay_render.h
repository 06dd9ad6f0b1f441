// Render mode 1: each picture is packed into the back buffer of a flipping
// hardware overlay, which is flipped and positioned over the window with a
// destination colour key, so that it shows where the window is painted in the
// key colour.
#pragma once

#include "engine/media/video_render.h"
#include "engine/media/yuv_packers.h"

#include <ddraw.h>

namespace media {

class DDOverlayRender final : public VideoRender
{
  public:
    explicit DDOverlayRender(COLORREF colour_key);
    ~DDOverlayRender() override;
    DDOverlayRender(const DDOverlayRender&) = delete;
    DDOverlayRender& operator=(const DDOverlayRender&) = delete;

    int32_t Init(int32_t port, HWND window, int32_t width, int32_t height, RenderDrawHook hook) override;
    int32_t Close() override;
    // The source rectangle is not used: the overlay always shows the whole
    // picture.
    int32_t Render(const uint8_t* y, const uint8_t* u, const uint8_t* v, int32_t width, int32_t height,
                   const RECT* source) override;
    void UpdatePosition() override;
    void SetScanLineWait(uint32_t) override {}
    void SetDeviceList(DDrawDeviceList* devices) override { devices_ = devices; }

  private:
    bool SetUp();
    bool CreateOverlaySurfaces();
    void ReleaseAll();
    // False with the result that ends this Render.
    bool PackIntoBackBuffer(const uint8_t* y, const uint8_t* u, const uint8_t* v, int32_t& result);
    // Flips the packed picture to the front and positions the overlay once
    // per destination. False when the call ends without the draw hook.
    bool Present(int32_t& result);
    void RestoreSurfaces(HRESULT& primary_result);
    void CallDrawHook();

    int32_t port_ = -1;
    COLORREF colour_key_;
    HWND window_ = nullptr;
    int32_t width_ = 352;
    int32_t height_ = 288;
    RenderDrawHook hook_ = nullptr;
    DDrawDeviceList* devices_ = nullptr;
    IDirectDraw7* ddraw_ = nullptr;
    IDirectDrawSurface7* primary_ = nullptr;
    IDirectDrawSurface7* overlay_ = nullptr;
    IDirectDrawSurface7* back_buffer_ = nullptr;
    DDCAPS driver_caps_{};
    DDOVERLAYFX overlay_fx_{};
    DWORD overlay_flags_ = 0;
    YuvPacker packer_ = nullptr;
    RECT dest_rect_{};
    RECT source_rect_{};
    int32_t screen_width_ = 0;
    int32_t screen_height_ = 0;
    POINT monitor_origin_{};
    uint8_t overlay_positioned_ = 0;
};

// The primary surface's pixel value of a colour: drawn at pixel (0, 0) through
// GDI and read back from the locked surface, the pixel then put back.
// 0xFFFFFFFF when the surface cannot be locked.
DWORD ColourKeyToPixel(IDirectDrawSurface7* primary, COLORREF key);

} // namespace media
