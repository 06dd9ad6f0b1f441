/*
 * Builds the DirectDraw pieces the renders share: the DirectDraw 7 object on the window's monitor,
 * the primary surface at normal cooperative level, the display size, a YUV surface tried format by
 * format or a 32-bit RGB surface, and a clipper bound to the window. Each step returns null or
 * false on failure and leaves releasing what it made to the caller, except the clipper, whose
 * local reference is dropped here.
 */
#include "engine/media/ddraw_surfaces.h"

#include "engine/base/processor_guard.h"
#include "engine/media/ddraw_device_list.h"

namespace media {

const YuvSurfaceFormat kYuvSurfaceFormats[3] = {
    {MAKEFOURCC('U', 'Y', 'V', 'Y'), PackUYVY},
    {MAKEFOURCC('Y', 'U', 'Y', '2'), PackYUY2},
    {MAKEFOURCC('Y', 'V', '1', '2'), PackYV12},
};

IDirectDraw7* CreateDirectDrawForWindow(const DDrawDeviceList* devices, HWND window)
{
    GUID device{};
    // The GUID is passed only when the list names the monitor; a null GUID pointer makes
    // DirectDrawCreateEx use the default display driver.
    const bool found = devices && devices->FindDeviceForWindow(window, device);
    void* ddraw = nullptr;
    if (FAILED(DirectDrawCreateEx(found ? &device : nullptr, &ddraw, IID_IDirectDraw7, nullptr)))
        return nullptr;
    return static_cast<IDirectDraw7*>(ddraw);
}

IDirectDrawSurface7* CreatePrimarySurface(IDirectDraw7* ddraw, HWND window)
{
    if (FAILED(ddraw->SetCooperativeLevel(window, DDSCL_NORMAL)))
        return nullptr;
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DDSD_CAPS;
    description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface7* primary = nullptr;
    if (FAILED(ddraw->CreateSurface(&description, &primary, nullptr)))
        return nullptr;
    return primary;
}

bool ReadDisplaySize(IDirectDraw7* ddraw, int32_t& width, int32_t& height)
{
    DDSURFACEDESC2 mode{};
    mode.dwSize = sizeof(mode);
    if (FAILED(ddraw->GetDisplayMode(&mode)))
        return false;
    width = static_cast<int32_t>(mode.dwWidth);
    height = static_cast<int32_t>(mode.dwHeight);
    return true;
}

YuvPacker CreateYuvSurface(IDirectDraw7* ddraw, DDSURFACEDESC2 description, IDirectDrawSurface7*& surface)
{
    // description is a copy, so the caller's flags and pixel format are untouched; only the pixel
    // format changes between tries.
    description.dwFlags |= DDSD_PIXELFORMAT;
    for (const YuvSurfaceFormat& format : kYuvSurfaceFormats) {
        description.ddpfPixelFormat = DDPIXELFORMAT{};
        description.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
        description.ddpfPixelFormat.dwFlags = DDPF_FOURCC;
        description.ddpfPixelFormat.dwFourCC = format.fourcc;
        if (SUCCEEDED(ddraw->CreateSurface(&description, &surface, nullptr)))
            return format.packer;
        // Cleared after each refusal, so that when no format is taken the caller gets a null
        // surface alongside the null packer.
        surface = nullptr;
    }
    return nullptr;
}

IDirectDrawSurface7* CreateRgbSurface(IDirectDraw7* ddraw, int32_t width, int32_t height)
{
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    description.dwWidth = static_cast<DWORD>(width);
    description.dwHeight = static_cast<DWORD>(height);
    description.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    description.ddpfPixelFormat.dwFlags = DDPF_RGB;
    // With these masks each little-endian pixel lies in memory as blue, green, red, then an unused
    // byte.
    description.ddpfPixelFormat.dwRGBBitCount = 32;
    description.ddpfPixelFormat.dwRBitMask = 0xFF0000;
    description.ddpfPixelFormat.dwGBitMask = 0xFF00;
    description.ddpfPixelFormat.dwBBitMask = 0xFF;
    IDirectDrawSurface7* surface = nullptr;
    if (FAILED(ddraw->CreateSurface(&description, &surface, nullptr)))
        return nullptr;
    return surface;
}

bool AttachWindowClipper(IDirectDraw7* ddraw, IDirectDrawSurface7* primary, HWND window)
{
    IDirectDrawClipper* clipper = nullptr;
    if (FAILED(ddraw->CreateClipper(0, &clipper, nullptr)))
        return false;
    const bool attached = SUCCEEDED(clipper->SetHWnd(0, window)) && SUCCEEDED(primary->SetClipper(clipper));
    // Released whether attaching worked or not; once SetClipper succeeds the primary surface holds
    // its own reference to the clipper.
    clipper->Release();
    return attached;
}

void UnlockSurface(IDirectDrawSurface7* surface)
{
    if (surface)
        engine::run_processor_guarded([surface] { surface->Unlock(nullptr); });
}

bool SurfaceMatchesPicture(const DDSURFACEDESC2& locked, int32_t width, int32_t height)
{
    // Both sides are widened to 64 bits, so a negative width or height never matches; compared
    // directly, the int would be converted to the unsigned DWORD type.
    return locked.lpSurface && static_cast<int64_t>(locked.dwWidth) == width &&
           static_cast<int64_t>(locked.dwHeight) == height;
}

} // namespace media
