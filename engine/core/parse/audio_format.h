// Sample-rate codes and sample widths shared by the recorder's stream forms.
#pragma once

#include <cstdint>

#include "engine/core/parse/frame_info.h"

namespace engine {

std::uint32_t SamplesPerSecondFromCode(std::uint32_t code);

// Encode types 7 and 30 carry 8-bit samples, all others 16-bit.
std::uint32_t BitsPerSampleForEncodeType(std::uint32_t encode_type);

// The audio fields of the device's one-channel audio frames.
void SetDeviceAudio(TQ_FRAME_INFO& frame, std::uint32_t encode_type, std::uint32_t rate_code);

} // namespace engine
