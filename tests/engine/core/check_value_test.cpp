/*
 * Checks two check values over byte buffers. Crc32 must give the standard check value and catch
 * single-bit flips. WordSum32 must sum little-endian 32-bit words modulo 2^32 and zero-extend a
 * trailing partial word.
 */
#include "engine/core/parse/check_value.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(CheckValue, Crc32OfTheStandardCheckString)
{
    const std::string text = "123456789";
    // An empty input gives 0.
    EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0xCBF43926u);
    EXPECT_EQ(Crc32(nullptr, 0), 0u);
}

TEST(CheckValue, Crc32FlagsAFlippedByte)
{
    std::vector<std::uint8_t> data(1000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = std::uint8_t(i * 7);
    const std::uint32_t good = Crc32(data.data(), data.size());
    // Each flip is undone before the next, so every check changes exactly one bit from the good
    // buffer.
    for (std::size_t at : {std::size_t(0), std::size_t(499), std::size_t(999)}) {
        data[at] ^= 0x01;
        EXPECT_NE(Crc32(data.data(), data.size()), good) << at;
        data[at] ^= 0x01;
    }
}

TEST(CheckValue, WordSumZeroExtendsTheLastPartialWord)
{
    const std::uint8_t five[] = {0x01, 0x00, 0x00, 0x00, 0x02};
    // The words are 1 and 0x02 zero-extended to 2, which sum to 3.
    EXPECT_EQ(WordSum32(five, 5), 3u);
    EXPECT_EQ(WordSum32(five, 0), 0u);
    const std::uint8_t wraps[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01};
    // 0xFFFFFFFF + 2 wraps to 1. Adding the partial word 01 01 01, read as 0x00010101, gives
    // 0x00010102.
    EXPECT_EQ(WordSum32(wraps, sizeof(wraps)), 0x00010102u);
}

} // namespace
} // namespace engine
