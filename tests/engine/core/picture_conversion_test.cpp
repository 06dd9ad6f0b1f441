// The snapshot converter, the BMP layout and the picture scaler against
// values worked out by hand from their tables.
#include "engine/core/export/bmp_writer.h"
#include "engine/core/export/picture_scaler.h"
#include "engine/core/export/yuv_to_bgra.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One pixel's YUV input with the blue, green and red bytes YuvToBgra must give for it; each value
// in the instantiation below becomes one run of GiveTheTableValues.
struct ColourCase
{
    std::uint8_t y, u, v;
    std::uint8_t blue, green, red;
};

class YuvToBgraColours : public ::testing::TestWithParam<ColourCase>
{
};

// The alpha byte of the result is not looked at here; the conversion tests below expect it to be
// 0.
TEST_P(YuvToBgraColours, GiveTheTableValues)
{
    const ColourCase c = GetParam();
    const BgraPixel pixel = YuvToBgra(c.y, c.u, c.v);
    EXPECT_EQ(pixel.blue, c.blue);
    EXPECT_EQ(pixel.green, c.green);
    EXPECT_EQ(pixel.red, c.red);
}

// White at luma 235 is expected to give 254 on every channel rather than 255, and the all-zero
// input gives green 135 while blue and red are held at 0.
INSTANTIATE_TEST_SUITE_P(Bt601, YuvToBgraColours,
                         ::testing::Values(ColourCase{16, 128, 128, 0, 0, 0},        // black
                                           ColourCase{235, 128, 128, 254, 254, 254}, // white truncates
                                           ColourCase{81, 90, 240, 0, 0, 254},       // red
                                           ColourCase{145, 54, 34, 0, 255, 0},       // green
                                           ColourCase{41, 240, 110, 255, 0, 0},      // blue
                                           ColourCase{0, 0, 0, 0, 135, 0}));         // out of range clamps

// A 4:2:0 picture: luma, then U and V at half size.
Bytes Picture(std::uint32_t width, std::uint32_t height, const Bytes& luma, const Bytes& u, const Bytes& v)
{
    // Planes are laid end to end with no padding, e.g. 4 x 2 needs 8 + 2 + 2 = 12 bytes; the size
    // check is an EXPECT, so a wrong plane size is reported but the picture is still returned.
    Bytes picture(luma);
    picture.insert(picture.end(), u.begin(), u.end());
    picture.insert(picture.end(), v.begin(), v.end());
    EXPECT_EQ(picture.size(), std::size_t(width) * height * 3 / 2);
    return picture;
}

Bytes PixelAt(const Bytes& pixels, std::uint32_t width, std::uint32_t x, std::uint32_t row)
{
    // Rows are width * 4 bytes with nothing between them, counted in stored order, which the
    // converter writes bottom-up: width 4, x 3, row 0 starts at byte 12.
    const std::size_t at = (std::size_t(row) * width + x) * 4;
    return Bytes(pixels.begin() + at, pixels.begin() + at + 4);
}

