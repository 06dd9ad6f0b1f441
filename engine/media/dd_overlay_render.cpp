/*
 * Shows YUV pictures through a DirectDraw hardware overlay. SetUp creates the DirectDraw object,
 * the primary surface and a flipping overlay with one back buffer. When the driver supports
 * destination keying, it also converts the colour key into the primary's pixel value. Each Render
 * packs the planes into the back buffer and flips it to the front. It calls UpdateOverlay again
 * only when the destination changed or the surfaces were restored, using the window's rectangle
 * clipped to the monitor. Then, with or without a picture, the draw hook paints on the window's
 * device context.
 */
#include "engine/media/dd_overlay_render.h"

#include "engine/base/auto_lock.h"
#include "engine/base/processor_guard.h"
#include "engine/media/ddraw_surfaces.h"
#include "engine/media/draw_hook_call.h"
#include "engine/media/render_geometry.h"
#include "engine/media/window_geometry.h"

namespace media {
namespace {

// Every overlay Render of the process runs under this lock, beside the render
// manager's: the hardware has one overlay scaler.
engine::CriticalSection g_overlay_lock;

constexpr int32_t kErrorSetUp = 9;
// Returned when UpdateOverlay refuses the clipped rectangles.
constexpr int32_t kErrorPositioning = 23;
constexpr int32_t kErrorNoSurfaceMemory = 24;

bool operator!=(const RECT& a, const RECT& b)
{
    return a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom;
}

} // namespace

DWORD ColourKeyToPixel(IDirectDrawSurface7* primary, COLORREF key)
{
    COLORREF remembered = CLR_INVALID;
    HDC dc = nullptr;
    // The key is drawn only when it is a valid colour and a device context is available; otherwise
    // the lock reads whatever pixel (0, 0) already holds.
    if (key != CLR_INVALID && SUCCEEDED(primary->GetDC(&dc))) {
        remembered = GetPixel(dc, 0, 0);
        SetPixel(dc, 0, 0, key);
        primary->ReleaseDC(dc);
    }
    DWORD pixel = 0xFFFFFFFF;
    DDSURFACEDESC2 locked{};
    locked.dwSize = sizeof(locked);
    if (SUCCEEDED(primary->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr))) {
        if (locked.lpSurface) {
            // The first 32 bits of the surface are read and cut to the pixel's bit count: a 16-bit
            // format keeps the low 16 bits (mask 0xFFFF), while a 32-bit format keeps them all.
            pixel = *static_cast<const DWORD*>(locked.lpSurface);
            const DWORD bits = locked.ddpfPixelFormat.dwRGBBitCount;
            if (bits < 32)
                pixel &= (DWORD{1} << bits) - 1;
        }
        primary->Unlock(nullptr);
    }
    // The old pixel is put back only when the key was drawn and GetPixel returned a colour.
    if (key != CLR_INVALID && remembered != CLR_INVALID && SUCCEEDED(primary->GetDC(&dc))) {
        SetPixel(dc, 0, 0, remembered);
        primary->ReleaseDC(dc);
    }
    return pixel;
}

DDOverlayRender::DDOverlayRender(COLORREF colour_key) : colour_key_(colour_key)
{
}

DDOverlayRender::~DDOverlayRender()
{
    Close();
}

int32_t DDOverlayRender::Init(int32_t port, HWND window, int32_t width, int32_t height, RenderDrawHook hook)
{
    port_ = port;
    window_ = window;
    width_ = width;
    height_ = height;
    hook_ = hook;
    bool ready = false;
    if (!engine::run_processor_guarded([this, &ready] { ready = SetUp(); }))
        ready = false;
    // Runs after SetUp so the rectangle is relative to the new monitor origin; it runs even when
    // SetUp failed.
    UpdatePosition();
    return ready ? 0 : kErrorSetUp;
}

bool DDOverlayRender::SetUp()
{
    ReleaseAll();
    GetMonitorOrigin(window_, monitor_origin_);
    ddraw_ = CreateDirectDrawForWindow(devices_, window_);
    bool ready = ddraw_ && (primary_ = CreatePrimarySurface(ddraw_, window_)) != nullptr &&
                 ReadDisplaySize(ddraw_, screen_width_, screen_height_);
    if (ready) {
        driver_caps_ = DDCAPS{};
        driver_caps_.dwSize = sizeof(driver_caps_);
        ready = SUCCEEDED(ddraw_->GetCaps(&driver_caps_, nullptr)) && CreateOverlaySurfaces();
    }
    if (!ready)
        ReleaseAll();
    return ready;
}

