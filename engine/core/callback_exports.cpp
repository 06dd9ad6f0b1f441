// The callback setters of the exported interface. They make the port's
// callback table on first use and nothing else of the port.
#include "engine/core/play_api.h"

#include "engine/core/library_objects.h"

using engine::CPortCallbacks;
using engine::port_in_range;
using engine::port_manager;

namespace {

// The step every setter shares: a port above 500 answers 0 without touching the manager; otherwise
// the port's callback table is made on first use, or the existing one reused, and handed to `set`.
template <typename Setter>
std::uint32_t with_callbacks(std::uint32_t port, Setter set)
{
    if (!port_in_range(port))
        return 0;
    set(port_manager().MakeCallbacks(port));
    // 1 for any port in range, whatever the setter stored, including a null function that clears
    // its callback.
    return 1;
}

} // namespace

std::uint32_t __stdcall PLAY_SetDecCallBack(std::uint32_t port, PlayDecCallBack fn)
{
    // The decode user value is always null here, and the decode flag is on whenever fn is
    // non-null.
    return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetDecode(fn, nullptr, true); });
}

std::uint32_t __stdcall PLAY_SetDisplayCallBack(std::uint32_t port, PlayDisplayCallBack fn, void* user)
{
    return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetDisplay(fn, user); });
}

std::uint32_t __stdcall PLAY_RigisterDrawFun(std::uint32_t port, PlayDrawCallBack fn, void* user)
{
    return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetDraw(fn, user); });
}

// Setting the plain function to null leaves the shared file-ref flag on if it was already on.
std::uint32_t __stdcall PLAY_SetFileRefCallBack(std::uint32_t port, PlayFileRefCallBack fn, void* user)
{
    return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetFileRef(fn, user); });
}

std::uint32_t __stdcall PLAY_SetFileRefCallBackEx(std::uint32_t port, PlayFileRefCallBackEx fn, void* user)
{
    return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetFileRefEx(fn, user); });
}

// The last argument is ignored; the threshold is stored with the function, and the armed flag is
// left as it is.
std::uint32_t __stdcall PLAY_SetSourceBufCallBack(std::uint32_t port, std::uint32_t threshold,
                                                  PlaySourceBufCallBack fn, void* user, std::uint32_t)
{
    return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetSourceBuffer(threshold, fn, user); });
}

// Unlike the setters this makes no table: a port whose callbacks were never set answers 0, as does
// one whose source-buffer callback is disabled or still armed.
std::uint32_t __stdcall PLAY_ResetSourceBufFlag(std::uint32_t port)
{
    if (!port_in_range(port))
        return 0;
    CPortCallbacks* cb = port_manager().Callbacks(port);
    return cb ? static_cast<std::uint32_t>(cb->ResetSourceBufFlag()) : 0;
}

std::uint32_t __stdcall PLAY_SetAudioCallBack(std::uint32_t port, PlayAudioCallBack fn, void* user)
{
    return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetAudio(fn, user); });
}

// Both values are stored on the table together with the function.
std::uint32_t __stdcall PLAY_SetVerifyCallBack(std::uint32_t port, std::uint32_t value1, std::uint32_t value2,
                                               PlayVerifyCallBack fn, void* user)
{
    return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetVerify(value1, value2, fn, user); });
}

std::uint32_t __stdcall PLAY_SetEncTypeChangeCallBack(std::uint32_t port, PlayEncTypeChangeCallBack fn, void* user)
{
    return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetEncTypeChange(fn, user); });
}

std::uint32_t __stdcall PLAY_SetFileEndCallBack(std::uint32_t port, PlayFileEndCallBack fn, void* user)
{
    return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetFileEnd(fn, user); });
}

std::uint32_t __stdcall PLAY_SetDemuxCallBack(std::uint32_t port, PlayDemuxCallBack fn, void* user)
{
    return with_callbacks(port, [&](CPortCallbacks& cb) { cb.SetDemux(fn, user); });
}
