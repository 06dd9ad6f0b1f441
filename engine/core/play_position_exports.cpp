// Exports that read or move a port's play position: by ratio, time and
// frame number.
#include "engine/core/play_api.h"

#include "engine/core/port_export_frame.h"
#include "engine/core/port_output.h"
#include "engine/core/port_player.h"

using namespace engine;

// Each export here answers 0, or 0.0 for the position, when port_player finds no player for the
// port. The player's own answer is passed on as it is.
std::uint32_t __stdcall PLAY_SetPlayPos(std::uint32_t port, float ratio)
{
    CPortPlayer* player = port_player(port);
    return player ? static_cast<std::uint32_t>(player->SetPlayPos(ratio)) : 0;
}

float __stdcall PLAY_GetPlayPos(std::uint32_t port)
{
    CPortPlayer* player = port_player(port);
    return player ? player->GetPlayPos() : 0.0f;
}

std::uint32_t __stdcall PLAY_GetPlayedTime(std::uint32_t port)
{
    CPortPlayer* player = port_player(port);
    return player ? player->GetPlayedTime() : 0;
}

std::uint32_t __stdcall PLAY_GetPlayedTimeEx(std::uint32_t port)
{
    CPortPlayer* player = port_player(port);
    return player ? player->GetPlayedTimeEx() : 0;
}

// The range is checked before the port's lock is taken. The open check, the player and source
// checks and the seek all run under that lock, so they see one state of the port.
std::uint32_t __stdcall PLAY_SetPlayedTimeEx(std::uint32_t port, std::uint32_t ms)
{
    if (!port_in_range(port))
        return 0;
    CAutoLock lock(port_manager().PortLock(port));
    if (!port_open(port))
        return 0;
    CPortPlayer* player = port_player(port);
    if (!player || !port_source(port))
        return 0;
    port_manager().NotifyRun(0);
    return static_cast<std::uint32_t>(player->SetPlayedTimeEx(ms));
}

std::uint32_t __stdcall PLAY_GetPlayedFrames(std::uint32_t port)
{
    // Played frames are the pictures the port output has shown. The player keeps no count of its
    // own for this.
    CPortOutput* output = port_output(port);
    return output ? output->GetShownPictures() : 0;
}

std::uint32_t __stdcall PLAY_GetCurrentFrameRate(std::uint32_t port)
{
    CPortPlayer* player = port_player(port);
    // The cast truncates the graph's frame rate to a whole number, so a rate of 29.97 is reported
    // as 29.
    return player ? static_cast<std::uint32_t>(player->Graph()->GetFrameRate()) : 0;
}

std::uint32_t __stdcall PLAY_GetCurrentFrameNum(std::uint32_t port)
{
    CPortPlayer* player = port_player(port);
    return player ? static_cast<std::uint32_t>(player->GetCurrentFrame()) : 0;
}

std::uint32_t __stdcall PLAY_SetCurrentFrameNum(std::uint32_t port, std::uint32_t frame)
{
    CPortPlayer* player = port_player(port);
    return player ? static_cast<std::uint32_t>(player->SetCurrentFrame(frame)) : 0;
}
