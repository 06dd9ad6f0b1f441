// Wave-out PCM output: sound is queued in four buffers of 32768 bytes on the
// wave mapper, which signals an event whenever it finishes one.
#pragma once

#include "engine/media/audio_render.h"

#include <windows.h>

#include <mmsystem.h>

namespace media {

class CPcmRender final : public CAudioRender
{
  public:
    static constexpr int kBufferCount = 4;
    static constexpr uint32_t kBufferBytes = 32768;

    CPcmRender();
    ~CPcmRender() override;
    CPcmRender(const CPcmRender&) = delete;
    CPcmRender& operator=(const CPcmRender&) = delete;

    int32_t Open(uint32_t channels, uint32_t samples_per_second, uint32_t bits_per_sample,
                 uint32_t reserved) override;
    int32_t Close() override;
    int32_t Write(const uint8_t* data, int32_t length) override;
    void Stop() override {}

    bool IsOpen() const { return device_ != nullptr; }
    uint32_t channels() const { return channels_; }
    uint32_t bits_per_sample() const { return bits_per_sample_; }
    uint32_t samples_per_second() const { return samples_per_second_; }
    // The byte count last handed to the device in a buffer.
    uint32_t QueuedLength(int buffer) const { return buffers_[buffer].header.dwBufferLength; }

  private:
    struct Buffer
    {
        WAVEHDR header;
        // The device the header is prepared for; null when not prepared.
        HWAVEOUT prepared_for;
        uint8_t data[kBufferBytes];
    };

    static bool IsFree(const Buffer& buffer) { return (buffer.header.dwFlags & WHDR_DONE) != 0; }
    bool WaitForFreeBuffer();
    bool QueueBlock(const uint8_t* data, uint32_t length);
    void Unprepare(Buffer& buffer);
    void DrainBuffers();

    uint32_t channels_ = 0;
    uint32_t bits_per_sample_ = 0;
    uint32_t samples_per_second_ = 0;
    WAVEFORMATEX format_{};
    HWAVEOUT device_ = nullptr;
    HANDLE buffer_done_;
    HANDLE buffers_mutex_;
    int next_buffer_ = 0;
    Buffer buffers_[kBufferCount];
};

} // namespace media
