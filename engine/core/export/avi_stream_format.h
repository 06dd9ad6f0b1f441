// The stream records of the engine's AVI files: "vids" with a bitmap header
// naming the video codec, "auds" with a mono PCM wave format.
#pragma once

#include "engine/core/export/avi_platform.h"

#include <cstdint>
#include <optional>

namespace engine {

constexpr std::uint32_t AviFourCc(char a, char b, char c, char d)
{
    return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8 |
           std::uint32_t(std::uint8_t(c)) << 16 | std::uint32_t(std::uint8_t(d)) << 24;
}

constexpr std::uint32_t kAviHandlerMpeg4 = AviFourCc('X', 'V', 'I', 'D');
constexpr std::uint32_t kAviHandlerH264 = AviFourCc('h', '2', '6', '4');

// Encode type 1 is MPEG-4; every other video encode type is copied as H.264.
std::uint32_t AviVideoHandler(std::uint32_t encode_type);

AviStreamFormat AviVideoFormat(std::uint32_t handler, std::uint32_t width, std::uint32_t height,
                               std::uint32_t frame_rate);

// None for sound that has no whole bytes per sample or no sample rate.
std::optional<AviStreamFormat> AviSoundFormat(std::uint32_t bits_per_sample,
                                              std::uint32_t samples_per_second);

} // namespace engine
