// The recovery's frame check, one case per branch of its walk, with blocks
// built from the recorder's frame layouts (start code, code byte, length
// field) and the MPEG-4 group-of-pictures time code.
#include "diskaccess/frame_verifier.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dornick {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Gathers all text the verifier prints through Capture. Each fixture's constructor empties it, so
// a test's expected messages are only its own.
std::string g_printed;

void Capture(const char* text)
{
    g_printed += text;
}

// Stores v little-endian, so Put32(b, 4, 0x1FA) gives FA 01 00 00.
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// An FA frame of `length` bytes (8 + payload) at `at`.
void PutFa(Bytes& b, std::size_t at, std::uint32_t length)
{
    b[at] = 0;
    b[at + 1] = 0;
    b[at + 2] = 1;
    b[at + 3] = 0xFA;
    // The field counts only the payload: a 3000-byte frame stores 2992.
    Put32(b, at + 4, length - 8);
}

// An FB frame of `length` bytes (16-byte header, length field at 12).
void PutFb(Bytes& b, std::size_t at, std::uint32_t length)
{
    b[at] = 0;
    b[at + 1] = 0;
    b[at + 2] = 1;
    b[at + 3] = 0xFB;
    for (std::size_t i = 4; i < 12; ++i)
        b[at + i] = 0x11;
    // Eight filler bytes come first, then the payload length: a 500-byte frame stores 484.
    Put32(b, at + 12, length - 16);
}

// Object start code, its four bytes, then a group-of-pictures header with
// the time code h:m:s (marker bit set).
Bytes OldGroup(int h, int m, int s)
{
    // Hours take the top five bits of byte 12 and minutes span bytes 12 and 13. The marker bit
    // follows, then seconds across bytes 13 and 14: 10:00:10 gives 50 12 80.
    return Bytes{0, 0, 1, 0x00, 0x20, 0x21, 0x22, 0x23, 0, 0, 1, 0xB3,
                 static_cast<std::uint8_t>(h << 3 | m >> 3),
                 static_cast<std::uint8_t>((m & 7) << 5 | 1 << 4 | s >> 2), static_cast<std::uint8_t>((s & 3) << 6),
                 0x44, 0x44, 0x44};
}

class Verifier : public ::testing::Test
{
  protected:
    Verifier() { g_printed.clear(); }
    // The result and the valid length of one block.
    std::pair<int, std::uint32_t> Check(const Bytes& block, bool restart)
    {
        std::uint32_t len = static_cast<std::uint32_t>(block.size());
        const int result = verifier_.Verify(block.data(), &len, restart ? 1 : 0);
        return {result, len};
    }
    FrameVerifier verifier_{Capture};
};

TEST(FindStartCode, ReportsTheCodeAndCarriesBytesAcrossBuffers)
{
    const Bytes first = {0x55, 0x00, 0x00};
    const Bytes second = {0x01, 0xFA, 0x77};
    // All four bytes are nonzero, so the carry starts with no partial start code.
    std::uint32_t carry = 0xFFFFFFFF;
    EXPECT_EQ(FindStartCode(3, first.data(), &carry), -1) << "length - 4 without a code";
    EXPECT_EQ(FindStartCode(3, second.data(), &carry), -2) << "the code began two bytes before this buffer";
    // The carry stops at the code byte FA instead of taking in the 0x77 after it.
    EXPECT_EQ(carry, 0x1FAu);
    // An empty buffer follows the no-code rule: 0 - 4.
    EXPECT_EQ(FindStartCode(0, second.data(), &carry), -4);
}

TEST_F(Verifier, ABlockWithoutStartCodeHoldsNoWholeFrame)
{
    EXPECT_EQ(Check(Bytes(8192, 0x55), true), std::make_pair(0, 0u));
    EXPECT_EQ(Check(Bytes(), true), std::make_pair(0, 0u));
}

TEST_F(Verifier, WholeFramesEndBeforeTheFrameTheBlockCuts)
{
    Bytes block(8192, 0x33);
    PutFa(block, 0, 3000);
    PutFa(block, 3000, 3000);
    PutFa(block, 6000, 4000); // runs 1808 bytes into the next block
    // The valid length is one less than the offset of the first frame the block cuts, so a cut
    // frame at 6000 gives 5999. A block where no frame ends gives 0.
    EXPECT_EQ(Check(block, true), std::make_pair(0, 5999u));
    Bytes next(8192, 0x33);
    // The cut frame ends at 6000 + 4000 - 8192 = 1808 of the next block.
    PutFa(next, 1808, 100);
    PutFa(next, 1908, 7000);
    EXPECT_EQ(Check(next, false), std::make_pair(0, 1907u)) << "the expected header is found and walked on";
}

