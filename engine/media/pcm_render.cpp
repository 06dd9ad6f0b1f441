/*
 * Plays PCM through the wave mapper on a ring of buffers. Write cuts the data into blocks of up to
 * kBufferBytes and copies each into the next buffer of the ring, after waiting on the device's
 * event while that buffer is still queued. The mutex keeps writers and DrainBuffers apart. Close
 * resets the device and unprepares every header before closing, so no header stays prepared
 * against a closed device.
 */
#include "engine/media/pcm_render.h"

#include <algorithm>
#include <cstring>

namespace media {
namespace {

// How long a writer waits for the device to finish a buffer before Write gives up with -1.
constexpr DWORD kFreeBufferWaitMs = 2000;

} // namespace

CPcmRender::CPcmRender()
    : buffer_done_(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      buffers_mutex_(CreateMutexA(nullptr, FALSE, nullptr))
{
    for (Buffer& buffer : buffers_) {
        buffer.header = WAVEHDR{};
        // Every buffer starts done, so the first writes find each one free without waiting.
        buffer.header.dwFlags = WHDR_DONE;
        buffer.prepared_for = nullptr;
    }
}

CPcmRender::~CPcmRender()
{
    Close();
    CloseHandle(buffer_done_);
    CloseHandle(buffers_mutex_);
}

int32_t CPcmRender::Open(uint32_t channels, uint32_t samples_per_second, uint32_t bits_per_sample, uint32_t)
{
    if (device_)
        return 0;
    channels_ = channels;
    bits_per_sample_ = bits_per_sample;
    samples_per_second_ = samples_per_second;
    format_.wFormatTag = WAVE_FORMAT_PCM;
    format_.nChannels = static_cast<WORD>(channels);
    format_.nSamplesPerSec = samples_per_second;
    // For example, 2 channels of 16 bits give a block of 4 bytes, and at 44100 samples a second
    // 176400 bytes a second.
    format_.nBlockAlign = static_cast<WORD>(bits_per_sample * channels / 8);
    format_.nAvgBytesPerSec = format_.nBlockAlign * samples_per_second;
    format_.wBitsPerSample = static_cast<WORD>(bits_per_sample);
    format_.cbSize = 18;
    // WAVE_FORMAT_QUERY only asks whether the mapper accepts the format; no device is opened.
    if (waveOutOpen(nullptr, WAVE_MAPPER, &format_, 0, 0, WAVE_FORMAT_QUERY) != MMSYSERR_NOERROR)
        return -1;
    // With CALLBACK_EVENT the device sets buffer_done_, among other times when it returns a played
    // buffer.
    if (waveOutOpen(&device_, WAVE_MAPPER, &format_, reinterpret_cast<DWORD_PTR>(buffer_done_), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        device_ = nullptr;
        return -1;
    }
    next_buffer_ = 0;
    return 0;
}

int32_t CPcmRender::Write(const uint8_t* data, int32_t length)
{
    if (!device_)
        return -1;
    WaitForSingleObject(buffers_mutex_, INFINITE);
    // Null data or a length of zero or less queues nothing, and Write returns 0.
    uint32_t remaining = data && length > 0 ? static_cast<uint32_t>(length) : 0;
    while (remaining > 0) {
        // On a timeout WaitForFreeBuffer has already released the mutex, so this return must not
        // release it again.
        if (!WaitForFreeBuffer())
            return -1;
        const uint32_t block = std::min(remaining, kBufferBytes);
        // A failed prepare or write stops the loop, but Write still returns 0.
        if (!QueueBlock(data, block))
            break;
        data += block;
        remaining -= block;
        // Advances only after a block is queued, so the ring order follows the device's playing
        // order.
        next_buffer_ = (next_buffer_ + 1) % kBufferCount;
    }
    ReleaseMutex(buffers_mutex_);
    return 0;
}

// Called with the mutex held; false (with the mutex released) when no buffer
// became free in time.
bool CPcmRender::WaitForFreeBuffer()
{
    // The flag is checked again after each wake, because the auto-reset event may have been set by
    // another buffer or by DrainBuffers.
    while (!IsFree(buffers_[next_buffer_])) {
        ReleaseMutex(buffers_mutex_);
        if (WaitForSingleObject(buffer_done_, kFreeBufferWaitMs) != WAIT_OBJECT_0)
            return false;
        WaitForSingleObject(buffers_mutex_, INFINITE);
    }
    return true;
}

bool CPcmRender::QueueBlock(const uint8_t* data, uint32_t length)
{
    Buffer& buffer = buffers_[next_buffer_];
    // A header must be unprepared, against the device it was prepared for, before it is reused.
    Unprepare(buffer);
    // Zeroing the header clears WHDR_DONE, so the buffer counts as busy until the device returns
    // it.
    buffer.header = WAVEHDR{};
    buffer.header.lpData = reinterpret_cast<LPSTR>(buffer.data);
    buffer.header.dwBufferLength = length;
    if (waveOutPrepareHeader(device_, &buffer.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
        return false;
    buffer.prepared_for = device_;
    std::memcpy(buffer.data, data, length);
    return waveOutWrite(device_, &buffer.header, sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
}

void CPcmRender::Unprepare(Buffer& buffer)
{
    if (!buffer.prepared_for)
        return;
    // Unprepare fails while the header is still playing; a reset returns it, and the unprepare is
    // tried again.
    while (waveOutUnprepareHeader(buffer.prepared_for, &buffer.header, sizeof(WAVEHDR)) ==
           WAVERR_STILLPLAYING)
        waveOutReset(buffer.prepared_for);
    buffer.prepared_for = nullptr;
}

void CPcmRender::DrainBuffers()
{
    // The reset happens outside the mutex and returns the queued buffers, so a writer waiting
    // under the released mutex can move on.
    if (device_)
        waveOutReset(device_);
    WaitForSingleObject(buffers_mutex_, INFINITE);
    if (device_) {
        for (Buffer& buffer : buffers_) {
            Unprepare(buffer);
            buffer.header.dwFlags = WHDR_DONE;
        }
    }
    ReleaseMutex(buffers_mutex_);
    next_buffer_ = 0;
    // A writer waiting for a free buffer must not wait for a device that is
    // going away.
    SetEvent(buffer_done_);
}

int32_t CPcmRender::Close()
{
    if (!device_)
        return -2;
    // This drain runs while device_ is still set, so the buffers are unprepared against the
    // device.
    DrainBuffers();
    while (waveOutClose(device_) == WAVERR_STILLPLAYING)
        waveOutReset(device_);
    device_ = nullptr;
    // With device_ now null, this drain only resets the ring position and wakes any waiting
    // writer.
    DrainBuffers();
    return 0;
}

} // namespace media