bool DDOverlayRender::CreateOverlaySurfaces()
{
    ReleaseInterface(overlay_);
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof(description);
    // One back buffer gives a two-surface flip chain: Render packs into the back buffer while the
    // front one shows.
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_BACKBUFFERCOUNT;
    description.ddsCaps.dwCaps = DDSCAPS_OVERLAY | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY;
    description.dwBackBufferCount = 1;
    description.dwWidth = static_cast<DWORD>(width_);
    description.dwHeight = static_cast<DWORD>(height_);
    packer_ = CreateYuvSurface(ddraw_, description, overlay_);
    if (!packer_)
        return false;
    DDSCAPS2 back_caps{};
    back_caps.dwCaps = DDSCAPS_BACKBUFFER;
    if (FAILED(overlay_->GetAttachedSurface(&back_caps, &back_buffer_)))
        return false;
    overlay_fx_ = DDOVERLAYFX{};
    overlay_fx_.dwSize = sizeof(overlay_fx_);
    overlay_flags_ = DDOVER_SHOW;
    // Without destination colour-key support the overlay is shown with DDOVER_SHOW alone; with it,
    // the key's pixel value is both ends of the range, so only that exact value lets the overlay
    // through.
    if (driver_caps_.dwCKeyCaps & DDCKEYCAPS_DESTOVERLAY) {
        const DWORD key = ColourKeyToPixel(primary_, colour_key_);
        overlay_flags_ |= DDOVER_KEYDESTOVERRIDE | DDOVER_DDFX;
        overlay_fx_.dckDestColorkey.dwColorSpaceLowValue = key;
        overlay_fx_.dckDestColorkey.dwColorSpaceHighValue = key;
    }
    return AttachWindowClipper(ddraw_, primary_, window_);
}

void DDOverlayRender::ReleaseAll()
{
    ReleaseInterface(back_buffer_);
    ReleaseInterface(overlay_);
    ReleaseInterface(primary_);
    if (ddraw_) {
        // The cooperative level is reset whenever a DirectDraw object exists, even when the
        // primary surface was never made.
        ddraw_->SetCooperativeLevel(window_, DDSCL_NORMAL);
        ReleaseInterface(ddraw_);
    }
    packer_ = nullptr;
    // A cleared flag makes the next Present call UpdateOverlay again.
    overlay_positioned_ = 0;
}

int32_t DDOverlayRender::Close()
{
    return engine::run_processor_guarded([this] { ReleaseAll(); }) ? 0 : -1;
}

void DDOverlayRender::UpdatePosition()
{
    const RECT rect = OffsetByOrigin(GetScreenClientRect(window_), monitor_origin_);
    // A moved or resized window clears the flag, so the next Present repositions the overlay.
    if (rect != dest_rect_) {
        dest_rect_ = rect;
        overlay_positioned_ = 0;
    }
}

int32_t DDOverlayRender::Render(const uint8_t* y, const uint8_t* u, const uint8_t* v, int32_t width,
                                int32_t height, const RECT*)
{
    engine::CAutoLock lock(g_overlay_lock);
    if (!window_)
        return 0;
    int32_t result = 0;
    // Without planes nothing is packed or flipped, yet the draw hook still runs and 0 is returned.
    if (y && u && v) {
        if (width != width_ || height != height_) {
            Close();
            width_ = width;
            height_ = height;
            // Init returns 0 or a positive error, and the error ends the call before packing.
            const int32_t init_result = Init(port_, window_, width_, height_, hook_);
            if (init_result > 0)
                return init_result;
        }
        if (!PackIntoBackBuffer(y, u, v, result))
            return result;
        if (!Present(result))
            return result;
    }
    CallDrawHook();
    return result;
}

