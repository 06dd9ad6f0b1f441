// Render mode 0: each picture is packed into an offscreen YUV surface in video
// memory and stretch-blitted to the window's area of the primary surface. The
// render follows its window from monitor to monitor.
#pragma once

#include "engine/base/auto_lock.h"
#include "engine/media/video_render.h"
#include "engine/media/yuv_packers.h"

#include <ddraw.h>

namespace media {

// Whether the driver can stretch-blit a FourCC surface in both directions; a
// seam so that the paths behind the check can be run where the platform's
// driver does not report the capability.
using BlitCapabilityCheck = bool (*)(const DDCAPS& driver_caps);
bool OffscreenBlitCapable(const DDCAPS& driver_caps);

class DDOffscreenRender final : public VideoRender
{
  public:
    explicit DDOffscreenRender(BlitCapabilityCheck capable = OffscreenBlitCapable);
    ~DDOffscreenRender() override;
    DDOffscreenRender(const DDOffscreenRender&) = delete;
    DDOffscreenRender& operator=(const DDOffscreenRender&) = delete;

    int32_t Init(int32_t port, HWND window, int32_t width, int32_t height, RenderDrawHook hook) override;
    int32_t Close() override;
    int32_t Render(const uint8_t* y, const uint8_t* u, const uint8_t* v, int32_t width, int32_t height,
                   const RECT* source) override;
    void UpdatePosition() override;
    void SetScanLineWait(uint32_t wait) override { scan_line_wait_ = wait; }
    void SetDeviceList(DDrawDeviceList* devices) override { devices_ = devices; }

  private:
    bool SetUp();
    bool CreateSurfaces();
    void ReleaseAll();
    int32_t ReInit();
    // True to go on drawing; false with the result that ends this Render.
    bool FollowMonitor(int32_t& result);
    bool Pack(const uint8_t* y, const uint8_t* u, const uint8_t* v, int32_t& result);
    int32_t BlitThroughHook(const RECT& source);
    int32_t BlitDirect(const RECT& source);
    void WaitForVerticalBlankIfDue();
    void RestoreSurfaces();

    BlitCapabilityCheck capable_;
    int32_t port_ = -1;
    HWND window_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    RenderDrawHook hook_ = nullptr;
    uint32_t scan_line_wait_ = 0;
    DDrawDeviceList* devices_ = nullptr;
    // Guards the RGB surface against UpdatePosition, Render and Close.
    engine::CriticalSection rgb_lock_;
    IDirectDraw7* ddraw_ = nullptr;
    // The cooperative level was set on the window (and is reset at release).
    bool window_level_set_ = false;
    IDirectDrawSurface7* primary_ = nullptr;
    IDirectDrawSurface7* video_ = nullptr;
    IDirectDrawSurface7* rgb_ = nullptr;
    YuvPacker packer_ = nullptr;
    // The window's client area relative to its monitor's origin.
    RECT dest_rect_{};
    int32_t screen_width_ = 0;
    int32_t screen_height_ = 0;
    POINT monitor_origin_{};
};

} // namespace media