TEST(ConvertYuv420ToBgra, SharesChromaPerBlockAndWritesTheBottomRowFirst)
{
    // 4 x 2: the left block black/white luma on red chroma, the right block grey.
    const Bytes picture = Picture(4, 2, {16, 235, 128, 128, 81, 81, 128, 128}, {90, 128}, {240, 128});
    // Filled with 0xEE so that any byte the converter does not write, alpha included, fails the
    // comparisons.
    Bytes pixels(4 * 2 * 4, 0xEE);
    // U starts after the 8 luma bytes and V after the 2 U bytes; the 4 and 2 that follow are the
    // luma and chroma row lengths, then comes the 4 x 2 size.
    ConvertYuv420ToBgra(pixels.data(), 4, picture.data(), picture.data() + 8, picture.data() + 10, 4, 2, 4,
                        2);
    // The expected colours come from YuvToBgra itself, so this test checks only which pixel gets
    // which luma and chroma.
    const BgraPixel top_left = YuvToBgra(16, 90, 240);
    const BgraPixel top_second = YuvToBgra(235, 90, 240);
    // Stored row 1 is the picture's top row because the output is written bottom-up.
    EXPECT_EQ(PixelAt(pixels, 4, 0, 1), (Bytes{top_left.blue, top_left.green, top_left.red, 0}));
    EXPECT_EQ(PixelAt(pixels, 4, 1, 1), (Bytes{top_second.blue, top_second.green, top_second.red, 0}));
    // Bottom-left luma 81 with the left block's chroma 90, 240 is the red case of the table above.
    EXPECT_EQ(PixelAt(pixels, 4, 0, 0), (Bytes{0, 0, 254, 0})); // the picture's bottom row, red
    // The right block's neutral chroma leaves luma 128 grey, 130 on each channel.
    EXPECT_EQ(PixelAt(pixels, 4, 3, 0), (Bytes{130, 130, 130, 0}));
}

TEST(ConvertYuv420ToBgra, LeavesAnOddLastColumnAndRow)
{
    // In a 3 x 3 picture only the 2 x 2 block at the top left is whole; one chroma byte of 128
    // serves as both U and V, with a chroma row length of 1.
    const std::uint32_t width = 3, height = 3;
    Bytes luma(9, 235), chroma(1, 128);
    Bytes pixels(width * height * 4, 0);
    ConvertYuv420ToBgra(pixels.data(), width, luma.data(), chroma.data(), chroma.data(), width, 1, width,
                        height);
    // After the flip the unconverted last row is the first one stored.
    for (std::uint32_t x = 0; x < width; ++x)
        EXPECT_EQ(PixelAt(pixels, width, x, 0), (Bytes{0, 0, 0, 0})) << x;
    // Stored row 1 is picture row 1, inside the whole block, so its first pixel is converted
    // white.
    EXPECT_EQ(PixelAt(pixels, width, 0, 1), (Bytes{254, 254, 254, 0}));
    // The third column lies outside every whole 2 x 2 block and keeps the zero fill.
    EXPECT_EQ(PixelAt(pixels, width, 2, 1), (Bytes{0, 0, 0, 0}));
    // Stored row 2 is the picture's top row.
    EXPECT_EQ(PixelAt(pixels, width, 1, 2), (Bytes{254, 254, 254, 0}));
}

// The 54 bytes are a 14-byte file header and a 40-byte info header: file size 405,558 = 0x63036,
// width 352 = 0x160 and height 288 = 0x120, all little-endian, then 1 plane, 32 bits and zeros; a
// positive height marks rows stored bottom-up.
TEST(BmpFile, HeaderFor352x288)
{
    const std::uint32_t width = 352, height = 288;
    ASSERT_EQ(BmpFileSize(width, height), 54u + 352 * 288 * 4);
    // The picture's content does not affect the header, so a flat picture is enough.
    const Bytes picture(width * height * 3 / 2, 128);
    Bytes file(BmpFileSize(width, height), 0);
    FillBmpFile(file.data(), picture.data(), width, height);
    const Bytes expected = {'B',  'M',  0x36, 0x30, 0x06, 0x00, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                            0x60, 0x01, 0,    0,    0x20, 0x01, 0, 0, 1, 0, 32, 0, 0, 0, 0,  0, 0, 0,
                            0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 54), expected);
}

