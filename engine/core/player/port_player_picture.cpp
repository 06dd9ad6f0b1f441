/*
 * Adjusts a planar YUV 4:2:0 picture in place. Set turns the caller's four values, each neutral at
 * 64, into a brightness offset, a contrast factor, a saturation factor and a hue angle. Apply
 * changes the luma plane only when brightness or contrast is off neutral, and the two chroma
 * planes only when saturation or hue is. The chroma pass rotates each (U, V) pair by the hue
 * angle, using cosine and sine tables built once on first use.
 */
#include "engine/core/player/port_player_picture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr int kHueLimit = 180;
constexpr double kPi = 3.1415926;

struct HueTables
{
    std::array<std::int32_t, 2 * kHueLimit + 1> cosine;
    std::array<std::int32_t, 2 * kHueLimit + 1> sine;
};

// Built on the first call. Entry i holds 128 times the cosine and sine of i − 180 degrees, so the
// 361 entries cover −180..180.
const HueTables& hue_tables()
{
    static const HueTables tables = [] {
        HueTables t{};
        for (int degrees = -kHueLimit; degrees <= kHueLimit; ++degrees) {
            const double radians = degrees * kPi / 180.0;
            t.cosine[degrees + kHueLimit] = static_cast<std::int32_t>(128.0 * std::cos(radians));
            t.sine[degrees + kHueLimit] = static_cast<std::int32_t>(128.0 * std::sin(radians));
        }
        return t;
    }();
    return tables;
}

std::uint8_t clamp_sample(std::int64_t value)
{
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255));
}

} // namespace

PictureSize AdjustedPictureSize(std::uint32_t width, std::uint32_t height)
{
    if (width == 176 && height == 128)
        return {176, 120};
    return {width, height};
}

void PictureAdjustment::Set(std::uint32_t brightness, std::uint32_t contrast, std::uint32_t saturation,
                            std::int32_t hue)
{
    // With 64 on each scale, brightness is 4·64 − 256 = 0, contrast is 128 and hue is 45·64/16 −
    // 180 = 0, which matches the neutral checks.
    brightness_offset_ = static_cast<std::int32_t>(4 * brightness) - 256;
    contrast_ = 2 * contrast;
    saturation_ = saturation;
    hue_degrees_ = (45 * hue) / 16 - kHueLimit;
}

void PictureAdjustment::Get(std::uint32_t* brightness, std::uint32_t* contrast, std::uint32_t* saturation,
                            std::uint32_t* hue) const
{
    *brightness = static_cast<std::uint32_t>(brightness_offset_ + 256) / 4;
    *contrast = contrast_ / 2;
    *saturation = saturation_;
    *hue = static_cast<std::uint32_t>((hue_degrees_ + kHueLimit) * 16 / 45);
}

void PictureAdjustment::Apply(std::uint8_t* picture, PictureSize size) const
{
    const std::uint32_t luma_size = size.width * size.height;
    if (!LumaNeutral())
        ApplyLuma(picture, luma_size);
    if (!ChromaNeutral()) {
        // The U plane follows the luma plane, and the V plane starts a quarter of the luma size
        // after it. For 176 × 120, luma is 21120 bytes, each chroma plane is 88·60 = 5280, and V
        // starts at 26400.
        const std::uint32_t chroma_size = (size.width / 2) * (size.height / 2);
        ApplyChroma(picture + luma_size, picture + luma_size * 5 / 4, chroma_size);
    }
}

void PictureAdjustment::ApplyLuma(std::uint8_t* luma, std::uint32_t count) const
{
    // 16-bit lane arithmetic: the product wraps before the shift.
    const auto contrast = static_cast<std::uint16_t>(contrast_);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The 64 rounds the division by 128. At neutral contrast 128, a sample of 200 gives (25600
        // + 64) >> 7 = 200.
        const auto scaled = static_cast<std::uint16_t>(luma[i] * contrast + 64);
        luma[i] = clamp_sample((scaled >> 7) + brightness_offset_);
    }
}

void PictureAdjustment::ApplyChroma(std::uint8_t* u_plane, std::uint8_t* v_plane, std::uint32_t count) const
{
    const HueTables& tables = hue_tables();
    // Hue values above 128 on the caller's scale come out past 180 degrees (129 gives 182), so the
    // table index is clamped.
    const int entry = std::clamp(hue_degrees_, -kHueLimit, kHueLimit) + kHueLimit;
    const std::int64_t c = tables.cosine[entry];
    const std::int64_t s = tables.sine[entry];
    // Saturation products are kept wide and clamped: wrapped 16-bit lanes
    // would turn strong colours into their opposites.
    const std::int64_t saturation = saturation_;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int64_t u = std::int64_t{u_plane[i]} - 128;
        const std::int64_t v = std::int64_t{v_plane[i]} - 128;
        const std::int64_t rotated_u = ((u * c) >> 7) + ((v * s) >> 7);
        const std::int64_t rotated_v = ((v * c) >> 7) - ((u * s) >> 7);
        // Saturation scales in 64ths: at 32, a rotated U of 40 becomes 20 and is stored as 148.
        u_plane[i] = clamp_sample(((rotated_u * saturation) >> 6) + 128);
        v_plane[i] = clamp_sample(((rotated_v * saturation) >> 6) + 128);
    }
}

} // namespace engine
