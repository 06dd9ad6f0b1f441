// Exports that record what a port plays: the raw input copied to a file,
// or AVI files copied or re-encoded from the played stream.
#include "engine/core/api/play_api.h"

#include "engine/core/api/port_export_frame.h"
#include "engine/core/player/port_player.h"

using namespace engine;

// type is passed to the player unchanged; path is not checked here.
std::uint32_t __stdcall PLAY_StartDataRecord(std::uint32_t port, const char* path, std::int32_t type)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        return with_port_locked(port, [&]() -> std::uint32_t {
            // port_objects_made is checked before Player(port) is used, so the player is reached
            // here without a separate null check.
            if (!port_objects_made(port))
                return 0;
            return static_cast<std::uint32_t>(port_manager().Player(port)->StartDataRecord(path, type));
        });
    });
}

// Takes the port lock and returns 0 when the port has no player.
std::uint32_t __stdcall PLAY_StopDataRecord(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        return with_port_locked(port, [&]() -> std::uint32_t {
            CPortPlayer* player = port_player(port);
            return player ? static_cast<std::uint32_t>(player->StopDataRecord()) : 0;
        });
    });
}

// Unlike the data record, this start runs without the port lock; the file name callback and user
// value go to the player unchanged.
std::uint32_t __stdcall PLAY_StartAVIConvert(std::uint32_t port, const char* path, PlayAviFileNameCallBack fn,
                                             void* user)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        if (!port_objects_made(port))
            return 0;
        return static_cast<std::uint32_t>(port_manager().Player(port)->StartAVIConvert(path, fn, user));
    });
}

// Ends through the player's StopDataRecord, the same stop PLAY_StopDataRecord uses, without taking
// the port lock.
std::uint32_t __stdcall PLAY_StopAVIConvert(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        CPortPlayer* player = port_player(port);
        return player ? static_cast<std::uint32_t>(player->StopDataRecord()) : 0;
    });
}

// Width and height are passed to the player unchanged; it needs the port's objects to exist first.
std::uint32_t __stdcall PLAY_StartAVIResizeConvert(std::uint32_t port, const char* path, std::uint32_t width,
                                                   std::uint32_t height)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        if (!port_objects_made(port))
            return 0;
        return static_cast<std::uint32_t>(
            port_manager().Player(port)->StartAVIResizeConvert(path, width, height));
    });
}

// Delegates to PLAY_StopAVIConvert, nested in a second run_port_export wrapper.
std::uint32_t __stdcall PLAY_StopAVIResizeConvert(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&] { return PLAY_StopAVIConvert(port); });
}
