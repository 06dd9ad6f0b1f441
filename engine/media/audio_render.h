// The interface of the wave-out PCM output of a render manager.
#pragma once

#include <cstdint>

namespace media {

class CAudioRender
{
  public:
    // 0 when open, -1 when the wave device refuses the format.
    virtual int32_t Open(uint32_t channels, uint32_t samples_per_second, uint32_t bits_per_sample,
                         uint32_t reserved) = 0;
    // 0, or -2 when not open.
    virtual int32_t Close() = 0;
    // 0, or -1 when not open or when no buffer became free in time.
    virtual int32_t Write(const uint8_t* data, int32_t length) = 0;
    virtual void Stop() = 0;
    virtual ~CAudioRender() = default;
};

} // namespace media
