// Exports about how a port's pictures are shown: redraws, overlay, display
// buffer, type and regions, picture adjustment, the render-all windows.
#include "engine/core/api/play_api.h"

#include "engine/core/api/port_export_frame.h"
#include "engine/core/output/port_output.h"
#include "engine/core/player/port_player.h"
#include "engine/core/source/port_source.h"
#include "engine/core/export/snapshot_file.h"

#include <memory>

using namespace engine;

namespace {

// The display buffer depth must lie between these inclusive bounds. For example, 6 and 50 are
// accepted, while 5 and 51 are refused.
constexpr std::uint32_t kMinDisplayBuffer = 6;
constexpr std::uint32_t kMaxDisplayBuffer = 50;
// A render-all output for id n works as port n + 51. Id 0, for example, uses port 51.
constexpr std::uint32_t kRenderAllPortBase = 51;

// The output object travels to the caller as an integer handle in param->output. This turns it
// back into a pointer, giving null for a null param.
CPortOutput* render_all_output(const PLAY_RENDER_ALL_PARAM* param)
{
    return param ? reinterpret_cast<CPortOutput*>(param->output) : nullptr;
}

} // namespace

std::uint32_t __stdcall PLAY_RefreshPlay(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        CPortPlayer* player = port_player(port);
        // Answers 1 only when Refresh returns 0, turning the player's zero-for-success result into
        // the export's one-for-success.
        return player && player->Refresh() == 0 ? 1 : 0;
    });
}

std::uint32_t __stdcall PLAY_RefreshPlayEx(std::uint32_t port, std::uint32_t region)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        CPortPlayer* player = port_player(port);
        if (!player)
            return 0;
        // RefreshRegion's result is not looked at. Any port with a player answers 1.
        player->RefreshRegion(region);
        return 1;
    });
}

std::uint32_t __stdcall PLAY_SetOverlayMode(std::uint32_t port, std::uint32_t on, std::uint32_t color_key)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        if (!port_objects_made(port))
            return 0;
        // Any nonzero on turns overlay mode on. The output is used directly once the port's
        // objects exist.
        port_manager().Output(port)->SetOverlayMode(on != 0, color_key);
        return 1;
    });
}

std::uint32_t __stdcall PLAY_GetOverlayMode(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        CPortOutput* output = port_output(port);
        return output && output->GetOverlayMode() ? 1 : 0;
    });
}

std::uint32_t __stdcall PLAY_GetColorKey(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        CPortOutput* output = port_output(port);
        return output ? output->GetColorKey() : 0;
    });
}

std::uint32_t __stdcall PLAY_GetPictureSize(std::uint32_t port, std::uint32_t* width, std::uint32_t* height)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // The output is fetched only for a port with a player, so a port without one answers 0 and
        // leaves width and height untouched.
        CPortOutput* output = port_player(port) ? port_manager().Output(port) : nullptr;
        if (!output || !width || !height)
            return 0;
        *width = output->GetWidth();
        *height = output->GetHeight();
        return 1;
    });
}

std::uint32_t __stdcall PLAY_SetDisplayBuf(std::uint32_t port, std::uint32_t frames)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // The bounds are checked before the port. A depth out of range answers 0 even for a port
        // whose objects exist.
        if (frames < kMinDisplayBuffer || frames > kMaxDisplayBuffer || !port_objects_made(port))
            return 0;
        port_manager().Player(port)->SetDisplayBufferDepth(frames);
        return 1;
    });
}

std::uint32_t __stdcall PLAY_GetDisplayBuf(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&] {
        // A 0 here is never a depth PLAY_SetDisplayBuf accepted, since that export refuses
        // anything below 6.
        return port_objects_made(port) ? port_manager().Player(port)->DisplayBufferDepth() : 0;
    });
}

std::uint32_t __stdcall PLAY_SetDisplayType(std::uint32_t port, std::int32_t type)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        if (!port_objects_made(port))
            return 0;
        return port_manager().Output(port)->SetDisplayType(type) ? 1 : 0;
    });
}

std::uint32_t __stdcall PLAY_GetDisplayType(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        CPortOutput* output = port_player(port) ? port_manager().Output(port) : nullptr;
        return output ? output->GetDisplayType() : 0;
    });
}

std::uint32_t __stdcall PLAY_SetDisplayRegion(std::uint32_t port, std::uint32_t region, const RECT* source,
                                              HWND window, std::uint32_t enable)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // The region must be below kDisplayRegionCount. Note that the output takes the window
        // before the source rectangle, the reverse of this export's order.
        if (region >= kDisplayRegionCount || !port_objects_made(port))
            return 0;
        return port_manager().Output(port)->SetDisplayRegion(region, window, source, enable) ? 1 : 0;
    });
}

