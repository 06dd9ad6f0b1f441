/*
 * Checks that DecombFrame finds combed blocks in a luma plane and smooths only them. The picture
 * is split into lines repeated across its width, so a block's decision follows from a few line
 * values. Odd lines of a combed block become the rounded-up average of their even neighbours,
 * while even lines, the columns outside the blocks and the bytes after the plane stay unchanged.
 * Widths too small for a block and a zero height leave the plane alone.
 */
#include "engine/core/graph/comb_filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

constexpr int kWidth = 16; // blocks at x = 4 and x = 8; columns 0..3 and 12..15 are left
constexpr int kHeight = 16;

// A luma plane followed by one line of "chroma" that must stay untouched.
struct Picture
{
    // The plane has kHeight luma lines plus one extra line, all starting at 0x80. The extra line
    // shows any write past the plane.
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>((kHeight + 1) * kWidth, 0x80);

    std::uint8_t* luma() { return bytes.data(); }
    std::uint8_t at(int x, int y) const { return bytes[y * kWidth + x]; }
    void fill_line(int y, std::uint8_t value)
    {
        for (int x = 0; x < kWidth; ++x)
            bytes[y * kWidth + x] = value;
    }
};

// Line y takes line_values[y modulo count], so an 8-value list repeats every 8 lines.
Picture with_lines(const std::vector<std::uint8_t>& line_values)
{
    Picture picture;
    for (int y = 0; y < kHeight; ++y)
        picture.fill_line(y, line_values[y % line_values.size()]);
    return picture;
}

// Matching field pairs look the same as a still picture, so nothing may change.
TEST(CombFilter, StillPictureIsUnchanged)
{
    Picture picture;
    for (std::size_t i = 0; i < picture.bytes.size(); ++i)
        picture.bytes[i] = static_cast<std::uint8_t>(i * 7);
    // Identical fields: every odd line repeats the even line above it.
    for (int y = 1; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; ++x)
            picture.bytes[y * kWidth + x] = picture.at(x, y - 1);
    const Picture before = picture;
    DecombFrame(picture.luma(), kWidth, kHeight);
    EXPECT_EQ(picture.bytes, before.bytes);
}

// Columns 4 to 11 are filtered: each odd white line becomes the average of two black lines, which
// is 0.
TEST(CombFilter, BlackAndWhiteStripesBecomeBlackInsideTheFilteredColumns)
{
    Picture picture = with_lines({0x00, 0xFF});
    DecombFrame(picture.luma(), kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const std::uint8_t stripe = y % 2 ? 0xFF : 0x00;
        for (int x = 0; x < kWidth; ++x) {
            const bool filtered = x >= 4 && x < 12;
            // The last group's ninth line repeats line 15 (white): avg(0, 255) rounds up.
            const std::uint8_t expected = !filtered ? stripe : y == kHeight - 1 ? 0x80 : 0x00;
            EXPECT_EQ(picture.at(x, y), expected) << "x " << x << " y " << y;
        }
    }
    for (int x = 0; x < kWidth; ++x)
        EXPECT_EQ(picture.at(x, kHeight), 0x80) << "chroma byte " << x;
}

struct BlockCase
{
    const char* name;
    std::vector<std::uint8_t> lines; // values of lines 0..7 of each group, repeating
    bool combed;
};

// With combed, lines 1, 3 and 5 become the rounded-up average of their neighbours.
TEST(CombFilter, BlockDecisionFollowsTheNearAndFarThresholds)
{
    const BlockCase cases[] = {
        {"near 4 x 4 = 16 is below 18", {10, 14, 10, 14, 10, 14, 10, 14}, false},
        {"near 4 x 5 = 20 passes", {10, 15, 10, 15, 10, 15, 10, 15}, true},
        {"one odd line differs: a single test passes", {50, 50, 50, 50, 50, 50, 50, 90}, false},
        {"two odd lines differ: two tests pass", {50, 50, 50, 50, 50, 90, 50, 90}, true},
        {"a vertical ramp: far is larger than near", {0, 30, 60, 90, 120, 90, 60, 30}, false},
        // Test 5 always passes here; test 4 (near 400) passes only while far < 400 * 756 / 1024 = 295.
        {"far 292 passes", {0, 0, 0, 0, 0, 100, 73, 100}, true},
        {"far 296 fails", {0, 0, 0, 0, 0, 100, 74, 100}, false},
    };
    for (const BlockCase& c : cases) {
        Picture picture = with_lines(c.lines);
        // A height of 8 makes a single group of lines.
        DecombFrame(picture.luma(), kWidth, 8);
        for (int y = 1; y < 7; y += 2) {
            // Rounded up: for example, (10 + 10 + 1) / 2 = 10 and (0 + 255 + 1) / 2 = 128.
            const int average = (c.lines[y - 1] + c.lines[y + 1] + 1) / 2;
            EXPECT_EQ(picture.at(4, y), c.combed ? average : c.lines[y]) << c.name << ", line " << y;
        }
        for (int y = 0; y < 8; y += 2)
            EXPECT_EQ(picture.at(4, y), c.lines[y]) << c.name << ", even line " << y;
    }
}

// Widths 4 and 8 hold no full filtered block, so the stripes survive.
TEST(CombFilter, NarrowOrEmptyPicturesAreLeftAlone)
{
    for (const int width : {4, 8}) {
        std::vector<std::uint8_t> stripes(width * 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < width; ++x)
                stripes[y * width + x] = y % 2 ? 0xFF : 0x00;
        const auto before = stripes;
        DecombFrame(stripes.data(), width, 16);
        EXPECT_EQ(stripes, before) << "width " << width;
    }
    Picture picture = with_lines({0x00, 0xFF});
    const Picture before = picture;
    // A zero height touches nothing, not even the line after the plane.
    DecombFrame(picture.luma(), kWidth, 0);
    EXPECT_EQ(picture.bytes, before.bytes);
}

} // namespace
} // namespace engine