bool DDOverlayRender::PackIntoBackBuffer(const uint8_t* y, const uint8_t* u, const uint8_t* v,
                                         int32_t& result)
{
    if (!back_buffer_) {
        result = kErrorNoSurfaceMemory;
        return false;
    }
    DDSURFACEDESC2 locked{};
    locked.dwSize = sizeof(locked);
    HRESULT lock_result = DDERR_GENERIC;
    engine::run_processor_guarded([this, &locked, &lock_result] {
        lock_result = back_buffer_->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr);
    });
    // A lost surface is restored; if the primary reports DDERR_WRONGMODE, everything is rebuilt
    // and this frame is dropped with any Init error as the result.
    if (lock_result == DDERR_SURFACELOST) {
        HRESULT primary_result = DD_OK;
        RestoreSurfaces(primary_result);
        if (primary_result == DDERR_WRONGMODE) {
            Close();
            result = Init(port_, window_, width_, height_, hook_);
            UnlockSurface(back_buffer_);
            result = result > 0 ? result : 0;
            return false;
        }
    }
    // A lock that still fails after restoring, or that gives no memory, yields error 24.
    if (FAILED(lock_result) || !locked.lpSurface) {
        UnlockSurface(back_buffer_);
        result = kErrorNoSurfaceMemory;
        return false;
    }
    bool packed = false;
    // A surface that does not fit the picture is unlocked unpacked, and Render then returns 0
    // without flipping.
    if (SurfaceMatchesPicture(locked, width_, height_)) {
        const YuvPacker pack = packer_;
        auto* dest = static_cast<uint8_t*>(locked.lpSurface);
        const int pitch = static_cast<int>(locked.lPitch);
        const int32_t width = width_, height = height_;
        engine::run_processor_guarded([&packed, pack, y, u, v, dest, pitch, width, height] {
            packed = pack(y, u, v, dest, pitch, width, height);
        });
    }
    UnlockSurface(back_buffer_);
    result = 0;
    return packed;
}

bool DDOverlayRender::Present(int32_t& result)
{
    HRESULT flipped = DDERR_GENERIC;
    engine::run_processor_guarded([this, &flipped] { flipped = overlay_->Flip(nullptr, DDFLIP_WAIT); });
    // The flip's HRESULT is the result unless a later step replaces it.
    result = flipped;
    source_rect_ = {0, 0, width_, height_};
    UpdatePosition();
    // A destination too small or wholly off the monitor ends the frame with 0 and no draw hook.
    if (IsUndrawableDestination(dest_rect_)) {
        result = 0;
        return false;
    }
    PixelRect dest{dest_rect_.left, dest_rect_.top, dest_rect_.right, dest_rect_.bottom};
    PixelRect source{source_rect_.left, source_rect_.top, source_rect_.right, source_rect_.bottom};
    // Nothing of the window on this monitor: no overlay to position.
    if (!ClipOverlayToMonitor(dest, source, screen_width_, screen_height_))
        return true;
    // UpdateOverlay runs once per destination; later frames only flip until the window moves or
    // the surfaces are restored.
    if (!overlay_positioned_) {
        RECT clipped_source{source.left, source.top, source.right, source.bottom};
        RECT clipped_dest{dest.left, dest.top, dest.right, dest.bottom};
        HRESULT positioned = DDERR_GENERIC;
        engine::run_processor_guarded([&] {
            positioned = overlay_->UpdateOverlay(&clipped_source, primary_, &clipped_dest, overlay_flags_,
                                                 &overlay_fx_);
        });
        if (positioned != DD_OK) {
            result = kErrorPositioning;
            return false;
        }
        overlay_positioned_ = 1;
    }
    // A lost flip is restored after positioning, and RestoreSurfaces clears the flag so the next
    // frame repositions the restored overlay.
    if (flipped == DDERR_SURFACELOST) {
        HRESULT primary_result = DD_OK;
        RestoreSurfaces(primary_result);
    }
    return true;
}

void DDOverlayRender::RestoreSurfaces(HRESULT& primary_result)
{
    engine::run_processor_guarded([this, &primary_result] {
        primary_result = primary_->Restore();
        overlay_->Restore();
        back_buffer_->Restore();
    });
    // Clearing the flag makes the next Present call UpdateOverlay for the restored surfaces.
    overlay_positioned_ = 0;
}

void DDOverlayRender::CallDrawHook()
{
    if (!hook_)
        return;
    // The hook paints on the window's own device context; without one nothing is drawn.
    HDC dc = GetDC(window_);
    if (!dc)
        return;
    CallDrawHookGuarded(hook_, port_, dc);
    ReleaseDC(window_, dc);
}

} // namespace media
