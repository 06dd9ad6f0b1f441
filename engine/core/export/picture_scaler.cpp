/*
 * Scales a planar 4:2:0 picture to another size with a six-tap filter, the luma plane and then
 * each half-size chroma plane. Each plane is first filtered across every row into a padded work
 * buffer, then down every column of that buffer. Positions run in 1/1024 of a source sample, and
 * their fractional part picks the filter phase. Each side of both pictures must lie between 2 and
 * 8192.
 */
#include "engine/core/export/picture_scaler.h"

#include <algorithm>
#include <new>
#include <vector>

namespace engine {
namespace {

// Three edge samples repeated on each side let the six-tap window run past the ends of a row or
// column.
constexpr int kPadding = 3; // samples repeated before and after a row or column
constexpr std::uint32_t kPositionOne = 1024;
// Keeps positions and plane sizes well inside 32 bits.
constexpr std::uint32_t kLargestSide = 8192;

// One row per phase; Filter weighs kScalerTaps samples by it and divides by 256.
constexpr std::int16_t kCoefficients[kScalerPhases][kScalerTaps] = {
    {0, -3, 256, 4, -1, 0},     {1, -5, 255, 6, -1, 0},     {1, -9, 254, 12, -2, 0},
    {2, -13, 251, 19, -3, 0},   {2, -17, 247, 27, -4, 1},   {2, -19, 243, 36, -6, 0},
    {3, -22, 237, 45, -8, 1},   {3, -24, 231, 54, -9, 1},   {3, -25, 224, 64, -11, 1},
    {3, -25, 216, 74, -13, 1},  {3, -27, 208, 86, -15, 1},  {3, -27, 199, 95, -16, 2},
    {3, -27, 190, 106, -18, 2}, {3, -27, 181, 117, -20, 2}, {3, -26, 170, 128, -21, 2},
    {3, -25, 160, 139, -23, 2}, {3, -24, 149, 149, -24, 3}, {2, -23, 139, 160, -25, 3},
    {2, -21, 128, 170, -26, 3}, {2, -20, 117, 180, -26, 3}, {2, -18, 106, 190, -27, 3},
    {2, -16, 95, 199, -27, 3},  {1, -15, 85, 208, -26, 3},  {1, -13, 75, 216, -26, 3},
    {1, -11, 64, 224, -25, 3},  {1, -9, 54, 231, -24, 3},   {1, -8, 45, 237, -22, 3},
    {0, -6, 36, 243, -19, 2},   {1, -4, 27, 247, -17, 2},   {0, -3, 19, 251, -13, 2},
    {0, -2, 12, 254, -9, 1},    {0, -1, 6, 255, -5, 1},
};

std::uint8_t Filter(const std::uint8_t* samples, std::size_t spacing, int phase)
{
    const std::int16_t* taps = kCoefficients[phase];
    int sum = 0;
    for (int k = 0; k < kScalerTaps; ++k)
        sum += samples[k * spacing] * taps[k];
    // Negative sums round toward zero and clamp to 0; sums above 255 x 256 clamp to 255.
    return std::uint8_t(std::clamp(sum / 256, 0, 255));
}

void ScalePlane(const std::uint8_t* source, std::uint32_t sw, std::uint32_t sh, std::uint8_t* destination,
                std::uint32_t tw, std::uint32_t th)
{
    std::vector<std::uint8_t> line(sw + 2 * kPadding);
    // Three padding rows above and below the sh scaled rows, each tw wide.
    std::vector<std::uint8_t> work(std::size_t(sh + 2 * kPadding) * tw);
    // Source samples per destination sample in 1/1024 units, e.g. 640 to 320 gives 2048.
    const std::uint32_t across = ScalerStep(sw, tw);
    for (std::uint32_t row = 0; row < sh; ++row) {
        const std::uint8_t* in = source + std::size_t(row) * sw;
        // Pads the row with copies of its first and last samples.
        std::fill_n(line.begin(), kPadding, in[0]);
        std::copy_n(in, sw, line.begin() + kPadding);
        std::fill_n(line.begin() + kPadding + sw, kPadding, in[sw - 1]);
        std::uint8_t* out = work.data() + std::size_t(row + kPadding) * tw;
        for (std::uint32_t x = 0; x < tw; ++x) {
            const std::uint32_t p = x * across;
            // The window starts one after p >> 10 in the padded line, so its third tap lands on
            // source sample p >> 10, and even at the last x it stays within the sw + 6 samples.
            out[x] = Filter(line.data() + (p >> 10) + 1, 1, ScalerPhase(across, x));
        }
    }
    // Top and bottom padding rows copy the first and last scaled rows for the vertical pass.
    for (int pad = 0; pad < kPadding; ++pad) {
        std::copy_n(work.data() + std::size_t(kPadding) * tw, tw, work.data() + std::size_t(pad) * tw);
        std::copy_n(work.data() + std::size_t(sh + kPadding - 1) * tw, tw,
                    work.data() + std::size_t(sh + kPadding + pad) * tw);
    }
    const std::uint32_t down = ScalerStep(sh, th);
    for (std::uint32_t y = 0; y < th; ++y) {
        // Same window offset as across, now stepping tw bytes from row to row of the work buffer.
        const std::uint8_t* column_top = work.data() + std::size_t(((y * down) >> 10) + 1) * tw;
        const int phase = ScalerPhase(down, y);
        for (std::uint32_t x = 0; x < tw; ++x)
            destination[std::size_t(y) * tw + x] = Filter(column_top + x, tw, phase);
    }
}

bool Scalable(std::uint32_t width, std::uint32_t height)
{
    return width >= 2 && height >= 2 && width <= kLargestSide && height <= kLargestSide;
}

} // namespace

const std::int16_t* ScalerCoefficients(int phase)
{
    // The mask keeps any phase inside the table when kScalerPhases is a power of two.
    return kCoefficients[phase & (kScalerPhases - 1)];
}

std::uint32_t ScalerStep(std::uint32_t source_size, std::uint32_t destination_size)
{
    // The 64-bit product keeps 8192 x 1024 from overflowing; destination_size must not be 0.
    return std::uint32_t(std::uint64_t(source_size) * kPositionOne / destination_size);
}

int ScalerPhase(std::uint32_t step, std::uint32_t n)
{
    // The position n * step in 1/32-sample units, masked to the phase count; a step of 512 at n =
    // 1 gives 16 before masking.
    return int((n * step >> 5) & (kScalerPhases - 1));
}

int ScalePicture(const std::uint8_t* source, std::uint32_t source_width, std::uint32_t source_height,
                 std::uint8_t* destination, std::uint32_t destination_width, std::uint32_t destination_height)
{
    // Returns -1 for any side outside 2 to 8192 or a failed work buffer; in the latter case planes
    // already scaled stay written.
    if (!Scalable(source_width, source_height) || !Scalable(destination_width, destination_height))
        return -1;
    const std::size_t source_luma = std::size_t(source_width) * source_height;
    const std::size_t destination_luma = std::size_t(destination_width) * destination_height;
    try {
        ScalePlane(source, source_width, source_height, destination, destination_width, destination_height);
        // Chroma planes start at the luma size and at 5/4 of it in both pictures, with sides
        // halved and odd sides rounded down.
        ScalePlane(source + source_luma, source_width / 2, source_height / 2, destination + destination_luma,
                   destination_width / 2, destination_height / 2);
        ScalePlane(source + source_luma * 5 / 4, source_width / 2, source_height / 2,
                   destination + destination_luma * 5 / 4, destination_width / 2, destination_height / 2);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

} // namespace engine
