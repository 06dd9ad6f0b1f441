// OutputRenderer over the engine's render manager.
#include "engine/core/output/output_renderer.h"

#include "engine/media/render_manager.h"

namespace engine {
namespace {

// Forwards each call unchanged to its own TqRenderManager and returns that result. SetWaveVolume
// is the exception: it calls a static member, so it does not use this object's manager.
class RenderManagerRenderer final : public OutputRenderer
{
  public:
    std::int32_t Open(std::int32_t port, HWND window, std::int32_t width, std::int32_t height,
                      media::RenderDrawHook hook, std::int32_t mode, std::uint32_t colour_key) override
    {
        return manager_.Open(port, window, width, height, hook, mode, colour_key);
    }
    // Takes the same arguments as Open; what it keeps or rebuilds is the manager's concern.
    std::int32_t Reopen(std::int32_t port, HWND window, std::int32_t width, std::int32_t height,
                        media::RenderDrawHook hook, std::int32_t mode, std::uint32_t colour_key) override
    {
        return manager_.Reopen(port, window, width, height, hook, mode, colour_key);
    }
    std::int32_t Close() override { return manager_.Close(); }
    std::int32_t Render(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                        std::int32_t width, std::int32_t height, const RECT* source) override
    {
        return manager_.Render(y, u, v, width, height, source);
    }
    std::int32_t OpenAudio(std::uint32_t channels, std::uint32_t samples_per_second,
                           std::uint32_t bits_per_sample) override
    {
        return manager_.OpenAudio(channels, samples_per_second, bits_per_sample);
    }
    std::int32_t PlayAudio(const std::uint8_t* data, std::int32_t length, std::int32_t channels,
                           std::uint32_t bits_per_sample, std::uint32_t samples_per_second) override
    {
        return manager_.PlayAudio(data, length, channels, bits_per_sample, samples_per_second);
    }
    bool SetWaveVolume(std::uint32_t volume) override
    {
        return media::TqRenderManager::SetWaveVolume(volume);
    }

  private:
    // Built and destroyed with the renderer, so each renderer has a manager of its own.
    media::TqRenderManager manager_;
};

} // namespace

// Each call makes a new renderer with a fresh manager, owned by the caller.
std::unique_ptr<OutputRenderer> make_render_manager_renderer()
{
    return std::make_unique<RenderManagerRenderer>();
}

} // namespace engine
