// Exports that control a port's playback: play, stop, pause, speed,
// stepping, key-frame play, the timer type and fluency.
#include "engine/core/api/play_api.h"

#include "engine/core/api/port_export_frame.h"
#include "engine/core/output/port_output.h"
#include "engine/core/player/port_player.h"

using namespace engine;

namespace {

// The controls marked N release every port's synchronisation wait first.
template <typename Control> std::uint32_t notify_and_run(std::uint32_t port, Control control)
{
    // A port with no player answers 0 before NotifyRun, so no synchronisation wait is released for
    // it. Otherwise the control's int result is handed back unchanged as the export's value.
    CPortPlayer* player = port_player(port);
    if (!player)
        return 0;
    port_manager().NotifyRun(0);
    return static_cast<std::uint32_t>(control(*player));
}

} // namespace

std::uint32_t __stdcall PLAY_Play(std::uint32_t port, HWND window)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // The range check comes before PortLockHold, so an out-of-range port never reaches the
        // lock.
        if (!port_in_range(port))
            return 0;
        {
            // The lock lives only in this inner block, so it is released before
            // PLAY_ResetSourceBufFlag runs; that export is called without this port's lock held.
            PortLockHold lock(port);
            if (!lock.Held() || !port_open(port))
                return 0;
            // Playing needs both a source and the port's created objects. Each missing piece
            // answers 0 without touching the last error.
            if (!port_source(port) || !port_objects_made(port))
                return 0;
            // The last error is reset to PLAY_ERR_NONE just before Play. After a failed call,
            // PLAY_GetLastError then shows only what this Play left.
            port_manager().SetLastError(port, PLAY_ERR_NONE);
            if (!port_manager().Player(port)->Play(window))
                return 0;
        }
        PLAY_ResetSourceBufFlag(port);
        return 1;
    });
}

std::uint32_t __stdcall PLAY_Stop(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        if (!port_in_range(port))
            return 0;
        PortLockHold lock(port);
        if (!lock.Held())
            return 0;
        // A port that is not open counts as already stopped and answers 1. A lock that cannot be
        // taken answers 0.
        if (!port_open(port))
            return 1;
        CPortPlayer* player = port_player(port);
        if (!player)
            return 0;
        port_manager().NotifyRun(0);
        const int stopped = player->Stop();
        // The decode hookup is undone only where the port has a callbacks object. The output's
        // stream is switched to DEC_CB_BOTH before the decode callback is cleared.
        if (CPortCallbacks* callbacks = port_manager().Callbacks(port)) {
            if (CPortOutput* output = port_manager().Output(port))
                output->SetDecCBStream(DEC_CB_BOTH);
            callbacks->SetDecode(nullptr, nullptr, false);
        }
        PLAY_StopSoundShare(port);
        // The exclusive sound port is given up (set to -1) only when it is this port. Another
        // port's claim is left alone.
        if (port_manager().ExclusiveSoundPort() == static_cast<std::int32_t>(port))
            port_manager().SetExclusiveSoundPort(-1);
        // The value is Stop's own result, although the callback, sound-share and exclusive-sound
        // cleanup above ran whatever it was.
        return static_cast<std::uint32_t>(stopped);
    });
}

// Pause, the steps, the speed and key-frame controls and the fixed rate act
// on the player and its graph: under the port's lock, so that a stop closing
// the graph or a close freeing the player cannot come between their check
// and their act. None waits there for the play thread, nor for a tick
// longer than a bounded wait.
std::uint32_t __stdcall PLAY_Pause(std::uint32_t port, std::uint32_t pause)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        return with_port_locked(port, [&]() -> std::uint32_t {
            CPortPlayer* player = port_player(port);
            // Any nonzero pause pauses; 0 resumes. Unlike the speed and step controls, Pause
            // releases no synchronisation wait.
            return player ? static_cast<std::uint32_t>(player->Pause(pause != 0)) : 0;
        });
    });
}

