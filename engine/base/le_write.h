// Little-endian field writes into the records the engine builds (BMP and
// AVI headers).
#pragma once

#include <cstdint>

namespace engine {

inline void PutLe16(std::uint8_t* out, std::uint32_t value)
{
    out[0] = std::uint8_t(value);
    out[1] = std::uint8_t(value >> 8);
}

inline void PutLe32(std::uint8_t* out, std::uint32_t value)
{
    PutLe16(out, value);
    PutLe16(out + 2, value >> 16);
}

} // namespace engine
