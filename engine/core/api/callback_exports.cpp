// The callback setters of the exported interface. They make the port's
// callback table on first use and nothing else of the port.
#include "engine/core/api/play_api.h"

#include "engine/core/api/port_export_frame.h"
#include "engine/core/output/port_output.h"
#include "engine/core/player/port_player.h"

using engine::CPortCallbacks;
using engine::port_in_range;
using engine::port_manager;
using engine::run_port_export;

namespace {

// Shared body of the table setters. The port number is only range-checked, then MakeCallbacks
// yields the port's table and the setter writes into it. The answer is 1 whenever the port is in
// range, because the setters return nothing to pass on, and 0 otherwise.
template <typename Setter> std::uint32_t with_callbacks(std::uint32_t port, Setter set)
{
    // Checked before MakeCallbacks, so an out-of-range number never reaches the manager.
    if (!port_in_range(port))
        return 0;
    set(port_manager().MakeCallbacks(port));
    return 1;
}

} // namespace

std::uint32_t __stdcall PLAY_SetDecCallBack(std::uint32_t port, PlayDecCallBack fn)
{
    return run_port_export(__func__, port, 0u, [&] {
        // The decode export takes no user value, so the table receives nullptr in that place, with
        // true as SetDecode's third argument.
        return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetDecode(fn, nullptr, true); });
    });
}

std::uint32_t __stdcall PLAY_SetDisplayCallBack(std::uint32_t port, PlayDisplayCallBack fn, void* user)
{
    return run_port_export(__func__, port, 0u, [&] {
        return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetDisplay(fn, user); });
    });
}

std::uint32_t __stdcall PLAY_RigisterDrawFun(std::uint32_t port, PlayDrawCallBack fn, void* user)
{
    return run_port_export(__func__, port, 0u, [&] {
        return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetDraw(fn, user); });
    });
}

std::uint32_t __stdcall PLAY_SetFileRefCallBack(std::uint32_t port, PlayFileRefCallBack fn, void* user)
{
    return run_port_export(__func__, port, 0u, [&] {
        return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetFileRef(fn, user); });
    });
}

std::uint32_t __stdcall PLAY_SetFileRefCallBackEx(std::uint32_t port, PlayFileRefCallBackEx fn, void* user)
{
    return run_port_export(__func__, port, 0u, [&] {
        return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetFileRefEx(fn, user); });
    });
}

// The fifth argument is declared by the interface but neither named nor read; threshold goes to
// the table beside fn and user.
std::uint32_t __stdcall PLAY_SetSourceBufCallBack(std::uint32_t port, std::uint32_t threshold,
                                                  PlaySourceBufCallBack fn, void* user, std::uint32_t)
{
    return run_port_export(__func__, port, 0u, [&] {
        return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetSourceBuffer(threshold, fn, user); });
    });
}

std::uint32_t __stdcall PLAY_ResetSourceBufFlag(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        if (!port_in_range(port))
            return 0;
        // Callbacks may give null, which is checked here, so a port without a table answers 0
        // instead of having one made. The reset's own result is passed on as the answer.
        CPortCallbacks* cb = port_manager().Callbacks(port);
        return cb ? static_cast<std::uint32_t>(cb->ResetSourceBufFlag()) : 0;
    });
}

std::uint32_t __stdcall PLAY_SetAudioCallBack(std::uint32_t port, PlayAudioCallBack fn, void* user)
{
    return run_port_export(__func__, port, 0u, [&] {
        return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetAudio(fn, user); });
    });
}

std::uint32_t __stdcall PLAY_SetVerifyCallBack(std::uint32_t port, std::uint32_t value1, std::uint32_t value2,
                                               PlayVerifyCallBack fn, void* user)
{
    return run_port_export(__func__, port, 0u, [&] {
        return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetVerify(value1, value2, fn, user); });
    });
}

std::uint32_t __stdcall PLAY_SetEncTypeChangeCallBack(std::uint32_t port, PlayEncTypeChangeCallBack fn,
                                                      void* user)
{
    return run_port_export(__func__, port, 0u, [&] {
        return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetEncTypeChange(fn, user); });
    });
}

std::uint32_t __stdcall PLAY_SetFileEndCallBack(std::uint32_t port, PlayFileEndCallBack fn, void* user)
{
    return run_port_export(__func__, port, 0u, [&] {
        return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetFileEnd(fn, user); });
    });
}