std::uint32_t __stdcall PLAY_Fast(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&] {
        return with_port_locked(
            port, [&] { return notify_and_run(port, [](CPortPlayer& player) { return player.Fast(); }); });
    });
}

std::uint32_t __stdcall PLAY_Slow(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&] {
        return with_port_locked(
            port, [&] { return notify_and_run(port, [](CPortPlayer& player) { return player.Slow(); }); });
    });
}

std::uint32_t __stdcall PLAY_OneByOne(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&] {
        return with_port_locked(port, [&] {
            return notify_and_run(port, [](CPortPlayer& player) { return player.StepOne(); });
        });
    });
}

std::uint32_t __stdcall PLAY_BackOne(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&] {
        return with_port_locked(port, [&] {
            return notify_and_run(port, [](CPortPlayer& player) { return player.StepBack(); });
        });
    });
}

std::uint32_t __stdcall PLAY_OneByOneBack(std::uint32_t port)
{
    // This goes through PLAY_BackOne, so the call passes through run_port_export twice, once under
    // each export's name.
    return run_port_export(__func__, port, 0u, [&] { return PLAY_BackOne(port); });
}

std::uint32_t __stdcall PLAY_Back(std::uint32_t port)
{
    // Only reports whether the port has a player (1) or not (0). Nothing is moved.
    return run_port_export(__func__, port, 0u, [&] { return port_player(port) ? 1 : 0; });
}

std::uint32_t __stdcall PLAY_PlayIFrame(std::uint32_t port, std::uint32_t on, std::uint32_t)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // with_open_port_locked also needs the port to be open, unlike the speed and step
        // controls. The third argument is ignored.
        return with_open_port_locked(port, [&] {
            return notify_and_run(port, [on](CPortPlayer& player) { return player.PlayIFrame(on != 0); });
        });
    });
}

std::uint32_t __stdcall PLAY_PlayBackIFrame(std::uint32_t port, std::uint32_t on, std::uint32_t)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        return with_open_port_locked(port, [&] {
            return notify_and_run(port, [on](CPortPlayer& player) { return player.PlayBackIFrame(on != 0); });
        });
    });
}

std::uint32_t __stdcall PLAY_SetTimerType(std::uint32_t port, std::uint32_t type, std::uint32_t)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // The type is set through the port manager once the port's objects exist, without the port
        // lock.
        if (!port_objects_made(port))
            return 0;
        return port_manager().SetTimerType(port, type) ? 1 : 0;
    });
}

std::uint32_t __stdcall PLAY_GetTimerType(std::uint32_t port, std::uint32_t* type, std::uint32_t)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // The type is read back from the player, so with no player it answers 0 even after a
        // successful PLAY_SetTimerType.
        CPortPlayer* player = port_player(port);
        if (!player || !type)
            return 0;
        *type = player->TimerType();
        return 1;
    });
}

std::uint32_t __stdcall PLAY_AdjustFluency(std::uint32_t port, std::int32_t level)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        if (!port_objects_made(port))
            return 0;
        // The level goes unchanged to the port's context, which decides whether it is accepted.
        return port_manager().Context(port).AdjustFluency(level) ? 1 : 0;
    });
}

std::uint32_t __stdcall PLAY_ChangeRate(std::uint32_t port, std::uint32_t rate)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        return with_port_locked(port, [&]() -> std::uint32_t {
            CPortPlayer* player = port_player(port);
            // Changes the rate under the lock but, unlike Fast and Slow, releases no
            // synchronisation wait first.
            return player ? static_cast<std::uint32_t>(player->ChangeRate(rate)) : 0;
        });
    });
}

// Does nothing by design and answers 1; kept for callers of the interface.
std::uint32_t __stdcall PLAY_ThrowBFrameNum(std::uint32_t, std::uint32_t)
{
    return run_export(__func__, 0u, [] { return 1u; });
}
