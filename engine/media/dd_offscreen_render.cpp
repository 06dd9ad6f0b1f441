/*
 * Draws YUV pictures through DirectDraw. Init records the window and picture size and runs SetUp,
 * which creates the DirectDraw object for the window's monitor, the primary surface and an
 * offscreen YUV surface, plus an RGB surface when a draw hook is given. Render rebuilds all of
 * this when the picture size changes or a surface is missing, and follows the window across
 * monitors. It then packs the planes into the YUV surface and stretch-blits it to the window's
 * rectangle, either directly or through the RGB surface so the hook can draw on it. DirectDraw
 * calls run inside run_processor_guarded, and rgb_lock_ serialises the RGB surface between
 * UpdatePosition, Render, Init and Close.
 */
#include "engine/media/dd_offscreen_render.h"

#include "engine/base/processor_guard.h"
#include "engine/media/ddraw_driver_caps.h"
#include "engine/media/ddraw_surfaces.h"
#include "engine/media/draw_hook_call.h"
#include "engine/media/render_geometry.h"
#include "engine/media/window_geometry.h"

namespace media {
namespace {

// Shared by every offscreen render: set when a window's centre lies on another
// monitor than the one nearest to it; the first render that sees the two agree
// again re-inits on the new device and clears it for all.
volatile uint8_t g_monitor_changed = 0;

// Init returns this when SetUp fails or its guard catches an exception; Render and FollowMonitor
// treat any positive Init result as a failure that ends the call.
constexpr int32_t kErrorSetUp = 9;
// Pack's result when the YUV surface cannot be locked; kErrorNoSurfaceMemory is used when the lock
// succeeds but gives no memory.
constexpr int32_t kErrorLock = 1;
constexpr int32_t kErrorNoSurfaceMemory = 24;
// Pictures at least this tall wait for the scan line before the blit, as does any picture once
// SetScanLineWait was given a nonzero value.
constexpr int32_t kTallPictureLines = 720;
constexpr int32_t kScanLinesBeforeBlank = 192;
// A device whose scan line never reports the blank must not hold the
// render-manager lock for ever.
constexpr DWORD kVerticalBlankWaitLimitMs = 50;

POINT Centre(const RECT& r)
{
    return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
}

bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT ToRect(const PixelRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

bool OffscreenBlitCapable(const DDCAPS& driver_caps)
{
    // The plain and FourCC blit bits and all four shrink and stretch bits must all be set; missing
    // any one refuses the driver.
    constexpr DWORD kBlits = DDCAPS_BLT | DDCAPS_BLTFOURCC;
    constexpr DWORD kScaling =
        DDFXCAPS_BLTSHRINKX | DDFXCAPS_BLTSHRINKY | DDFXCAPS_BLTSTRETCHX | DDFXCAPS_BLTSTRETCHY;
    return (driver_caps.dwCaps & kBlits) == kBlits && (driver_caps.dwFXCaps & kScaling) == kScaling;
}

DDOffscreenRender::DDOffscreenRender(BlitCapabilityCheck capable) : capable_(capable)
{
}

DDOffscreenRender::~DDOffscreenRender()
{
    Close();
}

int32_t DDOffscreenRender::Init(int32_t port, HWND window, int32_t width, int32_t height, RenderDrawHook hook)
{
    port_ = port;
    window_ = window;
    width_ = width;
    height_ = height;
    hook_ = hook;
    // Runs before SetUp so CreateSurfaces can size the RGB surface from dest_rect_; with no
    // primary surface yet it only stores the rectangle.
    UpdatePosition();
    engine::CAutoLock lock(rgb_lock_);
    bool ready = false;
    // A processor exception inside SetUp yields the same error as a plain failure.
    if (!engine::run_processor_guarded([this, &ready] { ready = SetUp(); }))
        return kErrorSetUp;
    return ready ? 0 : kErrorSetUp;
}

bool DDOffscreenRender::SetUp()
{
    ReleaseAll();
    GetMonitorOrigin(window_, monitor_origin_);
    const GUID device = DeviceOfWindow(devices_, window_);
    DDCAPS driver_caps{};
    driver_caps.dwSize = sizeof(driver_caps);
    // A device already noted as lacking the blit capabilities is refused before any DirectDraw
    // object is made, so its window's cooperative level is never changed.
    if (KnownDriverCaps(device, &driver_caps) && !capable_(driver_caps))
        return false;
    ddraw_ = CreateDirectDrawForWindow(devices_, window_);
    // The capabilities are read before the window is touched: Wine's
    // cooperative level makes the window a Direct3D target for good, which
    // hides the GDI render that the port output falls back to.
    bool ready = ddraw_ && SUCCEEDED(ddraw_->GetCaps(&driver_caps, nullptr));
    if (ready)
        NoteDriverCaps(device, driver_caps);
    ready = ready && capable_(driver_caps);
    if (ready) {
        // Set before the primary surface is attempted, so any failure from here on makes
        // ReleaseAll put the window back to DDSCL_NORMAL.
        window_level_set_ = true;
        ready = (primary_ = CreatePrimarySurface(ddraw_, window_)) != nullptr &&
                ReadDisplaySize(ddraw_, screen_width_, screen_height_) && CreateSurfaces();
    }
    if (!ready)
        ReleaseAll();
    return ready;
}

bool DDOffscreenRender::CreateSurfaces()
{
    ReleaseInterface(video_);
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    description.dwWidth = static_cast<DWORD>(width_);
    description.dwHeight = static_cast<DWORD>(height_);
    packer_ = CreateYuvSurface(ddraw_, description, video_);
    // A null packer means no YUV surface could be made, and SetUp fails.
    if (!packer_)
        return false;
    if (hook_) {
        // The RGB surface takes the size of the window's client area, so the final blit to the
        // primary is one to one; a zero-width destination makes it the picture size instead.
        const int32_t rgb_width = dest_rect_.right - dest_rect_.left;
        const int32_t rgb_height = dest_rect_.bottom - dest_rect_.top;
        rgb_ = rgb_width == 0 ? CreateRgbSurface(ddraw_, width_, height_)
                              : CreateRgbSurface(ddraw_, rgb_width, rgb_height);
        if (!rgb_)
            return false;
    }
    return AttachWindowClipper(ddraw_, primary_, window_);
}

void DDOffscreenRender::ReleaseAll()
{
    ReleaseInterface(rgb_);
    ReleaseInterface(video_);
    ReleaseInterface(primary_);
    if (ddraw_) {
        if (window_level_set_)
            ddraw_->SetCooperativeLevel(window_, DDSCL_NORMAL);
        ReleaseInterface(ddraw_);
    }
    window_level_set_ = false;
    packer_ = nullptr;
}

int32_t DDOffscreenRender::Close()
{
    engine::CAutoLock lock(rgb_lock_);
    return engine::run_processor_guarded([this] { ReleaseAll(); }) ? 0 : -1;
}

int32_t DDOffscreenRender::ReInit()
{
    Close();
    return Init(port_, window_, width_, height_, hook_);
}

void DDOffscreenRender::UpdatePosition()
{
    const RECT rect = OffsetByOrigin(GetScreenClientRect(window_), monitor_origin_);
    // An unchanged rectangle keeps the current RGB surface.
    if (rect == dest_rect_)
        return;
    dest_rect_ = rect;
    // A rectangle lying wholly above and left of the monitor origin is stored but keeps the
    // current RGB surface.
    if (rect.left < 0 && rect.top < 0 && rect.right < 0 && rect.bottom < 0)
        return;
    if (!primary_ || !hook_)
        return;
    engine::CAutoLock lock(rgb_lock_);
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    engine::run_processor_guarded([this, width, height] {
        ReleaseInterface(rgb_);
        // A zero or negative size leaves rgb_ null, so BlitThroughHook returns DDERR_NOTFOUND
        // until the window has an area again.
        if (width > 0 && height > 0)
            rgb_ = CreateRgbSurface(ddraw_, width, height);
    });
}

int32_t DDOffscreenRender::Render(const uint8_t* y, const uint8_t* u, const uint8_t* v, int32_t width,
                                  int32_t height, const RECT* source)
{
    if (!y || !u || !v || width <= 0 || height <= 0 || !window_)
        return 0;
    // A new picture size or a missing surface, as after Close or after BlitDirect caught an
    // exception, rebuilds everything at the new size.
    if (width != width_ || height != height_ || !video_ || !primary_) {
        Close();
        width_ = width;
        height_ = height;
        const int32_t result = Init(port_, window_, width_, height_, hook_);
        if (result > 0)
            return result;
    }
    UpdatePosition();
    int32_t result = 0;
    // A false result ends this frame, either after a re-init or when the window's centre is off
    // the display.
    if (!FollowMonitor(result))
        return result;
    if (IsUndrawableDestination(dest_rect_)) {
        OutputDebugStringA("m_destRect.right-m_destRect.left <= 1 || m_destRect.bottom-m_destRect.top <= 1 "
                           "||(m_destRect.left <= 0 && m_destRect.right <= 0 && m_destRect.top <= 0 && "
                           "m_destRect.bottom <= 0");
        return 0;
    }
    PixelRect area{};
    const PixelRect* requested = nullptr;
    PixelRect given{};
    if (source) {
        given = {source->left, source->top, source->right, source->bottom};
        requested = &given;
    }
    // A source rectangle the picture cannot provide drops the frame with result 0.
    if (!PictureSourceArea(requested, width_, height_, area))
        return 0;
    // Pack also returns false with result 0 when the surface does not fit the picture, so that
    // frame is skipped without an error.
    if (!Pack(y, u, v, result))
        return result;
    result = hook_ ? BlitThroughHook(ToRect(area)) : BlitDirect(ToRect(area));
    // A lost surface is restored for the next frame; this frame still returns the blit's HRESULT.
    if (result == DDERR_SURFACELOST)
        RestoreSurfaces();
    return result;
}

bool DDOffscreenRender::FollowMonitor(int32_t& result)
{
    const POINT window_centre = Centre(GetScreenClientRect(window_));
    // The client area's centre may lie on another monitor than the one MonitorFromWindow picks for
    // the window; the shared flag records that until both agree.
    const HMONITOR centre_monitor = MonitorFromPoint(window_centre, MONITOR_DEFAULTTONULL);
    const HMONITOR nearest_monitor = MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST);
    if (centre_monitor && centre_monitor != nearest_monitor)
        g_monitor_changed = 1;
    // When the two agree again after a change, this render re-inits on the now common monitor,
    // clears the flag for every render and skips the frame, returning the Init error or 0.
    if (centre_monitor && centre_monitor == nearest_monitor && g_monitor_changed) {
        result = ReInit();
        g_monitor_changed = 0;
        result = result > 0 ? result : 0;
        return false;
    }
    const POINT centre = Centre(dest_rect_);
    // dest_rect_ is relative to the monitor origin read at SetUp, so a centre outside zero to the
    // screen size means the window has left that monitor; on a 1920x1080 display a centre at x
    // 2000 fails.
    const bool centre_on_display =
        centre.x >= 0 && centre.x <= screen_width_ && centre.y >= 0 && centre.y <= screen_height_;
    if (centre_on_display)
        return true;
    // With the centre on some monitor the render re-inits there; either way the frame is dropped,
    // with the Init error when Init failed.
    if (centre_monitor) {
        const int32_t init_result = ReInit();
        if (init_result > 0) {
            result = init_result;
            return false;
        }
    }
    OutputDebugStringA(
        "ptCenterRelative.x < 0 || ptCenterRelative.x > m_screenWidth || ptCenterRelative.y  < 0 || "
        "ptCenterRelative.y > m_screenHeight) ;\n");
    result = 0;
    return false;
}

bool DDOffscreenRender::Pack(const uint8_t* y, const uint8_t* u, const uint8_t* v, int32_t& result)
{
    DDSURFACEDESC2 locked{};
    locked.dwSize = sizeof(locked);
    HRESULT lock_result = DDERR_GENERIC;
    bool packed = false;
    const YuvPacker pack = packer_;
    const int32_t width = width_, height = height_;
    IDirectDrawSurface7* surface = video_;
    // The lambda works on local copies of the packer, size and surface; packing runs only when the
    // lock succeeded and the locked surface fits the picture.
    const bool completed = engine::run_processor_guarded([&] {
        lock_result = surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr);
        if (SUCCEEDED(lock_result) && SurfaceMatchesPicture(locked, width, height))
            packed = pack(y, u, v, static_cast<uint8_t*>(locked.lpSurface), static_cast<int>(locked.lPitch),
                          width, height);
    });
    UnlockSurface(surface);
    // Codes are set only when the guard completed: a failed Lock gives 1 and a lock without memory
    // gives 24. An exception gives 0, and with packed false the frame is dropped without an error.
    if (completed && FAILED(lock_result))
        result = kErrorLock;
    else if (completed && !locked.lpSurface)
        result = kErrorNoSurfaceMemory;
    else
        result = 0;
    return packed;
}

int32_t DDOffscreenRender::BlitThroughHook(const RECT& source)
{
    engine::CAutoLock lock(rgb_lock_);
    RECT picture_area = source;
    RECT dest = dest_rect_;
    // Without an RGB surface the final blit has nothing to show.
    HRESULT result = DDERR_NOTFOUND;
    engine::run_processor_guarded([&] {
        HDC dc = nullptr;
        if (rgb_) {
            // The chosen picture area is scaled into the whole RGB surface, and the hook then
            // draws over it through a GDI device context before it goes to the primary.
            rgb_->Blt(nullptr, video_, &picture_area, 0, nullptr);
            if (SUCCEEDED(rgb_->GetDC(&dc))) {
                CallDrawHookGuarded(hook_, port_, dc);
                rgb_->ReleaseDC(dc);
            }
        }
        // The wait runs even without an RGB surface; only the final asynchronous blit needs one.
        WaitForVerticalBlankIfDue();
        if (rgb_)
            result = primary_->Blt(&dest, rgb_, nullptr, DDBLT_ASYNC, nullptr);
    });
    return result;
}

int32_t DDOffscreenRender::BlitDirect(const RECT& source)
{
    RECT dest = dest_rect_;
    RECT picture_area = source;
    HRESULT result = DD_OK;
    if (!engine::run_processor_guarded([this, &dest, &picture_area, &result] {
            WaitForVerticalBlankIfDue();
            result = primary_->Blt(&dest, video_, &picture_area, DDBLT_WAIT, nullptr);
        })) {
        // An exception during the blit closes the render; the next Render sees the null surfaces
        // and rebuilds them.
        Close();
        return 0;
    }
    return result;
}

void DDOffscreenRender::WaitForVerticalBlankIfDue()
{
    if (!scan_line_wait_ && height_ < kTallPictureLines)
        return;
    const DWORD target = static_cast<DWORD>(screen_height_ - kScanLinesBeforeBlank);
    DWORD line = 0;
    if (FAILED(ddraw_->GetScanLine(&line)))
        return;
    const DWORD started = GetTickCount();
    // Each pass sleeps a millisecond while the scan line is above the target and polls without
    // sleeping once it is past; the loop ends when GetScanLine fails or after 50 ms.
    do {
        if (line < target)
            Sleep(1);
    } while (SUCCEEDED(ddraw_->GetScanLine(&line)) && GetTickCount() - started < kVerticalBlankWaitLimitMs);
}

void DDOffscreenRender::RestoreSurfaces()
{
    engine::CAutoLock lock(rgb_lock_);
    engine::run_processor_guarded([this] {
        primary_->Restore();
        video_->Restore();
        // The RGB surface exists only with a hook, so it is restored only then.
        if (hook_ && rgb_)
            rgb_->Restore();
    });
}

} // namespace media
