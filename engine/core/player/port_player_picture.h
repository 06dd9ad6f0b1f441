// Picture adjustment of a port (brightness, contrast, saturation, hue),
// applied in place to each planar YUV 4:2:0 picture before it is shown.
#pragma once

#include <cstdint>

namespace engine {

struct PictureSize
{
    std::uint32_t width;
    std::uint32_t height;
};

// The recorder labels its 176 x 120 pictures 176 x 128.
PictureSize AdjustedPictureSize(std::uint32_t width, std::uint32_t height);

class PictureAdjustment
{
  public:
    // Caller's scale: 64 is neutral for each of the four values.
    void Set(std::uint32_t brightness, std::uint32_t contrast, std::uint32_t saturation, std::int32_t hue);
    void Get(std::uint32_t* brightness, std::uint32_t* contrast, std::uint32_t* saturation,
             std::uint32_t* hue) const;

    // The picture must hold width x height x 3/2 bytes of the adjusted size.
    void Apply(std::uint8_t* picture, PictureSize size) const;

    bool LumaNeutral() const { return brightness_offset_ == 0 && contrast_ == kNeutralContrast; }
    bool ChromaNeutral() const { return saturation_ == kNeutralSaturation && hue_degrees_ == 0; }

  private:
    static constexpr std::uint32_t kNeutralContrast = 128;
    static constexpr std::uint32_t kNeutralSaturation = 64;

    void ApplyLuma(std::uint8_t* luma, std::uint32_t count) const;
    void ApplyChroma(std::uint8_t* u_plane, std::uint8_t* v_plane, std::uint32_t count) const;

    std::int32_t brightness_offset_ = 0;
    std::uint32_t contrast_ = kNeutralContrast;
    std::uint32_t saturation_ = kNeutralSaturation;
    std::int32_t hue_degrees_ = 0;
};

} // namespace engine
