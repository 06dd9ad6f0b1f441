// The GDI render's scaling against values worked out by hand: luma with grey
// chroma (each pixel then shows its luma through the conversion), chroma
// under a flat luma, and pictures shown at their own size, which must give
// the colour conversion's own pixels.
#include "engine/media/fitted_picture.h"
#include "engine/media/yuv_to_rgb.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using media::PixelRect;

struct Picture
{
    int32_t width, height;
    std::vector<uint8_t> y, u, v;
};

Picture GreyChroma(int32_t width, int32_t height, std::vector<uint8_t> y)
{
    const size_t chroma = static_cast<size_t>(width / 2) * (height / 2);
    return {width, height, std::move(y), std::vector<uint8_t>(chroma, 128),
            std::vector<uint8_t>(chroma, 128)};
}

// Blue, green, red, 0 per pixel, lines top-down without padding.
std::vector<uint8_t> Fit(const Picture& picture, const PixelRect& area, int32_t width, int32_t height)
{
    media::FittedPicture fitted;
    fitted.Plan(picture.width, picture.height, area, width, height);
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4, 0xAA);
    fitted.Draw(picture.y.data(), picture.u.data(), picture.v.data(), out.data(), width * 4);
    return out;
}

std::vector<uint8_t> Pixels(const std::vector<media::Rgb24>& colours)
{
    std::vector<uint8_t> bytes;
    for (const media::Rgb24& c : colours)
        bytes.insert(bytes.end(), {c.blue, c.green, c.red, 0});
    return bytes;
}

std::vector<uint8_t> LumaPixels(const std::vector<uint8_t>& luma)
{
    std::vector<media::Rgb24> colours;
    for (const uint8_t y : luma)
        colours.push_back(media::YuvToRgb(y, 128, 128));
    return Pixels(colours);
}

TEST(FittedPicture, ScalesLumaByAreaMeansAndInterpolation)
{
    struct Case
    {
        const char* name;
        Picture picture;
        PixelRect area;
        int32_t width, height;
        std::vector<uint8_t> expected_luma;
    };
    const std::vector<uint8_t> four_by_four{20,  30,  40,  50,  60,  70,  80,  90,
                                            100, 110, 120, 130, 140, 150, 160, 170};
    const Case cases[] = {
        // Each output pixel the mean of a 2 x 2 block.
        {"4x4 to 2x2", GreyChroma(4, 4, four_by_four), {0, 0, 4, 4}, 2, 2, {45, 65, 125, 145}},
        // Centres at -1/4, 1/4, 3/4 and 5/4 of a sample: the edges repeat,
        // the inner pixels weigh 3/4 and 1/4.
        {"2x2 to 4x4",
         GreyChroma(2, 2, {40, 104, 168, 232}),
         {0, 0, 2, 2},
         4,
         4,
         {40, 56, 88, 104, 72, 88, 120, 136, 136, 152, 184, 200, 168, 184, 216, 232}},
        // Each output pixel covers 1 1/2 samples: weights 2/3 and 1/3.
        {"3x3 to 2x2",
         GreyChroma(3, 3, {30, 60, 90, 60, 90, 120, 90, 120, 150}),
         {0, 0, 3, 3},
         2,
         2,
         {50, 90, 90, 130}},
        {"inner area at its size", GreyChroma(4, 4, four_by_four), {1, 1, 3, 3}, 2, 2, {70, 80, 110, 120}},
        // As the whole 2 x 2 picture above: the edges repeat the area's own
        // samples, not the picture's beyond it.
        {"inner area enlarged",
         GreyChroma(4, 4, {235, 16, 235, 16, 16, 40, 104, 235, 235, 168, 232, 16, 16, 235, 16, 235}),
         {1, 1, 3, 3},
         4,
         4,
         {40, 56, 88, 104, 72, 88, 120, 136, 136, 152, 184, 200, 168, 184, 216, 232}},
        {"4x2 area to 2x1", GreyChroma(4, 4, four_by_four), {0, 1, 4, 3}, 2, 1, {85, 105}},
        // 4 x 3 samples to 3 x 2: lines weigh 2/3 and 1/3; columns 3/4 and
        // 1/4, 1/2 and 1/2, 1/4 and 3/4; the means rounded to the nearest.
        {"4x3 area to 3x2", GreyChroma(4, 4, four_by_four), {0, 0, 4, 3}, 3, 2, {36, 48, 61, 89, 102, 114}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fit(c.picture, c.area, c.width, c.height), LumaPixels(c.expected_luma)) << c.name;
}

TEST(FittedPicture, ScalesChromaFromItsOwnSamplePositions)
{
    struct Case
    {
        const char* name;
        int32_t width;
        std::vector<uint8_t> u;
        PixelRect area;
        int32_t out_width;
        std::vector<uint8_t> expected_u;
    };
    const Case cases[] = {
        {"pairs averaged", 8, {60, 100, 140, 180}, {0, 0, 8, 2}, 2, {80, 160}},
        // The area starts inside the first pair: each output pixel takes
        // half of two neighbouring samples.
        {"odd area", 8, {60, 100, 140, 180}, {1, 0, 5, 2}, 2, {80, 120}},
        // Chroma centres at -3/8, -1/8, 1/8, ... 11/8 of a chroma sample.
        {"enlarged", 4, {60, 180}, {0, 0, 4, 2}, 8, {60, 60, 75, 105, 135, 165, 180, 180}},
    };
    for (const Case& c : cases) {
        Picture picture{c.width, 2, std::vector<uint8_t>(c.width * 2, 126), c.u,
                        std::vector<uint8_t>(c.u.size(), 128)};
        std::vector<media::Rgb24> colours;
        for (const uint8_t u : c.expected_u)
            colours.push_back(media::YuvToRgb(126, u, 128));
        EXPECT_EQ(Fit(picture, c.area, c.out_width, 1), Pixels(colours)) << c.name;
    }
}

Picture RandomPicture(int32_t width, int32_t height)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    Picture picture{width,
                    height,
                    std::vector<uint8_t>(static_cast<size_t>(width) * height),
                    std::vector<uint8_t>(static_cast<size_t>(width / 2) * (height / 2)),
                    {}};
    picture.v.resize(picture.u.size());
    for (auto* plane : {&picture.y, &picture.u, &picture.v})
        for (uint8_t& sample : *plane)
            sample = static_cast<uint8_t>(byte(random));
    return picture;
}

