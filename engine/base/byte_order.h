// Little-endian field reads of the recorder's formats; start codes and
// fourccs are big-endian words (the first byte is the most significant).
#pragma once

#include <cstdint>

namespace engine {

inline std::uint32_t ReadLe16(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8);
}

inline std::uint32_t ReadLe32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

inline std::uint32_t ReadBe32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

constexpr std::uint32_t FourCc(char a, char b, char c, char d)
{
    return (std::uint32_t(std::uint8_t(a)) << 24) | (std::uint32_t(std::uint8_t(b)) << 16) |
           (std::uint32_t(std::uint8_t(c)) << 8) | std::uint8_t(d);
}

constexpr std::uint32_t StartCode(std::uint8_t code)
{
    return 0x00000100u | code;
}

} // namespace engine