std::uint32_t __stdcall PLAY_SetColor(std::uint32_t port, std::uint32_t region, std::uint32_t brightness,
                                      std::uint32_t contrast, std::uint32_t saturation, std::int32_t hue)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        CPortPlayer* player = port_player(port);
        // The player's int result is returned as is. The four levels and the region go straight to
        // the player.
        return player ? static_cast<std::uint32_t>(
                            player->SetColor(region, brightness, contrast, saturation, hue))
                      : 0;
    });
}

std::uint32_t __stdcall PLAY_GetColor(std::uint32_t port, std::uint32_t region, std::uint32_t* brightness,
                                      std::uint32_t* contrast, std::uint32_t* saturation, std::uint32_t* hue)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        CPortPlayer* player = port_player(port);
        return player ? static_cast<std::uint32_t>(
                            player->GetColor(region, brightness, contrast, saturation, hue))
                      : 0;
    });
}

std::uint32_t __stdcall PLAY_OpenRenderAllWindow(PLAY_RENDER_ALL_PARAM* param)
{
    return run_export(__func__, 0u, [&]() -> std::uint32_t {
        // The output works as port id + 51, which must be a port.
        if (!param || param->id > PLAY_MAX_PORT - kRenderAllPortBase)
            return 0;
        // If Open fails, the unique_ptr deletes the new output. On success, release hands
        // ownership to the caller through param->output until PLAY_CloseRenderAllWindow.
        auto output = std::make_unique<CPortOutput>(port_manager().Context(param->id + kRenderAllPortBase));
        if (output->Open(param->window) != 0)
            return 0;
        param->output = reinterpret_cast<std::uintptr_t>(output.release());
        return 1;
    });
}

std::uint32_t __stdcall PLAY_RenderAllWindow(PLAY_RENDER_ALL_PARAM* param)
{
    return run_export(__func__, 0u, [&]() -> std::uint32_t {
        CPortOutput* output = render_all_output(param);
        if (!output || !param->picture)
            return 0;
        // The picture is read as three planes: a full-size first plane, then two quarter-size ones
        // at luma and luma * 5 / 4. For 4x2, luma is 8, the second plane starts at 8 and the third
        // at 10.
        const std::uint32_t luma = param->width * param->height;
        auto* picture = const_cast<std::uint8_t*>(param->picture);
        // The size is set on the output before the frame is handed over, so the frame is taken at
        // the new dimensions.
        output->SetPictureSize(param->width, param->height);
        output->OnVideoFrame(param->id + kRenderAllPortBase, picture, picture + luma, picture + luma * 5 / 4,
                             param->width, param->height, 1, 0);
        return 1;
    });
}

std::uint32_t __stdcall PLAY_CloseRenderAllWindow(PLAY_RENDER_ALL_PARAM* param)
{
    return run_export(__func__, 0u, [&]() -> std::uint32_t {
        CPortOutput* output = render_all_output(param);
        if (!output)
            return 0;
        // The output is closed before it is deleted. Zeroing param->output afterwards makes a
        // second close find no output and answer 0.
        output->Close();
        delete output;
        param->output = 0;
        return 1;
    });
}

std::uint32_t __stdcall PLAY_SetMDRange(std::uint32_t port, std::uint32_t, std::uint32_t, std::uint32_t,
                                        std::uint32_t)
{
    // The range arguments are ignored. The answer only says whether the port has a source.
    return run_port_export(__func__, port, 0u, [&] { return port_source(port) ? 1 : 0; });
}

std::uint32_t __stdcall PLAY_SetMDThreShold(std::uint32_t port, std::uint32_t)
{
    // The threshold is ignored. The answer only says whether the port has a source.
    return run_port_export(__func__, port, 0u, [&] { return port_source(port) ? 1 : 0; });
}

std::uint32_t __stdcall PLAY_GetMDPosition(std::uint32_t port, std::uint32_t, std::uint32_t, std::uint32_t)
{
    // The position arguments are ignored. The answer only says whether the port has a source.
    return run_port_export(__func__, port, 0u, [&] { return port_source(port) ? 1 : 0; });
}

std::uint32_t __stdcall PLAY_CatchPic(std::uint32_t port, const char* path)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        CPortPlayer* player = port_player(port);
        if (!player || !path)
            return 0;
        // A new picture size or a stop may release the last picture: it is
        // copied under the frame scheduler's rule, and the file written after.
        std::unique_ptr<std::uint8_t[]> picture;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (!player->CopyLastPicture(&picture, &width, &height))
            return 0;
        // The file is written from the private copy with the width and height CopyLastPicture
        // reported. The copy is freed when the export returns.
        return CatchPicture(picture.get(), width, height, path) ? 1 : 0;
    });
}