// Shown at its own size, any area gives each pixel the conversion of its own
// luma and its pair's chroma, the last pixels of a line too.
TEST(FittedPicture, AnAreaAtItsOwnSizeGivesTheConvertedPixels)
{
    const Picture picture = RandomPicture(20, 6);
    for (const PixelRect area : {PixelRect{0, 0, 20, 6}, PixelRect{3, 1, 19, 6}, PixelRect{1, 3, 14, 4}}) {
        const int32_t width = area.right - area.left;
        const int32_t height = area.bottom - area.top;
        std::vector<media::Rgb24> colours;
        for (int32_t line = area.top; line < area.bottom; ++line)
            for (int32_t x = area.left; x < area.right; ++x)
                colours.push_back(media::YuvToRgb(picture.y[line * 20 + x], picture.u[line / 2 * 10 + x / 2],
                                                  picture.v[line / 2 * 10 + x / 2]));
        EXPECT_EQ(Fit(picture, area, width, height), Pixels(colours))
            << area.left << "," << area.top << "," << area.right << "," << area.bottom;
    }
}

TEST(FittedPicture, AWholePictureAtItsOwnSizeGivesTheConversionsBytes)
{
    const Picture picture = RandomPicture(352, 288);
    std::vector<uint8_t> converted(352 * 3 * 288);
    media::ConvertYuv420ToBgr24(picture.y.data(), picture.u.data(), picture.v.data(), 352, 176,
                                converted.data(), 352, 288, 352 * 3);
    const std::vector<uint8_t> fitted = Fit(picture, {0, 0, 352, 288}, 352, 288);
    for (size_t pixel = 0; pixel < 352 * 288; ++pixel) {
        ASSERT_EQ(fitted[pixel * 4], converted[pixel * 3]) << pixel;
        ASSERT_EQ(fitted[pixel * 4 + 1], converted[pixel * 3 + 1]) << pixel;
        ASSERT_EQ(fitted[pixel * 4 + 2], converted[pixel * 3 + 2]) << pixel;
        ASSERT_EQ(fitted[pixel * 4 + 3], 0) << pixel;
    }
}

// A plan made for one size and area is replaced by the next call's.
TEST(FittedPicture, APlanFollowsTheSizesAndTheArea)
{
    const Picture picture =
        GreyChroma(4, 4, {20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170});
    media::FittedPicture fitted;
    std::vector<uint8_t> out(16 * 4);
    fitted.Plan(4, 4, {0, 0, 4, 4}, 2, 2);
    fitted.Plan(4, 4, {1, 1, 3, 3}, 2, 2);
    fitted.Draw(picture.y.data(), picture.u.data(), picture.v.data(), out.data(), 8);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 16), LumaPixels({70, 80, 110, 120}));
    fitted.Plan(4, 4, {0, 0, 4, 4}, 4, 4);
    fitted.Draw(picture.y.data(), picture.u.data(), picture.v.data(), out.data(), 16);
    EXPECT_EQ(out, LumaPixels(picture.y));
}

} // namespace
