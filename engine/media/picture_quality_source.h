// Where a decoder reads the picture quality its port was given by
// PLAY_SetPicQuality.
#pragma once

#include <cstdint>

namespace media {

class PictureQualitySource
{
  public:
    virtual std::uint32_t PictureQuality() const = 0;

  protected:
    ~PictureQualitySource() = default;
};

} // namespace media
