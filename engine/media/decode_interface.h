// The engine's one way of turning a compressed frame into a picture or PCM.
// The play graph holds one decoder of each kind and drives it through this.
#pragma once

#include <cstdint>

namespace media {

// No data and deliberately no virtual destructor: owners destroy each
// decoder through its own type (only the audio decoder adds one).
class IDecode
{
  public:
    // Video: > 0 a picture is in out, 0 no picture this time, -2 the picture
    // size changed (see GetWidth/GetHeight), other negatives failure.
    virtual int32_t Decode(const uint8_t* data, int32_t length, uint8_t* out, int32_t param4,
                           int32_t param5) = 0;
    // 0 or greater = success, negative = failure.
    virtual int32_t Reset() = 0;
    virtual int32_t SetSize(int32_t width, int32_t height) = 0;
    // The last picture size the library reported.
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
};

} // namespace media
