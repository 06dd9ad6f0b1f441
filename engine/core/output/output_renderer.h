// The one seam between a port output and the render manager: the output
// draws pictures and plays sound only through this, so that a test can
// record what it is asked to draw.
#pragma once

#include "engine/media/video_render.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class OutputRenderer
{
  public:
    virtual ~OutputRenderer() = default;

    virtual std::int32_t Open(std::int32_t port, HWND window, std::int32_t width, std::int32_t height,
                              media::RenderDrawHook hook, std::int32_t mode, std::uint32_t colour_key) = 0;
    virtual std::int32_t Reopen(std::int32_t port, HWND window, std::int32_t width, std::int32_t height,
                                media::RenderDrawHook hook, std::int32_t mode, std::uint32_t colour_key) = 0;
    virtual std::int32_t Close() = 0;
    // Planes of a 4:2:0 picture; source null for the whole picture.
    virtual std::int32_t Render(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                                std::int32_t width, std::int32_t height, const RECT* source) = 0;

    // 0, or -1 when the wave device refuses the format.
    virtual std::int32_t OpenAudio(std::uint32_t channels, std::uint32_t samples_per_second,
                                   std::uint32_t bits_per_sample) = 0;
    // Below 0 when the sound was refused.
    virtual std::int32_t PlayAudio(const std::uint8_t* data, std::int32_t length, std::int32_t channels,
                                   std::uint32_t bits_per_sample, std::uint32_t samples_per_second) = 0;
    virtual bool SetWaveVolume(std::uint32_t volume) = 0;
};

using OutputRendererFactory = std::function<std::unique_ptr<OutputRenderer>()>;

// Renderers over media::TqRenderManager, the engine's own.
std::unique_ptr<OutputRenderer> make_render_manager_renderer();

} // namespace engine
