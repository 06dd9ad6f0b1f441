// SHA-256 (FIPS 180-4), fed in pieces as a download is read back.
#pragma once

#include "platform/ui/wide_string.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrin {

class Sha256
{
  public:
    Sha256();
    void Update(const void* data, std::size_t size);
    std::array<std::uint8_t, 32> Final();

  private:
    void Block(const std::uint8_t* block);

    std::uint32_t m_state[8];
    std::uint8_t m_buffer[64];
    std::size_t m_buffered = 0;
    std::uint64_t m_length = 0;
};

// Lower-case hexadecimal.
std::string HexDigest(const std::array<std::uint8_t, 32>& digest);

// True when `expected` is 64 hexadecimal digits (either case) naming digest.
bool DigestEquals(const ui::WideString& expected, const std::array<std::uint8_t, 32>& digest);

} // namespace kestrin
