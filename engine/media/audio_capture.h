// Mono PCM capture from the default wave-in device: ten buffers circulate
// between the device and the caller's callback, which the platform calls on
// its own thread.
#pragma once

#include "engine/base/play_callbacks.h"

#include <windows.h>

#include <mmsystem.h>

#include <atomic>
#include <cstdint>

namespace media {

class CHI_PLAY_AudioIn
{
  public:
    static constexpr int kBufferCount = 10;
    static constexpr uint32_t kMaxBufferBytes = 4096;
    static constexpr uint32_t kMinBufferBytes = 320;

    CHI_PLAY_AudioIn() = default;
    virtual ~CHI_PLAY_AudioIn();
    CHI_PLAY_AudioIn(const CHI_PLAY_AudioIn&) = delete;
    CHI_PLAY_AudioIn& operator=(const CHI_PLAY_AudioIn&) = delete;

    // 1 when capture runs, 0 on any failure (also when already open).
    int32_t Open(PlayAudioRecordCallBack callback, uint32_t bits_per_sample, uint32_t samples_per_second,
                 uint32_t buffer_length, uint32_t reserved, void* user);
    // Stops and closes; safe in any state.
    void Close();

    // The buffer length in use since the last Open that prepared buffers.
    uint32_t buffer_length() const { return headers_ ? headers_[0].dwBufferLength : 0; }

  private:
    static void CALLBACK AudioInCallback(HWAVEIN device, UINT message, DWORD_PTR instance, DWORD_PTR header,
                                         DWORD_PTR);
    void OnBufferFilled(WAVEHDR* header);
    bool PrepareAndQueueBuffers(uint32_t buffer_length);
    void UnprepareBuffers();
    void CloseDevice();

    PlayAudioRecordCallBack callback_ = nullptr;
    void* user_ = nullptr;
    bool device_open_ = false;
    // Read by the platform's thread: buffers are passed on and re-queued only
    // while set.
    std::atomic<bool> started_{false};
    bool buffers_prepared_ = false;
    HWAVEIN device_ = nullptr;
    WAVEHDR* headers_ = nullptr;
    uint8_t data_[kBufferCount][kMaxBufferBytes]{};
};

} // namespace media
