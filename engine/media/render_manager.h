// The one object through which a port's output shows pictures and plays sound
// in one window (the port's main window or one of its display regions).
#pragma once

#include "engine/media/video_render.h"

#include <cstdint>

namespace media {

class CPcmRender;
class DDrawDeviceList;

class TqRenderManager
{
  public:
    TqRenderManager();
    virtual ~TqRenderManager();
    TqRenderManager(const TqRenderManager&) = delete;
    TqRenderManager& operator=(const TqRenderManager&) = delete;

    // 0 when a new render of the mode is ready; 6 when no render could be
    // made; otherwise the render's Init error, the earlier
    // render staying in place. The manager does no fallback of its own.
    int32_t Open(int32_t port, HWND window, int32_t width, int32_t height, RenderDrawHook hook, int32_t mode,
                 uint32_t colour_key);
    // Re-inits the current render in place when it can (whatever the mode),
    // else as Open.
    int32_t Reopen(int32_t port, HWND window, int32_t width, int32_t height, RenderDrawHook hook,
                   int32_t mode, uint32_t colour_key);
    int32_t Close();
    // 0 when shown or nothing to report, 9 without a render, else the
    // render's error code.
    int32_t Render(const uint8_t* y, const uint8_t* u, const uint8_t* v, int32_t width, int32_t height,
                   const RECT* source);

    // 0, or -1 when the wave device refuses the format.
    int32_t OpenAudio(uint32_t channels, uint32_t samples_per_second, uint32_t bits_per_sample);
    // Runs on the scheduler's audio thread without the manager lock; reopens
    // the output when the format changed.
    int32_t PlayAudio(const uint8_t* data, int32_t length, int32_t channels, uint32_t bits_per_sample,
                      uint32_t samples_per_second);

    // Sets the wave-out volume keeping the balance, through a probe device of
    // its own; true when the device took it.
    static bool SetWaveVolume(uint32_t volume);

  private:
    int32_t OpenNewRender(int32_t port, HWND window, int32_t width, int32_t height, RenderDrawHook hook,
                          int32_t mode, uint32_t colour_key);
    void DestroyVideoRender();

    VideoRender* video_render_ = nullptr;
    CPcmRender* pcm_render_ = nullptr;
    // The process's one list of display devices.
    DDrawDeviceList* devices_ = nullptr;
};

} // namespace media
