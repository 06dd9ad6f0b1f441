// The interface through which the render manager drives whichever video render
// its mode chose; the play graph never learns which one it feeds.
#pragma once

#include <windows.h>

#include <cstdint>

namespace media {

class DDrawDeviceList;

// Called with the device context on which a picture has just been drawn, so
// that the user can draw over it.
using RenderDrawHook = void (*)(int32_t port, HDC dc);

enum RenderMode : int32_t {
    kRenderModeOffscreen = 0,
    kRenderModeOverlay = 1,
    // Any other value selects the GDI render.
    kRenderModeGdi = 2,
};

// Results greater than 0 are the render's error codes.
class VideoRender
{
  public:
    virtual int32_t Init(int32_t port, HWND window, int32_t width, int32_t height, RenderDrawHook hook) = 0;
    virtual int32_t Close() = 0;
    // Planes of a 4:2:0 picture (Y stride = width, U and V stride = width / 2);
    // source is the part of the picture to show, null for all of it.
    virtual int32_t Render(const uint8_t* y, const uint8_t* u, const uint8_t* v, int32_t width,
                           int32_t height, const RECT* source) = 0;
    virtual void UpdatePosition() = 0;
    virtual void SetScanLineWait(uint32_t wait) = 0;
    // The render keeps the pointer; the manager owns the list.
    virtual void SetDeviceList(DDrawDeviceList* devices) = 0;
    virtual ~VideoRender() = default;
};

} // namespace media
