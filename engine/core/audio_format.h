// Sample-rate codes and sample widths shared by the recorder's stream forms.
#pragma once

#include <cstdint>

namespace engine {

std::uint32_t SamplesPerSecondFromCode(std::uint32_t code);

// Encode types 7 and 30 carry 8-bit samples, all others 16-bit.
std::uint32_t BitsPerSampleForEncodeType(std::uint32_t encode_type);

} // namespace engine
