// Proves that the build runs its tests and, on the host, that the sanitizers
// are really linked in: an out-of-bounds read must abort the child process.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(BuildSanity, LittleEndianTarget)
{
    const std::uint32_t word = 0x41565154; // "TQAV" read as a little-endian word
    const auto* bytes = reinterpret_cast<const unsigned char*>(&word);
    EXPECT_EQ(bytes[0], 'T');
    EXPECT_EQ(bytes[3], 'A');
}

#if defined(__SANITIZE_ADDRESS__)
int ReadPastEnd(const std::vector<int>& values)
{
    return values.data()[values.size()];
}

TEST(BuildSanity, AddressSanitizerCatchesOverrun)
{
    std::vector<int> values(4, 7);
    EXPECT_DEATH(ReadPastEnd(values), "heap-buffer-overflow");
}
#endif

} // namespace
