#include "engine/media/render_manager.h"

#include "engine/base/lock_waits.h"
#include "engine/media/dd_offscreen_render.h"
#include "engine/media/dd_overlay_render.h"
#include "engine/media/ddraw_device_list.h"
#include "engine/media/gdi_render.h"
#include "engine/media/pcm_render.h"

#include <new>

namespace media {
namespace {

// All pictures of the engine are drawn one at a time: every video operation
// of every manager runs under this lock, the render's own work included. A
// render is opened and closed under a port's lock, while a draw callback
// may run under this one: every wait for it is noted (lock_waits.h), a
// timer worker's draw included, so that a stop waiting for that worker is
// seen to wait for the thread in the draw callback.
engine::CriticalSection g_render_manager_lock;

constexpr int32_t kErrorNoRender = 6;
constexpr int32_t kErrorNotOpen = 9;

// One enumeration for the process: under Wine each starts a Direct3D
// device, about 0.4 s of every port's opening on the caller's thread.
DDrawDeviceList* ProcessDeviceList()
{
    static DDrawDeviceList devices;
    return &devices;
}

VideoRender* CreateRender(int32_t mode, uint32_t colour_key)
{
    switch (mode) {
    case kRenderModeOffscreen:
        return new (std::nothrow) DDOffscreenRender();
    case kRenderModeOverlay:
        return new (std::nothrow) DDOverlayRender(colour_key);
    default:
        return new (std::nothrow) GDIRender();
    }
}

} // namespace

TqRenderManager::TqRenderManager() : devices_(ProcessDeviceList())
{
}

TqRenderManager::~TqRenderManager()
{
    Close();
}

int32_t TqRenderManager::Open(int32_t port, HWND window, int32_t width, int32_t height, RenderDrawHook hook,
                              int32_t mode, uint32_t colour_key)
{
    engine::AwaitingLock lock(g_render_manager_lock);
    return OpenNewRender(port, window, width, height, hook, mode, colour_key);
}

int32_t TqRenderManager::Reopen(int32_t port, HWND window, int32_t width, int32_t height, RenderDrawHook hook,
                                int32_t mode, uint32_t colour_key)
{
    engine::AwaitingLock lock(g_render_manager_lock);
    if (video_render_) {
        if (video_render_->Init(port, window, width, height, hook) <= 0)
            return 0;
        video_render_->Close();
        DestroyVideoRender();
    }
    return OpenNewRender(port, window, width, height, hook, mode, colour_key);
}

int32_t TqRenderManager::OpenNewRender(int32_t port, HWND window, int32_t width, int32_t height,
                                       RenderDrawHook hook, int32_t mode, uint32_t colour_key)
{
    VideoRender* render = CreateRender(mode, colour_key);
    if (!render) {
        delete render;
        return kErrorNoRender;
    }
    render->SetDeviceList(devices_);
    const int32_t result = render->Init(port, window, width, height, hook);
    if (result > 0) {
        delete render;
        return result;
    }
    DestroyVideoRender();
    video_render_ = render;
    return 0;
}

void TqRenderManager::DestroyVideoRender()
{
    delete video_render_;
    video_render_ = nullptr;
}

int32_t TqRenderManager::Close()
{
    engine::AwaitingLock lock(g_render_manager_lock);
    DestroyVideoRender();
    if (pcm_render_) {
        pcm_render_->Stop();
        pcm_render_->Close();
        delete pcm_render_;
        pcm_render_ = nullptr;
    }
    return 0;
}

int32_t TqRenderManager::Render(const uint8_t* y, const uint8_t* u, const uint8_t* v, int32_t width,
                                int32_t height, const RECT* source)
{
    engine::AwaitingLock lock(g_render_manager_lock);
    if (!video_render_)
        return kErrorNotOpen;
    const int32_t result = video_render_->Render(y, u, v, width, height, source);
    return result > 0 ? result : 0;
}

int32_t TqRenderManager::OpenAudio(uint32_t channels, uint32_t samples_per_second, uint32_t bits_per_sample)
{
    engine::AwaitingLock lock(g_render_manager_lock);
    if (pcm_render_)
        return 0;
    CPcmRender* output = new (std::nothrow) CPcmRender();
    if (!output || output->Open(channels, samples_per_second, bits_per_sample, 0) != 0) {
        delete output;
        return -1;
    }
    pcm_render_ = output;
    return 0;
}

int32_t TqRenderManager::PlayAudio(const uint8_t* data, int32_t length, int32_t channels,
                                   uint32_t bits_per_sample, uint32_t samples_per_second)
{
    if (!pcm_render_)
        return -1;
    const uint32_t used_channels = channels <= 0 ? 1u : static_cast<uint32_t>(channels);
    const bool same_format = used_channels == pcm_render_->channels() &&
                             bits_per_sample == pcm_render_->bits_per_sample() &&
                             samples_per_second == pcm_render_->samples_per_second();
    if (!same_format) {
        pcm_render_->Close();
        if (pcm_render_->Open(used_channels, samples_per_second, bits_per_sample, 0) != 0)
            return -1;
    }
    return pcm_render_->Write(data, length);
}

} // namespace media
