/*
 * Implements a port's callback table: each setter stores a function and its user value together in
 * the kind's slot, then sets or clears the kind's enabled flag. Each firing copies its slot once
 * under the slot's lock and calls that copy outside it, answering 1 when a function was called and
 * 0 for an empty slot. The firings do not read the enabled flags; ResetSourceBufFlag does. The
 * source-buffer callback is a one-shot latch: firing disarms it, and ResetSourceBufFlag arms it
 * again.
 */
#include "engine/core/context/port_callbacks.h"

#include "engine/base/processor_guard.h"

namespace engine {

void CPortCallbacks::SetDecode(PlayDecCallBack fn, void* user, bool enabled)
{
    decode_.Set(fn, user);
    // SetDecode(fn, user, false) stores fn yet leaves the decode flag off.
    SetEnabled(CB_DECODE, fn != nullptr && enabled);
}

void CPortCallbacks::SetDisplay(PlayDisplayCallBack fn, void* user)
{
    display_.Set(fn, user);
    SetEnabled(CB_DISPLAY, fn != nullptr);
}

void CPortCallbacks::SetDraw(PlayDrawCallBack fn, void* user)
{
    draw_.Set(fn, user);
    SetEnabled(CB_DRAW, fn != nullptr);
}

void CPortCallbacks::SetAudio(PlayAudioCallBack fn, void* user)
{
    audio_.Set(fn, user);
    SetEnabled(CB_AUDIO, fn != nullptr);
}

void CPortCallbacks::SetEncTypeChange(PlayEncTypeChangeCallBack fn, void* user)
{
    enc_type_change_.Set(fn, user);
    SetEnabled(CB_ENC_TYPE_CHANGE, fn != nullptr);
}

void CPortCallbacks::SetFileEnd(PlayFileEndCallBack fn, void* user)
{
    file_end_.Set(fn, user);
    SetEnabled(CB_FILE_END, fn != nullptr);
}

void CPortCallbacks::SetDemux(PlayDemuxCallBack fn, void* user)
{
    demux_.Set(fn, user);
    SetEnabled(CB_DEMUX, fn != nullptr);
}

void CPortCallbacks::SetFileRef(PlayFileRefCallBack fn, void* user)
{
    file_ref_.Set(fn, user);
    // A null function only empties this slot: the flag is shared with the Ex setter, so clearing
    // one of the pair cannot switch off the other.
    if (fn)
        SetEnabled(CB_FILE_REF, true);
}

void CPortCallbacks::SetFileRefEx(PlayFileRefCallBackEx fn, void* user)
{
    file_ref_ex_.Set(fn, user);
    if (fn)
        SetEnabled(CB_FILE_REF, true);
}

void CPortCallbacks::SetSourceBuffer(std::uint32_t threshold, PlaySourceBufCallBack fn, void* user)
{
    source_buffer_threshold_.store(threshold);
    source_buffer_.Set(fn, user);
    SetEnabled(CB_SOURCE_BUFFER, fn != nullptr);
}

void CPortCallbacks::SetVerify(std::uint32_t value1, std::uint32_t value2, PlayVerifyCallBack fn, void* user)
{
    verify_value1_.store(value1);
    verify_value2_.store(value2);
    verify_.Set(fn, user);
    SetEnabled(CB_VERIFY, fn != nullptr);
}

int CPortCallbacks::ResetSourceBufFlag()
{
    // Re-arming needs an enabled callback that has already fired; a second call before the next
    // firing answers 0.
    if (!IsEnabled(CB_SOURCE_BUFFER) || source_buffer_armed_.load() != 0)
        return 0;
    source_buffer_armed_.store(1);
    return 1;
}

int CPortCallbacks::FireDecode(const std::uint8_t* data, std::uint32_t size, const PLAY_FRAME_INFO* info)
{
    // Take returns a copy and releases the slot's lock, so the call below runs unlocked and may
    // itself replace this or any other callback.
    const auto call = decode_.Take();
    if (!call.fn)
        return 0;
    call.fn(port_, data, size, info, 0, call.user);
    return 1;
}

int CPortCallbacks::FireDisplay(const std::uint8_t* picture, std::uint32_t size, std::uint32_t width,
                                std::uint32_t height, std::uint32_t played_ms)
{
    const auto call = display_.Take();
    if (!call.fn)
        return 0;
    call.fn(port_, picture, size, width, height, played_ms, PLAY_FRAME_YUV420, call.user);
    return 1;
}

// A caller's draw callback runs inside the render path: a fault in it must
// not take the engine down.
int CPortCallbacks::FireDraw(HDC dc)
{
    const auto call = draw_.Take();
    if (!call.fn)
        return 0;
    const std::uint32_t port = port_;
    // A fault inside the caller's function is caught by the processor guard and only logged; the
    // answer stays 1, since a function was called.
    if (!run_processor_guarded([&] { call.fn(port, dc, call.user); }))
        OutputDebugStringA("CPortCallbacks::FireDraw: the draw callback raised an exception\n");
    return 1;
}

int CPortCallbacks::FireAudio(const std::uint8_t* pcm, std::uint32_t size, std::uint32_t played_ms,
                              std::uint32_t bits_per_sample)
{
    const auto call = audio_.Take();
    if (!call.fn)
        return 0;
    call.fn(port_, pcm, size, played_ms, bits_per_sample, call.user);
    return 1;
}

int CPortCallbacks::FireEncTypeChange()
{
    const auto call = enc_type_change_.Take();
    if (!call.fn)
        return 0;
    call.fn(port_, call.user);
    return 1;
}

FileEndCall CPortCallbacks::TakeFileEnd()
{
    const auto taken = file_end_.Take();
    // Nothing is called here: the pair is returned with the port for a later call on another
    // thread, with fn null when none is set.
    return FileEndCall{taken.fn, taken.user, port_};
}

int CPortCallbacks::FireDemux(const std::uint8_t* frame, std::uint32_t length, const PLAY_DEMUX_INFO* info)
{
    const auto call = demux_.Take();
    if (!call.fn)
        return 0;
    call.fn(port_, frame, length, info, 0, call.user);
    return 1;
}

int CPortCallbacks::FireFileRef(std::uint32_t index_ready)
{
    // An Ex function set alone is called, with index_ready passed through even when it is 0.
    if (const auto ex = file_ref_ex_.Take(); ex.fn) {
        ex.fn(port_, ex.user, index_ready);
        return 1;
    }
    // The plain function has no word for a failed build.
    if (!index_ready)
        return 0;
    const auto plain = file_ref_.Take();
    if (!plain.fn)
        return 0;
    plain.fn(port_, plain.user);
    return 1;
}

int CPortCallbacks::FireSourceBufferIfLow(std::uint32_t remaining)
{
    // With threshold 1000, remaining 800 fires while armed; remaining 1200, or any value after a
    // firing until ResetSourceBufFlag, answers 0.
    if (remaining > source_buffer_threshold_.load() || source_buffer_armed_.load() == 0)
        return 0;
    const auto call = source_buffer_.Take();
    if (!call.fn)
        return 0;
    // Disarmed before the call, so nothing fires again until the latch is re-armed; an empty slot
    // leaves it armed.
    source_buffer_armed_.store(0);
    call.fn(port_, remaining, call.user, 0);
    return 1;
}

} // namespace engine
