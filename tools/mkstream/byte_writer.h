// Little-endian appends for building stream fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkstream {

using Bytes = std::vector<std::uint8_t>;

inline void PutU8(Bytes& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
}

inline void PutLe16(Bytes& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

inline void PutLe32(Bytes& out, std::uint32_t v)
{
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

inline void PutLe64(Bytes& out, std::uint64_t v)
{
    PutLe32(out, std::uint32_t(v));
    PutLe32(out, std::uint32_t(v >> 32));
}

inline void PutBe16(Bytes& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

inline void PutText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

inline void PutBytes(Bytes& out, const Bytes& bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

inline void PutStartCode(Bytes& out, std::uint8_t code)
{
    out.insert(out.end(), {0x00, 0x00, 0x01, code});
}

// Payload bytes that never form a start code (no two zero bytes in a row).
Bytes Payload(std::size_t size, std::uint8_t seed);

} // namespace mkstream