TEST(BmpFile, RefusesSizesThatDoNotFit)
{
    // A zero width or height gives 0, as does a file too large for 32 bits: 65536 * 65536 * 4 is
    // 2^34 bytes and 0x80000000 * 4 is 2^33.
    EXPECT_EQ(BmpFileSize(0, 288), 0u);
    EXPECT_EQ(BmpFileSize(352, 0), 0u);
    EXPECT_EQ(BmpFileSize(65536, 65536), 0u); // above the 32-bit size field
    EXPECT_EQ(BmpFileSize(0x80000000u, 1), 0u);
    // A buffer of at least width * height * 3 / 2 bytes is accepted and one byte less is not;
    // 65536 x 65536 needs more than 0xFFFFFFFF bytes.
    EXPECT_TRUE(PictureHoldsSize(352 * 288 * 3 / 2, 352, 288));
    EXPECT_FALSE(PictureHoldsSize(352 * 288 * 3 / 2 - 1, 352, 288));
    EXPECT_FALSE(PictureHoldsSize(0xFFFFFFFFu, 65536, 65536));
}

// Reads a 32-bit bottom-up BMP the way an image viewer would.
struct ReadBack
{
    // Header fields as the BMP stores them: signed width and height, bits per pixel and the byte
    // offset of the pixel data; all stay 0 when the file is shorter than 54 bytes.
    std::int32_t width = 0, height = 0;
    std::uint32_t bits = 0, offset = 0;
    Bytes file;

    explicit ReadBack(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), {});
        if (file.size() < 54)
            return; // the size check of the test reports it
        // The top byte is widened first so that a value of 0x80 or more is not shifted into int's
        // sign bit.
        auto le32 = [this](std::size_t at) {
            return std::uint32_t(file[at]) | file[at + 1] << 8 | file[at + 2] << 16 |
                   std::uint32_t(file[at + 3]) << 24;
        };
        // Offsets 10, 18, 22 and 28 are the fields laid out in HeaderFor352x288.
        offset = le32(10);
        width = std::int32_t(le32(18));
        height = std::int32_t(le32(22));
        bits = file[28] | file[29] << 8;
    }
    // Blue, green, red of the picture's pixel (x, y), y counted from the top.
    Bytes Pixel(std::int32_t x, std::int32_t y) const
    {
        // With rows stored bottom-up, top-based y maps to stored row height - 1 - y: with height
        // 8, y 0 is stored row 7.
        const std::size_t at = offset + (std::size_t(height - 1 - y) * width + x) * 4;
        // Only three bytes, so alpha is not compared.
        return Bytes(file.begin() + at, file.begin() + at + 3);
    }
};

TEST(BmpFile, ReadsBackWithTheExactPixels)
{
    const std::uint32_t width = 16, height = 8;
    Bytes picture(width * height * 3 / 2);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = std::uint8_t(i * 37 + 11);
    Bytes file(BmpFileSize(width, height), 0);
    FillBmpFile(file.data(), picture.data(), width, height);
    const std::string path = ::testing::TempDir() + "snapshot_read_back.bmp";
    // The stream's state after write tells whether every byte was written; the test stops if not.
    ASSERT_TRUE(std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size()));

    const ReadBack bmp(path);
    ASSERT_EQ(bmp.file.size(), file.size());
    ASSERT_EQ(bmp.width, 16);
    ASSERT_EQ(bmp.height, 8);
    ASSERT_EQ(bmp.bits, 32u);
    const std::uint8_t* u = picture.data() + width * height;
    const std::uint8_t* v = u + width * height / 4;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            // One chroma sample serves each 2 x 2 block: x 5, y 3 reads index 1 * 8 + 2 = 10.
            const std::size_t c = (y / 2) * (width / 2) + x / 2;
            const BgraPixel expected = YuvToBgra(picture[y * width + x], u[c], v[c]);
            ASSERT_EQ(bmp.Pixel(x, y), (Bytes{expected.blue, expected.green, expected.red})) << x << "," << y;
        }
    std::remove(path.c_str());
}

// Each phase's weights total one at a scale of 256, which FlatPictureStaysFlatAtHalfSize relies
// on.
TEST(PictureScaler, EveryFilterRowSumsTo256)
{
    for (int phase = 0; phase < kScalerPhases; ++phase) {
        const std::int16_t* taps = ScalerCoefficients(phase);
        EXPECT_EQ(std::accumulate(taps, taps + kScalerTaps, 0), 256) << phase;
    }
    // Two single taps pin the table's contents beyond their sums.
    EXPECT_EQ(ScalerCoefficients(16)[2], 149);
    EXPECT_EQ(ScalerCoefficients(31)[3], 255);
}

