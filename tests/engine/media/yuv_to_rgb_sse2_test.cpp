// The SSE2 colour conversion against the plain one, byte for byte, over
// pictures of random samples (extremes included) and sizes that leave a
// remainder of the groups of eight, in both line orders.
#include "engine/media/yuv_to_rgb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

struct Size
{
    int width, height, luma_padding;
};

std::vector<uint8_t> RandomBytes(std::mt19937& random, std::size_t count)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(byte(random));
    return bytes;
}

TEST(YuvToRgbSse2, WritesTheSameBytesAsThePlainConversion)
{
    const Size sizes[] = {{8, 2, 0}, {9, 3, 0},   {15, 1, 1},    {16, 16, 0},   {17, 5, 3},    {1, 1, 0},
                          {7, 7, 0}, {33, 17, 2}, {352, 288, 0}, {351, 287, 0}, {704, 576, 0}, {63, 4, 16}};
    std::mt19937 random(20260314);
    for (const Size& size : sizes) {
        for (const int direction : {1, -1}) {
            const int luma_stride = size.width + size.luma_padding;
            const int chroma_stride = (luma_stride + 1) / 2;
            const int chroma_lines = (size.height + 1) / 2;
            // Every fourth byte at an extreme, so that the clamps are reached.
            std::vector<uint8_t> y = RandomBytes(random, std::size_t(luma_stride) * size.height);
            for (std::size_t i = 0; i < y.size(); i += 4)
                y[i] = (i / 4) % 2 ? 255 : 0;
            const std::vector<uint8_t> u = RandomBytes(random, std::size_t(chroma_stride) * chroma_lines);
            const std::vector<uint8_t> v = RandomBytes(random, std::size_t(chroma_stride) * chroma_lines);
            const int dest_stride = size.width * 3 + 5;
            const std::vector<uint8_t> background =
                RandomBytes(random, std::size_t(dest_stride) * size.height);
            std::vector<uint8_t> plain = background, sse2 = background;
            const int height = direction * size.height;
            media::ConvertYuv420ToBgr24Portable(y.data(), u.data(), v.data(), luma_stride, chroma_stride,
                                                plain.data(), size.width, height, dest_stride);
            media::ConvertYuv420ToBgr24Sse2(y.data(), u.data(), v.data(), luma_stride, chroma_stride,
                                            sse2.data(), size.width, height, dest_stride);
            EXPECT_EQ(plain, sse2) << size.width << " x " << height;
            if (size.width >= 8) {
                EXPECT_NE(plain, background) << size.width << " x " << height;
            }
        }
    }
}

// Every chroma pair once (u along a line, v down the lines), with luma
// running through all 256 values along each line.
TEST(YuvToRgbSse2, AgreesOnEverySampleTriple)
{
    constexpr int kWidth = 512;
    constexpr int kLines = 512; // chroma line k for luma lines 2k and 2k + 1
    std::vector<uint8_t> y(std::size_t(kWidth) * kLines);
    for (int line = 0; line < kLines; ++line)
        for (int x = 0; x < kWidth; ++x)
            y[std::size_t(line) * kWidth + x] = static_cast<uint8_t>((x + line) % 256);
    std::vector<uint8_t> u(std::size_t(kWidth / 2) * (kLines / 2)), v(u.size());
    for (std::size_t i = 0; i < u.size(); ++i) {
        u[i] = static_cast<uint8_t>(i % 256);
        v[i] = static_cast<uint8_t>(i / 256);
    }
    std::vector<uint8_t> plain(std::size_t(kWidth) * 3 * kLines), sse2(plain.size());
    media::ConvertYuv420ToBgr24Portable(y.data(), u.data(), v.data(), kWidth, kWidth / 2, plain.data(),
                                        kWidth, kLines, kWidth * 3);
    media::ConvertYuv420ToBgr24Sse2(y.data(), u.data(), v.data(), kWidth, kWidth / 2, sse2.data(), kWidth,
                                    kLines, kWidth * 3);
    EXPECT_EQ(plain, sse2);
}

// The 32-bit lines, 4:4:4 of the scaled picture and 4:2:0 of a picture at its
// own size, at every remainder of eight; the byte past the line untouched.
TEST(YuvToRgbSse2, WritesTheSame32BitLinesAsThePlainConversion)
{
    using Convert = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int);
    const struct
    {
        Convert plain, sse2;
    } forms[] = {{media::ConvertYuv444ToBgrx32Portable, media::ConvertYuv444ToBgrx32Sse2},
                 {media::ConvertYuv420LineToBgrx32Portable, media::ConvertYuv420LineToBgrx32Sse2}};
    std::mt19937 random(20260315);
    for (const auto& form : forms) {
        for (int width = 1; width <= 41; ++width) {
            std::vector<uint8_t> y = RandomBytes(random, width);
            y[0] = 255;
            const std::vector<uint8_t> u = RandomBytes(random, width);
            const std::vector<uint8_t> v = RandomBytes(random, width);
            const std::vector<uint8_t> background = RandomBytes(random, std::size_t(width) * 4 + 4);
            std::vector<uint8_t> plain = background, sse2 = background;
            form.plain(y.data(), u.data(), v.data(), plain.data(), width);
            form.sse2(y.data(), u.data(), v.data(), sse2.data(), width);
            EXPECT_EQ(plain, sse2) << width;
            EXPECT_EQ(std::vector<uint8_t>(plain.end() - 4, plain.end()),
                      std::vector<uint8_t>(background.end() - 4, background.end()))
                << width;
        }
    }
}

} // namespace