std::uint32_t __stdcall PLAY_SetDemuxCallBack(std::uint32_t port, PlayDemuxCallBack fn, void* user)
{
    return run_port_export(__func__, port, 0u, [&] {
        return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetDemux(fn, user); });
    });
}

std::uint32_t __stdcall PLAY_SetDecCBStream(std::uint32_t port, std::uint32_t stream)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // port_objects_made is the precondition for using Output(port) directly below; a range
        // check alone does not prove the output object exists.
        if (!engine::port_objects_made(port))
            return 0;
        return port_manager().Output(port)->SetDecCBStream(stream) ? 1 : 0;
    });
}

// The data-frame callbacks live in the port's play graph.
std::uint32_t __stdcall PLAY_SetWaterMarkCallBack(std::uint32_t port, PlayWaterMarkCallBack fn, void* user)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // Data-frame callbacks go to the port's play graph, so they need a player: port_player
        // gives null for a port without one, and the export answers 0. A null fn also answers 0,
        // so this setter cannot clear a callback once it is set, unlike the Ex form.
        engine::CPortPlayer* player = engine::port_player(port);
        if (!player || !fn)
            return 0;
        player->Graph()->SetWaterMarkCallBack(fn, user);
        return 1;
    });
}

std::uint32_t __stdcall PLAY_SetWaterMarkCallBackEx(std::uint32_t port, PlayWaterMarkCallBackEx fn,
                                                    void* user)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        engine::CPortPlayer* player = engine::port_player(port);
        // Only the player is required here; a null fn is passed on to the graph like any other
        // value.
        if (!player)
            return 0;
        player->Graph()->SetWaterMarkCallBackEx(fn, user);
        return 1;
    });
}

std::uint32_t __stdcall PLAY_SetGPSCallBack(std::uint32_t port, PlayGPSCallBack fn, void* user)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        engine::CPortPlayer* player = engine::port_player(port);
        // As with the first water-mark setter, a null fn answers 0 and leaves the graph untouched.
        if (!player || !fn)
            return 0;
        player->Graph()->SetGPSCallBack(fn, user);
        return 1;
    });
}

std::uint32_t __stdcall PLAY_SetITSCallBack(std::uint32_t port, PlayITSCallBack fn, void* user)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        engine::CPortPlayer* player = engine::port_player(port);
        // A null fn is passed to the graph like any other value.
        if (!player)
            return 0;
        player->Graph()->SetITSCallBack(fn, user);
        return 1;
    });
}

std::uint32_t __stdcall PLAY_SetVideoInfoCallBack(std::uint32_t port, PlayVideoInfoCallBack fn, void* user)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        engine::CPortPlayer* player = engine::port_player(port);
        // Unlike the other graph setters, this one passes on the graph setter's own answer, so
        // having a player does not by itself make it 1.
        return player ? static_cast<std::uint32_t>(player->Graph()->SetVideoInfoCallBack(fn, user)) : 0;
    });
}

namespace {

// Common body of the three message exports. kind picks which event's window and message the port
// manager records, and SetPortMessage's answer is returned. The port's objects must already be
// made; a number in range alone is not enough.
std::uint32_t set_message(std::uint32_t port, std::uint32_t kind, HWND window, std::uint32_t message)
{
    if (!engine::port_objects_made(port))
        return 0;
    return static_cast<std::uint32_t>(port_manager().SetPortMessage(port, kind, window, message));
}

} // namespace

std::uint32_t __stdcall PLAY_SetFileEndMsg(std::uint32_t port, HWND window, std::uint32_t message)
{
    // Recorded under PORT_MSG_FILE_END.
    return run_port_export(__func__, port, 0u,
                           [&] { return set_message(port, engine::PORT_MSG_FILE_END, window, message); });
}

std::uint32_t __stdcall PLAY_SetEncChangeMsg(std::uint32_t port, HWND window, std::uint32_t message)
{
    // The same path, with the encoding-change kind.
    return run_port_export(__func__, port, 0u,
                           [&] { return set_message(port, engine::PORT_MSG_ENC_CHANGE, window, message); });
}

std::uint32_t __stdcall PLAY_SetAviCrcMsg(std::uint32_t port, HWND window, std::uint32_t message)
{
    // This export stores its window and message under PORT_MSG_FRAME_CHECK, so the export's name
    // and the kind it sets differ.
    return run_port_export(__func__, port, 0u,
                           [&] { return set_message(port, engine::PORT_MSG_FRAME_CHECK, window, message); });
}