TEST(PictureScaler, HalvingCif4HasStep2048AndPhaseZero)
{
    // Halving 704 x 576 to 352 x 288 gives step 2048 both ways and phase 0 at every output
    // position; doubling a width of 4 to 8 puts output 1 at phase 16.
    EXPECT_EQ(ScalerStep(704, 352), 2048u);
    EXPECT_EQ(ScalerStep(576, 288), 2048u);
    for (std::uint32_t n = 0; n < 352; ++n)
        ASSERT_EQ(ScalerPhase(2048, n), 0) << n;
    EXPECT_EQ(ScalerPhase(ScalerStep(4, 8), 1), 16);
}

TEST(PictureScaler, DoublingARowFollowsTheFilterTable)
{
    // U and V are flat at 128 and 77, so only luma shows the filter; both source luma rows are
    // equal, so both output rows must be too.
    const Bytes source = Picture(4, 2, {0, 64, 128, 192, 0, 64, 128, 192}, {128, 128}, {77, 77});
    Bytes scaled(8 * 2 * 3 / 2, 0xEE);
    ASSERT_EQ(ScalePicture(source.data(), 4, 2, scaled.data(), 8, 2), 0);
    const Bytes row = {0, 27, 65, 96, 129, 164, 192, 196};
    EXPECT_EQ(Bytes(scaled.begin(), scaled.begin() + 8), row);
    EXPECT_EQ(Bytes(scaled.begin() + 8, scaled.begin() + 16), row);
    // The chroma planes of the 8 x 2 result are 4 bytes each and stay flat.
    EXPECT_EQ(Bytes(scaled.begin() + 16, scaled.begin() + 20), Bytes(4, 128));
    EXPECT_EQ(Bytes(scaled.begin() + 20, scaled.end()), Bytes(4, 77));
}

TEST(PictureScaler, FlatPictureStaysFlatAtHalfSize)
{
    // The resizes build flat planes: luma 100, U 50, V 200.
    Bytes source(704 * 576, 100);
    source.resize(704 * 576 * 5 / 4, 50);
    source.resize(704 * 576 * 3 / 2, 200);
    Bytes scaled(352 * 288 * 3 / 2, 0);
    ASSERT_EQ(ScalePicture(source.data(), 704, 576, scaled.data(), 352, 288), 0);
    // First and last byte of each plane, so a plane boundary shifted by one would show.
    EXPECT_EQ(scaled[0], 100);
    EXPECT_EQ(scaled[352 * 288 - 1], 100);
    EXPECT_EQ(scaled[352 * 288], 50);
    EXPECT_EQ(scaled[352 * 288 * 5 / 4 - 1], 50);
    EXPECT_EQ(scaled[352 * 288 * 5 / 4], 200);
    EXPECT_EQ(scaled.back(), 200);
}

TEST(PictureScaler, RefusesSizesWithoutAChromaPlane)
{
    // The destination holds only a 16 x 16 picture; each call must return -1: an empty target, a
    // target 1 wide with no chroma column, an empty source, a height of 9000.
    Bytes source(16 * 16 * 3 / 2, 0), destination(16 * 16 * 3 / 2, 0);
    EXPECT_EQ(ScalePicture(source.data(), 16, 16, destination.data(), 0, 0), -1);
    EXPECT_EQ(ScalePicture(source.data(), 16, 16, destination.data(), 1, 16), -1);
    EXPECT_EQ(ScalePicture(source.data(), 0, 16, destination.data(), 16, 16), -1);
    EXPECT_EQ(ScalePicture(source.data(), 16, 16, destination.data(), 16, 9000), -1);
}

} // namespace
} // namespace engine
