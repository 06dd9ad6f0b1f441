/*
 * Checks when MPEG-4 post-processing flags come out as 6 rather than 0: a nonzero quality, or a
 * given window both wider and taller than the picture, turns them on, unless the picture is both
 * wider than 704 and taller than 576.
 */
#include "engine/media/mpeg4_post_processing.h"

#include <gtest/gtest.h>

namespace {

struct PostProcessingCase
{
    uint32_t quality;
    media::WindowExtent window;
    int32_t width, height;
    int32_t flags;
};

TEST(Mpeg4PostProcessing, QualityOrALargerWindowTurnsItOnUpTo704x576)
{
    const PostProcessingCase cases[] = {
        {0, {false, 0, 0}, 352, 288, 0},    {1, {false, 0, 0}, 352, 288, 6},
        {1, {false, 0, 0}, 720, 576, 6},    {0, {true, 353, 289}, 352, 288, 6},
        {0, {true, 353, 288}, 352, 288, 0}, // taller is needed as well
        {0, {true, 352, 300}, 352, 288, 0}, {1, {true, 2000, 2000}, 800, 600, 0},
        {1, {false, 0, 0}, 800, 576, 6}, // only both sides above the limit turn it off
    };
    for (const auto& c : cases)
        EXPECT_EQ(media::mpeg4_post_processing_flags(c.quality, c.window, c.width, c.height), c.flags)
            << c.quality << " " << c.window.width << "x" << c.window.height << " " << c.width << "x"
            << c.height;
}

} // namespace
