/*
 * Drives media::GDIRender through a fixture that owns a visible 704 x 576 test window, a render
 * and a 352 x 288 picture of two colour bars. The fixture's Render passes the picture's three
 * planes, its size and an optional source rectangle. Every test but the first check of
 * NoWindowOrNoPictureDrawsNothing calls Init with port 101 before drawing. Render is expected to
 * give 0 whether it draws or skips, and 8 only when the window has been destroyed.
 */
#include "engine/media/gdi_render.h"
#include "test_picture.h"
#include "test_window.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kPort = 101;

struct GdiFixture : ::testing::Test
{
    TestWindow window{100, 100, 704, 576};
    media::GDIRender render;
    // Two bars over 352 columns: columns 0 to 175 take the first colour, 176 to 351 the second.
    TestPicture picture = ColourBars(352, 288, {{81, 90, 240}, {145, 54, 34}});

    int32_t Render(const RECT* source = nullptr)
    {
        return render.Render(picture.y.data(), picture.u.data(), picture.v.data(), picture.width,
                             picture.height, source);
    }
};

TEST_F(GdiFixture, StretchesWholePicturesAndSourceAreas)
{
    ASSERT_EQ(render.Init(kPort, window.handle(), 352, 288, nullptr), 0);
    const RECT region{100, 50, 300, 250};
    // Reaches past the picture on every side, so the source area must be clipped rather than
    // refused.
    const RECT beyond{-10, -10, 1000, 1000};
    // Starts at 400 x 300, past the 352 x 288 picture, so it covers no picture at all; the answer
    // is still 0.
    const RECT outside{400, 300, 500, 400};
    EXPECT_EQ(Render(), 0);
    EXPECT_EQ(Render(&region), 0);
    EXPECT_EQ(Render(&beyond), 0);
    EXPECT_EQ(Render(&outside), 0);
}

TEST_F(GdiFixture, PictureSizeChangesAndWidthsOffTheGroupsOfEight)
{
    ASSERT_EQ(render.Init(kPort, window.handle(), 352, 288, nullptr), 0);
    // 350 and 2 leave a remainder from groups of eight, and the repeated 176 returns to a size
    // already drawn after a change.
    for (const int width : {352, 176, 350, 176, 16, 2}) {
        picture = ColourBars(width, 144, {{126, 128, 128}});
        EXPECT_EQ(Render(), 0) << width;
    }
}

TEST_F(GdiFixture, ClientSizesFromNoneToFullHighDefinition)
{
    // Static so that the capture-less lambda can reach the count.
    static int hooked = 0;
    ASSERT_EQ(render.Init(kPort, window.handle(), 352, 288, [](int32_t, HDC) { ++hooked; }), 0);
    // A window minimised has no client area: the picture is not drawn, the
    // draw hook still runs.
    for (const SIZE client : {SIZE{0, 0}, SIZE{173, 0}, SIZE{1920, 1080}, SIZE{173, 97}, SIZE{704, 576}}) {
        SetWindowPos(window.handle(), nullptr, 0, 0, client.cx, client.cy, SWP_NOMOVE | SWP_NOZORDER);
        // Reset for each size, so the check below sees exactly one hook call per Render.
        hooked = 0;
        EXPECT_EQ(Render(), 0) << client.cx << " x " << client.cy;
        EXPECT_EQ(hooked, 1) << client.cx << " x " << client.cy;
    }
}

TEST_F(GdiFixture, NoWindowOrNoPictureDrawsNothing)
{
    EXPECT_EQ(Render(), 0); // before Init: no window
    ASSERT_EQ(render.Init(kPort, window.handle(), 352, 288, nullptr), 0);
    EXPECT_EQ(render.Render(nullptr, nullptr, nullptr, 352, 288, nullptr), 0);
    // A negative width is skipped with 0, not reported as an error.
    EXPECT_EQ(render.Render(picture.y.data(), picture.u.data(), picture.v.data(), -352, 288, nullptr), 0);
    // Without a chroma sample.
    EXPECT_EQ(render.Render(picture.y.data(), picture.u.data(), picture.v.data(), 1, 288, nullptr), 0);
}

TEST_F(GdiFixture, AWindowWithoutDeviceContextGivesEight)
{
    // The temporary window is destroyed at the end of this statement, so the handle names a window
    // that is gone; Init still gives 0.
    HWND gone = TestWindow(0, 0, 64, 64).handle();
    ASSERT_EQ(render.Init(kPort, gone, 352, 288, nullptr), 0);
    EXPECT_EQ(Render(), 8);
}

TEST_F(GdiFixture, DrawHookGetsTheWindowContextAndItsFaultIsContained)
{
    static HDC seen = nullptr;
    ASSERT_EQ(render.Init(kPort, window.handle(), 352, 288,
                          [](int32_t port, HDC dc) {
                              EXPECT_EQ(port, kPort);
                              seen = dc;
                          }),
              0);
    EXPECT_EQ(Render(), 0);
    EXPECT_NE(seen, nullptr);
    // A second Init replaces the hook with one that writes through a null pointer. Both Renders
    // still give 0, so the fault stays inside Render and the render can be used again.
    ASSERT_EQ(render.Init(kPort, window.handle(), 352, 288,
                          [](int32_t, HDC) { *static_cast<volatile int*>(nullptr) = 1; }),
              0);
    EXPECT_EQ(Render(), 0);
    EXPECT_EQ(Render(), 0);
}

} // namespace
