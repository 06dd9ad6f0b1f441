// A renderer that records what a port output asks of it, and answers what
// the test tells it to.
#pragma once

#include "engine/core/output/output_renderer.h"

#include <deque>
#include <optional>
#include <vector>

namespace engine::testing {

// The planes are copied when Render is called, so later writes to the caller's buffer cannot
// change what was recorded. source stays empty when no rectangle is passed.
struct RenderCall
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::optional<RECT> source;
    std::vector<std::uint8_t> planes; // Y, U, V as drawn, 4:2:0 at width x height
};

// Used for both opens and reopens. with_hook records only whether a hook pointer was passed.
struct OpenCall
{
    std::int32_t port = 0;
    HWND window = nullptr;
    std::int32_t mode = 0;
    bool with_hook = false;
};

struct RecordingRenderer final : OutputRenderer
{
    std::vector<OpenCall> opens;
    std::vector<OpenCall> reopens;
    std::vector<RenderCall> renders;
    std::vector<std::vector<std::uint8_t>> sounds;
    std::vector<std::uint32_t> volumes;
    int closes = 0;
    int audio_opens = 0;
    std::deque<std::int32_t> open_results;  // answers of the next opens; 0 when empty
    std::deque<std::int32_t> audio_results; // answers of the next PlayAudio calls; 0 when empty

    std::int32_t Open(std::int32_t port, HWND window, std::int32_t, std::int32_t, media::RenderDrawHook hook,
                      std::int32_t mode, std::uint32_t) override
    {
        // The call is recorded before the scripted answer is taken, so a refused open still
        // appears in opens.
        opens.push_back({port, window, mode, hook != nullptr});
        return Next(open_results);
    }
    std::int32_t Reopen(std::int32_t port, HWND window, std::int32_t, std::int32_t,
                        media::RenderDrawHook hook, std::int32_t mode, std::uint32_t) override
    {
        reopens.push_back({port, window, mode, hook != nullptr});
        // Unlike Open, Reopen has no script and always reports success.
        return 0;
    }
    std::int32_t Close() override
    {
        ++closes;
        return 0;
    }
    // Copies width x height luma bytes, then a quarter of that for U and for V. At 176 x 144, for
    // example, that is 25344 + 6336 + 6336 bytes.
    std::int32_t Render(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                        std::int32_t width, std::int32_t height, const RECT* source) override
    {
        RenderCall call{width, height, source ? std::optional<RECT>(*source) : std::nullopt, {}};
        const std::size_t luma = static_cast<std::size_t>(width) * height;
        call.planes.insert(call.planes.end(), y, y + luma);
        call.planes.insert(call.planes.end(), u, u + luma / 4);
        call.planes.insert(call.planes.end(), v, v + luma / 4);
        renders.push_back(std::move(call));
        return 0;
    }
    std::int32_t OpenAudio(std::uint32_t, std::uint32_t, std::uint32_t) override
    {
        ++audio_opens;
        return 0;
    }
    std::int32_t PlayAudio(const std::uint8_t* data, std::int32_t length, std::int32_t, std::uint32_t,
                           std::uint32_t) override
    {
        // The sound is recorded even when the scripted answer refuses it, so a retry shows up as a
        // second entry.
        sounds.emplace_back(data, data + length);
        return Next(audio_results);
    }
    bool SetWaveVolume(std::uint32_t volume) override
    {
        volumes.push_back(volume);
        return true;
    }

  private:
    // Pops the front answer, and gives 0 once the script has run out.
    static std::int32_t Next(std::deque<std::int32_t>& results)
    {
        if (results.empty())
            return 0;
        const std::int32_t result = results.front();
        results.pop_front();
        return result;
    }
};

} // namespace engine::testing
