/*
 * Captures mono PCM from the Windows wave mapper and hands each filled buffer to a user callback.
 * Open checks the format, opens the device with a static callback, prepares and queues
 * kBufferCount buffers, then starts recording. AudioInCallback routes each filled buffer to
 * OnBufferFilled, which passes on its bytes and queues it again. Close clears started_ before
 * resetting, then unprepares, closes and frees the headers.
 */
#include "engine/media/audio_capture.h"

#include <new>

namespace media {

CHI_PLAY_AudioIn::~CHI_PLAY_AudioIn()
{
    Close();
}

int32_t CHI_PLAY_AudioIn::Open(PlayAudioRecordCallBack callback, uint32_t bits_per_sample,
                               uint32_t samples_per_second, uint32_t buffer_length, uint32_t, void* user)
{
    // A second Open returns 0 and changes nothing.
    if (device_open_)
        return 0;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = samples_per_second;
    format.wBitsPerSample = static_cast<WORD>(bits_per_sample);
    // Integer division: 16 bits give 2 bytes a sample, 8 bits give 1.
    format.nBlockAlign = static_cast<WORD>(bits_per_sample / 8);
    format.nAvgBytesPerSec = format.nBlockAlign * samples_per_second;
    // WAVE_FORMAT_QUERY only asks whether the format could be opened; no device is opened.
    if (waveInOpen(nullptr, WAVE_MAPPER, &format, 0, 0, WAVE_FORMAT_QUERY) != MMSYSERR_NOERROR)
        return 0;
    // The instance value names this object, so that the callback can look at
    // the started flag before it touches a header that Close may have freed.
    if (waveInOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(&AudioInCallback),
                   reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
        device_ = nullptr;
        return 0;
    }
    device_open_ = true;
    // A length outside the allowed range falls back to the maximum, not the minimum.
    const uint32_t length = buffer_length >= kMinBufferBytes && buffer_length <= kMaxBufferBytes
                                ? buffer_length
                                : kMaxBufferBytes;
    if (PrepareAndQueueBuffers(length)) {
        // The callback is stored before start; buffers filled earlier are ignored because started_
        // is still false.
        callback_ = callback;
        user_ = user;
        if (waveInStart(device_) == MMSYSERR_NOERROR) {
            started_ = true;
            return 1;
        }
        // Queued buffers would keep the device from closing.
        waveInReset(device_);
    }
    // If queueing failed, UnprepareBuffers does nothing, since buffers_prepared_ was never set.
    UnprepareBuffers();
    CloseDevice();
    return 0;
}

bool CHI_PLAY_AudioIn::PrepareAndQueueBuffers(uint32_t buffer_length)
{
    // The reset returns any buffers still queued before they are prepared again.
    if (buffers_prepared_ || waveInReset(device_) != MMSYSERR_NOERROR)
        return false;
    // Headers are allocated once and reused; a later Open keeps the first Open's data pointers and
    // lengths.
    const bool fresh = headers_ == nullptr;
    if (fresh) {
        headers_ = new (std::nothrow) WAVEHDR[kBufferCount];
        if (!headers_)
            return false;
    }
    for (int i = 0; i < kBufferCount; ++i) {
        WAVEHDR& header = headers_[i];
        if (fresh) {
            header = WAVEHDR{};
            header.lpData = reinterpret_cast<LPSTR>(data_[i]);
            header.dwBufferLength = buffer_length;
            header.dwUser = reinterpret_cast<DWORD_PTR>(this);
        }
        waveInPrepareHeader(device_, &header, sizeof(WAVEHDR));
        waveInAddBuffer(device_, &header, sizeof(WAVEHDR));
    }
    buffers_prepared_ = true;
    return true;
}

void CHI_PLAY_AudioIn::UnprepareBuffers()
{
    if (!buffers_prepared_)
        return;
    for (int i = 0; i < kBufferCount; ++i)
        waveInUnprepareHeader(device_, &headers_[i], sizeof(WAVEHDR));
    buffers_prepared_ = false;
}

void CHI_PLAY_AudioIn::CloseDevice()
{
    // The handle is cleared only when the close succeeds; otherwise device_open_ stays true and
    // Open keeps returning 0.
    if (device_open_ && waveInClose(device_) == MMSYSERR_NOERROR) {
        device_ = nullptr;
        device_open_ = false;
    }
}

void CALLBACK CHI_PLAY_AudioIn::AudioInCallback(HWAVEIN, UINT message, DWORD_PTR instance, DWORD_PTR header,
                                                DWORD_PTR)
{
    // Only WIM_DATA is handled; open and close messages are ignored.
    if (message != WIM_DATA || !instance)
        return;
    reinterpret_cast<CHI_PLAY_AudioIn*>(instance)->OnBufferFilled(reinterpret_cast<WAVEHDR*>(header));
}

void CHI_PLAY_AudioIn::OnBufferFilled(WAVEHDR* header)
{
    // A buffer with no bytes recorded is neither passed on nor queued again.
    if (!started_ || !device_ || !header || !(header->dwFlags & WHDR_DONE) || header->dwBytesRecorded == 0)
        return;
    if (callback_)
        callback_(reinterpret_cast<const uint8_t*>(header->lpData), header->dwBytesRecorded, user_);
    // The buffer is prepared again and queued so the device keeps filling it.
    waveInPrepareHeader(device_, header, sizeof(WAVEHDR));
    waveInAddBuffer(device_, header, sizeof(WAVEHDR));
}

void CHI_PLAY_AudioIn::Close()
{
    if (started_) {
        // Cleared before the reset, so that the buffers it returns are neither
        // passed on nor queued again.
        started_ = false;
        waveInReset(device_);
    }
    UnprepareBuffers();
    CloseDevice();
    // The headers are freed only after the reset and unprepare, so the device holds none of them.
    delete[] headers_;
    headers_ = nullptr;
}

} // namespace media
