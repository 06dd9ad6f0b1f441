// DirectDraw set-up steps that the offscreen and the overlay render share.
#pragma once

#include "engine/media/yuv_packers.h"

#include <ddraw.h>

#include <cstdint>

namespace media {

class DDrawDeviceList;

struct YuvSurfaceFormat
{
    DWORD fourcc;
    YuvPacker packer;
};

// Tried in this order; the first format the device creates is kept.
extern const YuvSurfaceFormat kYuvSurfaceFormats[3];

template <typename Interface> void ReleaseInterface(Interface*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// The DirectDraw 7 object on the device of the window's monitor, or on the
// default display device when the list names none; null on failure.
IDirectDraw7* CreateDirectDrawForWindow(const DDrawDeviceList* devices, HWND window);

// Normal cooperative level for the window, then the primary surface; null on
// failure.
IDirectDrawSurface7* CreatePrimarySurface(IDirectDraw7* ddraw, HWND window);

bool ReadDisplaySize(IDirectDraw7* ddraw, int32_t& width, int32_t& height);

// Creates a surface from the description with each YUV format in turn; the
// packer of the format taken, or null when the device took none.
YuvPacker CreateYuvSurface(IDirectDraw7* ddraw, DDSURFACEDESC2 description, IDirectDrawSurface7*& surface);

// An offscreen 32-bit RGB surface in video memory for a draw hook to draw on.
IDirectDrawSurface7* CreateRgbSurface(IDirectDraw7* ddraw, int32_t width, int32_t height);

// A clipper bound to the window, set on the primary surface, so that blits
// and overlays never paint over other windows.
bool AttachWindowClipper(IDirectDraw7* ddraw, IDirectDrawSurface7* primary, HWND window);

// Unlocks under the processor-exception guard; a null surface is left alone.
void UnlockSurface(IDirectDrawSurface7* surface);

// The packers write the surface's size from a picture of the stated size: a
// locked surface of another size (or without memory) is not packed, so that
// neither the picture nor the surface is read or written past its end.
bool SurfaceMatchesPicture(const DDSURFACEDESC2& locked, int32_t width, int32_t height);

} // namespace media
