/*
 * Checks the weftline deinterlacer through the fixture's Deinterlacer, which splits a frame into
 * its two fields and weaves them back. The tests build luma rows of known values, then compare the
 * output planes or count comb teeth. The cases are an exact weave for smooth pictures,
 * edge-following interpolation, still areas kept sharp once seen, motion, chroma, strides wider
 * than lines, and argument checks. A Deinterlacer keeps state between Run calls, so tests that
 * need history run several frames through one object.
 */
#include "deinterlace_fixture.h"

#include <gtest/gtest.h>

namespace weftline::testing {
namespace {

// Copies one luma line, width bytes, from the start of the Y plane.
std::vector<std::uint8_t> luma_row(const Frame& frame, int row)
{
    const auto* start = frame.planes.data() + static_cast<std::size_t>(row) * frame.width;
    return {start, start + frame.width};
}

// The frame is as tall as the number of rows, and each row must hold width samples. Chroma keeps
// Frame's default of 128.
Frame with_rows(int width, const std::vector<std::vector<std::uint8_t>>& rows)
{
    Frame frame(width, static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        std::copy(rows[r].begin(), rows[r].end(), frame.planes.begin() + r * width);
    return frame;
}

// Odd-line samples that lie beyond both of their vertical neighbours by more
// than the margin: the teeth of a comb.
int comb_teeth(const Frame& frame)
{
    // Only odd lines that have a line below are checked, against a margin of 10. Example: above 0,
    // below 200, sample 255; 255 > 200 + 10 gives one tooth, while a sample of 210 would give
    // none.
    int teeth = 0;
    for (int y = 1; y + 1 < frame.height; y += 2)
        for (int x = 0; x < frame.width; ++x) {
            const int above = frame.Y(x, y - 1), below = frame.Y(x, y + 1), sample = frame.Y(x, y);
            teeth += (sample > std::max(above, below) + 10) || (sample < std::min(above, below) - 10);
        }
    return teeth;
}

TEST(Deinterlace, SmoothPictureIsWovenExactly)
{
    Deinterlacer deinterlacer(4, 4);
    ASSERT_EQ(deinterlacer.init_result(), HI_DEINTERLACE_OK);
    const Frame frame =
        with_rows(4, {{10, 10, 10, 10}, {15, 16, 17, 18}, {20, 20, 20, 20}, {25, 25, 25, 25}});
    EXPECT_EQ(deinterlacer.Run(frame).planes, frame.planes);
}

TEST(Deinterlace, CombingSampleIsInterpolatedAlongTheEdge)
{
    // The top field's edge steps from column 3 to column 1 between its lines;
    // the bottom field's line is far brighter than both.
    Deinterlacer deinterlacer(6, 4);
    const Frame frame = with_rows(6, {{0, 0, 0, 200, 200, 200},
                                      {255, 255, 255, 255, 255, 255},
                                      {0, 200, 200, 200, 200, 200},
                                      {200, 200, 200, 200, 200, 200}});
    // Row 1 comes out as 0 0 200 200 200 200. Columns 1 and 2 each take one side of the diagonal
    // edge instead of mixing both sides.
    const Frame out = deinterlacer.Run(frame);
    // A plain vertical average would give 0 100 100 200 200 200.
    EXPECT_EQ(luma_row(out, 1), (std::vector<std::uint8_t>{0, 0, 200, 200, 200, 200}));
    EXPECT_EQ(luma_row(out, 0), luma_row(frame, 0));
    EXPECT_EQ(luma_row(out, 2), luma_row(frame, 2));
    // The last line has only the top-field line above it to go by.
    EXPECT_EQ(luma_row(out, 3), (std::vector<std::uint8_t>{0, 200, 200, 200, 200, 200}));
}

TEST(Deinterlace, StillStripesStaySharpOnceThePictureIsKnown)
{
    // Even rows keep Frame's default luma of 0 and odd rows become 255, so every odd sample is a
    // tooth in the input.
    Frame stripes(16, 8);
    for (int y = 1; y < 8; y += 2)
        for (int x = 0; x < 16; ++x)
            stripes.Y(x, y) = 255;
    Deinterlacer deinterlacer(16, 8);
    // The first frame has nothing to tell stripes from motion.
    EXPECT_GT(comb_teeth(stripes), 0);
    EXPECT_EQ(comb_teeth(deinterlacer.Run(stripes)), 0);
    // The second and third runs see the same picture again and keep the odd lines as they are.
    EXPECT_EQ(deinterlacer.Run(stripes).planes, stripes.planes);
    EXPECT_EQ(deinterlacer.Run(stripes).planes, stripes.planes);
}

// A bright bar moving right by 4 columns a field, over a flat background.
Frame moving_bar(int frame_number)
{
    // Background 40, bar 230. Example: for frame 2, even rows start the bar at column 16 and odd
    // rows at 20. So the bottom field is 4 columns ahead, and the x < 64 test clips the bar at the
    // right edge.
    Frame frame(64, 32, 40);
    for (int y = 0; y < 32; ++y) {
        const int left = 8 * frame_number + 4 * (y % 2);
        for (int x = left; x < left + 8 && x < 64; ++x)
            frame.Y(x, y) = 230;
    }
    return frame;
}

TEST(Deinterlace, MovingBarLosesItsCombing)
{
    Deinterlacer deinterlacer(64, 32);
    for (int n = 0; n < 5; ++n) {
        const Frame woven = moving_bar(n);
        // Asserts that the woven input combs; otherwise zero teeth at the output would prove
        // nothing.
        ASSERT_GT(comb_teeth(woven), 0);
        const Frame out = deinterlacer.Run(woven);
        EXPECT_EQ(comb_teeth(out), 0) << "frame " << n;
        // The top field itself is kept.
        for (int y = 0; y < 32; y += 2)
            EXPECT_EQ(luma_row(out, y), luma_row(woven, y));
    }
}

TEST(Deinterlace, StillPartsStaySharpBesideAMovingBar)
{
    Deinterlacer deinterlacer(64, 32);
    for (int n = 0; n < 4; ++n) {
        Frame frame = moving_bar(n);
        // Still stripes in the columns the bar never reaches.
        for (int y = 0; y < 32; ++y)
            for (int x = 48; x < 64; ++x)
                frame.Y(x, y) = y % 2 ? 150 : 50;
        const Frame out = deinterlacer.Run(frame);
        // The first frame has no history, so the stripes are interpolated there, as in the stripes
        // test.
        if (n == 0)
            continue;
        for (int y = 1; y < 32; y += 2)
            for (int x = 48; x < 64; ++x)
                ASSERT_EQ(out.Y(x, y), 150) << "frame " << n << " at " << x << "," << y;
    }
}

TEST(Deinterlace, ChromaPlanesAreDeinterlacedLikeLuma)
{
    // 8 x 8 luma gives 4 x 4 U and V planes; V keeps its default of 128.
    Deinterlacer deinterlacer(8, 8);
    Frame frame(8, 8);
    // U plane 4 x 4: still stripes; V: flat.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            frame.U()[y * 4 + x] = y % 2 ? 220 : 30;
    Frame out = deinterlacer.Run(frame);
    // U()[4] is row 1, column 0, an odd row holding 220. With no history it becomes 30, the value
    // of both neighbours.
    EXPECT_EQ(out.U()[4], 30); // first frame: combing interpolated
    out = deinterlacer.Run(frame);
    // On the second run the still chroma stripes are kept whole.
    EXPECT_EQ(std::vector<std::uint8_t>(out.U(), out.U() + 16),
              std::vector<std::uint8_t>(frame.U(), frame.U() + 16));
    EXPECT_EQ(std::vector<std::uint8_t>(out.V(), out.V() + 16), std::vector<std::uint8_t>(16, 128));
}

TEST(Deinterlace, StridesWiderThanTheLinesLeaveThePaddingAlone)
{
    // 4 x 4 luma, 2 x 2 chroma; fields with 6-byte luma and 3-byte chroma
    // lines, a frame with 5-byte luma and 4-byte chroma lines.
    HI_DEINTERLACE_HANDLE handle = nullptr;
    // The size holds width 4, field height 2, field luma and chroma strides 6 and 3, and frame
    // luma and chroma strides 5 and 4, in that order.
    ASSERT_EQ(HI_InitDeinterlace(&handle, HI_DEINTERLACE_SIZE_S{4, 2, 6, 3, 5, 4}), HI_DEINTERLACE_OK);
    // The 99s are padding in the field lines and must never reach the frame.
    const std::vector<std::uint8_t> top_y = {10, 10, 10, 10, 99, 99, 20, 20, 20, 20, 99, 99};
    const std::vector<std::uint8_t> bottom_y = {15, 15, 15, 15, 99, 99, 25, 25, 25, 25, 99, 99};
    const std::vector<std::uint8_t> top_c = {50, 50, 99};
    const std::vector<std::uint8_t> bottom_c = {60, 60, 99};
    // 0xEE marks the frame's padding. Luma is 4 rows of 5 bytes (20) and chroma 2 rows of 4 bytes
    // (8).
    std::vector<std::uint8_t> y(20, 0xEE), u(8, 0xEE), v(8, 0xEE);
    const HI_DEINTERLACE_FRAME_S frame{y.data(), u.data(), v.data()};

    // Field 1 is given the top field's lines and field 2 the bottom's; field 3 is refused further
    // down.
    ASSERT_EQ(HI_Deinterlace(handle, frame, top_y.data(), top_c.data(), top_c.data(), 1), HI_DEINTERLACE_OK);
    ASSERT_EQ(HI_Deinterlace(handle, frame, bottom_y.data(), bottom_c.data(), bottom_c.data(), 2),
              HI_DEINTERLACE_OK);
    HI_ReleaseDeinterlace(handle);

    // Rows 0 and 2 come from the top field (10, 20) and rows 1 and 3 from the bottom (15, 25).
    // Column 4 of each line stays 0xEE.
    EXPECT_EQ(y, (std::vector<std::uint8_t>{10, 10, 10, 10, 0xEE, 15, 15, 15, 15, 0xEE,
                                            20, 20, 20, 20, 0xEE, 25, 25, 25, 25, 0xEE}));
    // One chroma line per field: row 0 is 50, row 1 is 60, and columns 2 and 3 keep 0xEE.
    EXPECT_EQ(u, (std::vector<std::uint8_t>{50, 50, 0xEE, 0xEE, 60, 60, 0xEE, 0xEE}));
    EXPECT_EQ(v, u);
}

TEST(Deinterlace, BadArgumentsAreRefused)
{
    struct Case
    {
        HI_DEINTERLACE_SIZE_S size;
    };
    // Each case changes one thing from a good size: zero width or height, odd width (703), odd
    // field height (241), one of the four strides shorter than its line, or a 9000 width.
    const Case bad[] = {
        {{0, 240, 704, 352, 704, 352}},        {{704, 0, 704, 352, 704, 352}},
        {{703, 240, 704, 352, 704, 352}},      {{704, 241, 704, 352, 704, 352}},
        {{704, 240, 700, 352, 704, 352}},      {{704, 240, 704, 351, 704, 352}},
        {{704, 240, 704, 352, 703, 352}},      {{704, 240, 704, 352, 704, 300}},
        {{9000, 240, 9000, 4500, 9000, 4500}},
    };
    for (const Case& c : bad) {
        // Starts non-null, pointing at itself, so the check below shows that a refused init writes
        // nullptr.
        HI_DEINTERLACE_HANDLE handle = &handle;
        EXPECT_EQ(HI_InitDeinterlace(&handle, c.size), HI_DEINTERLACE_ERR)
            << c.size.width << "x" << c.size.field_height;
        EXPECT_EQ(handle, nullptr);
    }
    EXPECT_EQ(HI_InitDeinterlace(nullptr, HI_DEINTERLACE_SIZE_S{704, 240, 704, 352, 704, 352}),
              HI_DEINTERLACE_ERR);

    HI_DEINTERLACE_HANDLE handle = nullptr;
    // The smallest layout: a 4 x 4 frame with 16 luma bytes and 2 x 2 chroma planes of 4 bytes
    // each, 24 bytes in all, with U at 16 and V at 20.
    ASSERT_EQ(HI_InitDeinterlace(&handle, HI_DEINTERLACE_SIZE_S{4, 2, 4, 2, 4, 2}), HI_DEINTERLACE_OK);
    std::vector<std::uint8_t> planes(24);
    const HI_DEINTERLACE_FRAME_S frame{planes.data(), planes.data() + 16, planes.data() + 20};
    const std::uint8_t* p = planes.data();
    // Each refused call differs from the accepted one at 970 in a single argument: field 3, null
    // luma, null handle, or an empty target frame.
    EXPECT_EQ(HI_Deinterlace(handle, frame, p, p + 16, p + 20, 3), HI_DEINTERLACE_ERR);
    EXPECT_EQ(HI_Deinterlace(handle, frame, nullptr, p + 16, p + 20, 1), HI_DEINTERLACE_ERR);
    EXPECT_EQ(HI_Deinterlace(nullptr, frame, p, p + 16, p + 20, 1), HI_DEINTERLACE_ERR);
    EXPECT_EQ(HI_Deinterlace(handle, HI_DEINTERLACE_FRAME_S{}, p, p + 16, p + 20, 2), HI_DEINTERLACE_ERR);
    EXPECT_EQ(HI_Deinterlace(handle, frame, p, p + 16, p + 20, 2), HI_DEINTERLACE_OK);
    EXPECT_EQ(HI_ReleaseDeinterlace(handle), HI_DEINTERLACE_OK);
    // Releasing a null handle returns OK.
    EXPECT_EQ(HI_ReleaseDeinterlace(nullptr), HI_DEINTERLACE_OK);
}

} // namespace
} // namespace weftline::testing
