// Exports that read or move a port's play position: by ratio, time and
// frame number.
#include "engine/core/api/play_api.h"

#include "engine/core/api/port_export_frame.h"
#include "engine/core/output/port_output.h"
#include "engine/core/player/port_player.h"

using namespace engine;

// The seeks post a request that a stop clears: under the port's lock, so
// that a stop cannot come between their check of the play state and the
// request, which the next play would carry out.
std::uint32_t __stdcall PLAY_SetPlayPos(std::uint32_t port, float ratio)
{
    // Returns the player's result converted to an unsigned integer; the port lock is held for the
    // whole call, as the comment above explains.
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        return with_port_locked(port, [&] {
            return read_object(port_player(port), [&](CPortPlayer& player) {
                return static_cast<std::uint32_t>(player.SetPlayPos(ratio));
            });
        });
    });
}

float __stdcall PLAY_GetPlayPos(std::uint32_t port)
{
    // A read only: unlike the setters, it takes no port lock.
    return run_port_export(__func__, port, 0.0f, [&] {
        return read_object(port_player(port), [&](CPortPlayer& player) { return player.GetPlayPos(); });
    });
}

std::uint32_t __stdcall PLAY_GetPlayedTime(std::uint32_t port)
{
    // Whatever the player reports as played time, read without the port lock.
    return run_port_export(__func__, port, 0u, [&] {
        return read_object(port_player(port), [&](CPortPlayer& player) { return player.GetPlayedTime(); });
    });
}

std::uint32_t __stdcall PLAY_GetPlayedTimeEx(std::uint32_t port)
{
    // The extended played time from the player, read without the port lock.
    return run_port_export(__func__, port, 0u, [&] {
        return read_object(port_player(port), [&](CPortPlayer& player) { return player.GetPlayedTimeEx(); });
    });
}

std::uint32_t __stdcall PLAY_SetPlayedTimeEx(std::uint32_t port, std::uint32_t ms)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // Needs the port open and locked, and both a player and a source; NotifyRun(0) is called
        // before the player moves to the new time.
        return with_open_port_locked(port, [&]() -> std::uint32_t {
            CPortPlayer* player = port_player(port);
            if (!player || !port_source(port))
                return 0;
            port_manager().NotifyRun(0);
            return static_cast<std::uint32_t>(player->SetPlayedTimeEx(ms));
        });
    });
}

std::uint32_t __stdcall PLAY_GetPlayedFrames(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&] {
        // Counted by the port's output as pictures shown, not by the player.
        return read_object(port_output(port), [&](CPortOutput& output) { return output.GetShownPictures(); });
    });
}

std::uint32_t __stdcall PLAY_GetCurrentFrameRate(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        return read_object(port_player(port), [&](CPortPlayer& player) {
            // The graph's frame rate is converted to an unsigned integer for the caller.
            return static_cast<std::uint32_t>(player.Graph()->GetFrameRate());
        });
    });
}

std::uint32_t __stdcall PLAY_GetCurrentFrameNum(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        return read_object(port_player(port), [&](CPortPlayer& player) {
            return static_cast<std::uint32_t>(player.GetCurrentFrame());
        });
    });
}

std::uint32_t __stdcall PLAY_SetCurrentFrameNum(std::uint32_t port, std::uint32_t frame)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // Locked like PLAY_SetPlayPos, so a stop cannot fall between the state check and the move.
        return with_port_locked(port, [&] {
            return read_object(port_player(port), [&](CPortPlayer& player) {
                return static_cast<std::uint32_t>(player.SetCurrentFrame(frame));
            });
        });
    });
}