TEST_F(Verifier, AnFbHeaderSplitByTheBlockEndIsCompletedByTheNextBlock)
{
    Bytes block(8192, 0x33);
    // Ten bytes are fewer than the FB frame's 16-byte header.
    PutFa(block, 0, 8182); // the next frame's header begins 10 bytes before the end
    Bytes header(16, 0);
    PutFb(header, 0, 500);
    std::copy(header.begin(), header.begin() + 10, block.begin() + 8182);
    EXPECT_EQ(Check(block, true), std::make_pair(0, 8181u)) << "the cut header's bytes are saved";
    Bytes next(8192, 0x33);
    std::copy(header.begin() + 10, header.end(), next.begin());
    PutFa(next, 490, 8000); // the FB frame's end, 500 - 10 bytes in
    // The FB frame ends at 490, and the 8000-byte frame there is cut, so the length is 489.
    EXPECT_EQ(Check(next, false), std::make_pair(0, 489u));
    EXPECT_EQ(g_printed, "");
}

TEST_F(Verifier, ABadHeaderWhereTheFrameLengthPointsStopsTheScan)
{
    Bytes block(8192, 0x33);
    PutFa(block, 0, 100);
    PutFa(block, 100, 200); // the header expected at 300 is not there
    // Only the first frame is confirmed by a header at its end, so the length stops at 99 and the
    // result is -1.
    EXPECT_EQ(Check(block, true), std::make_pair(-1, 99u));
    // The printed 12c is hex for 300, where the second frame's length points.
    EXPECT_EQ(g_printed, "my god after a frame is not aframe expectNextHead 12c\n");
}

TEST_F(Verifier, ANewFrameInsideALongFrameStopsTheScan)
{
    Bytes block(8192, 0x33);
    PutFa(block, 0, 20000);
    // 20000 bytes outrun the block, so no frame ends in it.
    EXPECT_EQ(Check(block, true), std::make_pair(0, 0u));
    Bytes inside(8192, 0x33);
    PutFa(inside, 4000, 100);
    EXPECT_EQ(Check(inside, false).first, -1);
    // 2e20 is hex for 11808 = 20000 - 8192, the frame's end counted in this block. The code at
    // 4000 comes before it.
    EXPECT_EQ(g_printed, "get frame in other frame  MP4Code is fa expectNextHead is 2e20\n");
}

TEST_F(Verifier, AFourGigabyteLengthFieldDoesNotWrap)
{
    Bytes block(8192, 0x33);
    PutFb(block, 0, 16);
    Put32(block, 12, 0xFFFFFFFF);
    // The frame's end, 16 + 0xFFFFFFFF, needs more than 32 bits. A wrapped end would be 15, inside
    // this block.
    EXPECT_EQ(Check(block, true), std::make_pair(0, 0u));
    EXPECT_EQ(Check(Bytes(8192, 0x33), false), std::make_pair(0, 0u)) << "still inside the frame";
}

TEST_F(Verifier, AShortLastBlockIsNotReadPast)
{
    Bytes block(8192, 0x33);
    PutFa(block, 0, 8186);
    Bytes header(16, 0);
    PutFb(header, 0, 500);
    std::copy(header.begin(), header.begin() + 6, block.begin() + 8186);
    Check(block, true);
    const Bytes tail(header.begin() + 6, header.begin() + 9); // three bytes: the header stays incomplete
    // Six plus three is nine of the header's 16 bytes. The tail is its own three-byte vector, so
    // the verifier must not look further.
    EXPECT_EQ(Check(tail, false), std::make_pair(0, 0u));
}

struct GroupCase
{
    // The second group's minutes and seconds, counted after 10:00:00, and the result expected.
    int minute, second;
    int result;
};

class GroupTimes : public Verifier, public ::testing::WithParamInterface<GroupCase>
{
};

TEST_P(GroupTimes, OldMpeg4GroupsMayBeAtMostTenSecondsApart)
{
    Bytes block = OldGroup(10, 0, 0);
    block.resize(100, 0x44);
    const Bytes second = OldGroup(10, GetParam().minute, GetParam().second);
    block.insert(block.end(), second.begin(), second.end());
    block.resize(400, 0x44);
    const auto [result, len] = Check(block, true);
    EXPECT_EQ(result, GetParam().result);
    if (result == 0)
        EXPECT_EQ(len, 99u) << "valid up to the second object code";
    else
        EXPECT_EQ(g_printed, " time out old mpeg4 error  \n");
}

// The gaps are 10, 11, 0 and 60 seconds: ten or fewer passes, more fails.
INSTANTIATE_TEST_SUITE_P(Verifier, GroupTimes,
                         ::testing::Values(GroupCase{0, 10, 0}, GroupCase{0, 11, -1}, GroupCase{0, 0, 0},
                                           GroupCase{1, 0, -1}));

TEST_F(Verifier, AStartCodeFrameAfterAnObjectCodeStopsTheScan)
{
    Bytes old = OldGroup(10, 0, 0);
    old.resize(300, 0x44);
    // This block only opens a run of object-code groups for the next one.
    EXPECT_EQ(Check(old, true).first, 0);
    Bytes block(300, 0x44);
    block[50] = 0;
    block[51] = 0;
    block[52] = 1;
    block[53] = 0xF2;
    // The run is rejected at once, leaving no valid bytes.
    EXPECT_EQ(Check(block, false), std::make_pair(-1, 0u));
    EXPECT_EQ(g_printed, "old code to new\n");
    EXPECT_EQ(Check(Bytes(300, 0x44), false), std::make_pair(0, 0u)) << "a failed run starts afresh";
}

} // namespace
} // namespace dornick
