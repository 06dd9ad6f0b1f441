#include "engine/core/context/port_callbacks.h"

#include "engine/base/processor_guard.h"

namespace engine {

void CPortCallbacks::SetDecode(PlayDecCallBack fn, void* user, bool enabled)
{
    decode_.Set(fn, user);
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
    if (!IsEnabled(CB_SOURCE_BUFFER) || source_buffer_armed_.load() != 0)
        return 0;
    source_buffer_armed_.store(1);
    return 1;
}

int CPortCallbacks::FireDecode(const std::uint8_t* data, std::uint32_t size, const PLAY_FRAME_INFO* info)
{
    PlayDecCallBack fn = decode_.Take();
    if (!fn)
        return 0;
    fn(port_, data, size, info, 0, decode_.user.load());
    return 1;
}

int CPortCallbacks::FireDisplay(const std::uint8_t* picture, std::uint32_t size, std::uint32_t width,
                                std::uint32_t height, std::uint32_t played_ms)
{
    PlayDisplayCallBack fn = display_.Take();
    if (!fn)
        return 0;
    fn(port_, picture, size, width, height, played_ms, PLAY_FRAME_YUV420, display_.user.load());
    return 1;
}

// A caller's draw callback runs inside the render path: a fault in it must
// not take the engine down.
int CPortCallbacks::FireDraw(HDC dc)
{
    PlayDrawCallBack fn = draw_.Take();
    if (!fn)
        return 0;
    void* user = draw_.user.load();
    const std::uint32_t port = port_;
    if (!run_processor_guarded([&] { fn(port, dc, user); }))
        OutputDebugStringA("CPortCallbacks::FireDraw: the draw callback raised an exception\n");
    return 1;
}

int CPortCallbacks::FireAudio(const std::uint8_t* pcm, std::uint32_t size, std::uint32_t played_ms,
                              std::uint32_t bits_per_sample)
{
    PlayAudioCallBack fn = audio_.Take();
    if (!fn)
        return 0;
    fn(port_, pcm, size, played_ms, bits_per_sample, audio_.user.load());
    return 1;
}

int CPortCallbacks::FireEncTypeChange()
{
    PlayEncTypeChangeCallBack fn = enc_type_change_.Take();
    if (!fn)
        return 0;
    fn(port_, enc_type_change_.user.load());
    return 1;
}

FileEndCall CPortCallbacks::TakeFileEnd()
{
    FileEndCall call;
    call.fn = file_end_.Take();
    call.user = file_end_.user.load();
    call.port = port_;
    return call;
}

int CPortCallbacks::FireDemux(const std::uint8_t* frame, std::uint32_t length, const PLAY_DEMUX_INFO* info)
{
    PlayDemuxCallBack fn = demux_.Take();
    if (!fn)
        return 0;
    fn(port_, frame, length, info, 0, demux_.user.load());
    return 1;
}

int CPortCallbacks::FireFileRef(std::uint32_t index_ready)
{
    if (PlayFileRefCallBackEx ex = file_ref_ex_.Take()) {
        ex(port_, file_ref_ex_.user.load(), index_ready);
        return 1;
    }
    PlayFileRefCallBack plain = file_ref_.Take();
    if (!plain)
        return 0;
    plain(port_, file_ref_.user.load());
    return 1;
}

int CPortCallbacks::FireSourceBufferIfLow(std::uint32_t remaining)
{
    if (remaining > source_buffer_threshold_.load() || source_buffer_armed_.load() == 0)
        return 0;
    PlaySourceBufCallBack fn = source_buffer_.Take();
    if (!fn)
        return 0;
    source_buffer_armed_.store(0);
    fn(port_, remaining, source_buffer_.user.load(), 0);
    return 1;
}

} // namespace engine
