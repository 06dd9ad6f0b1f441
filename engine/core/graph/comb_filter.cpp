/*
 * Finds and smooths interlace combing in a luma plane, in place. The plane is walked in groups of
 * 8 lines and 4-byte columns, and 9 lines are read per group. A block counts as combed when at
 * least two of its seven line triples show a line that differs strongly from the next one while
 * the line two below is clearly closer. Each odd line of such a group then becomes the rounded
 * average of the lines around it.
 */
#include "engine/core/graph/comb_filter.h"

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

constexpr int kBlockWidth = 4;
constexpr int kGroupLines = 8;
constexpr int kLinesRead = kGroupLines + 1;
constexpr int kMinNearDifference = 18;
// far < near * 756 / 1024: the same field must be clearly more alike.
constexpr int kFarRatioNumerator = 756;
constexpr int kFarRatioShift = 10;
constexpr int kCombedTests = 2;

using Block = std::uint8_t[kLinesRead][kBlockWidth];

int block_sad(const std::uint8_t* a, const std::uint8_t* b)
{
    int sum = 0;
    for (int i = 0; i < kBlockWidth; ++i)
        sum += std::abs(a[i] - b[i]);
    return sum;
}

bool block_is_combed(const Block& lines)
{
    int passed = 0;
    for (int k = 0; k + 2 < kLinesRead; ++k) {
        const int near = block_sad(lines[k], lines[k + 1]);
        const int far = block_sad(lines[k], lines[k + 2]);
        // With near 40, the bound is (40 * 756) >> 10 = 29, so far must be at most 28; a near
        // under 18 never passes.
        if (near >= kMinNearDifference && far < ((near * kFarRatioNumerator) >> kFarRatioShift))
            ++passed;
    }
    return passed >= kCombedTests;
}

void decomb_block(std::uint8_t* luma, int width, int height, int y0, int x)
{
    Block lines;
    for (int k = 0; k < kLinesRead; ++k)
        std::copy_n(luma + std::min(y0 + k, height - 1) * width + x, kBlockWidth, lines[k]);
    if (!block_is_combed(lines))
        return;
    // The averages come from the copied lines, so the even lines used are never the ones already
    // rewritten.
    for (int k = 1; k < kLinesRead; k += 2) {
        if (y0 + k >= height)
            break;
        std::uint8_t* out = luma + (y0 + k) * width + x;
        for (int i = 0; i < kBlockWidth; ++i)
            out[i] = static_cast<std::uint8_t>((lines[k - 1][i] + lines[k + 1][i] + 1) / 2);
    }
}

} // namespace

void DecombFrame(std::uint8_t* luma, int width, int height)
{
    if (luma == nullptr || height < 1)
        return;
    for (int y0 = 0; y0 < height; y0 += kGroupLines)
        for (int x = kBlockWidth; x < width - kBlockWidth; x += kBlockWidth)
            decomb_block(luma, width, height, y0, x);
}

} // namespace engine
