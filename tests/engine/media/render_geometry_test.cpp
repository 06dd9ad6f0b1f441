/*
 * Tests overlay and picture-area geometry: ClipOverlayToMonitor trims a destination rectangle to
 * the monitor, and its source rectangle with it, returning false when nothing is left, and
 * PictureSourceArea cuts a requested source area to the picture. The PixelRect equality and
 * printing operators sit in namespace media so that EXPECT_EQ and streaming find them by
 * argument-dependent lookup.
 */
#include "engine/media/render_geometry.h"

#include <gtest/gtest.h>

namespace media {

bool operator==(const PixelRect& a, const PixelRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream& operator<<(std::ostream& out, const PixelRect& r)
{
    return out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

} // namespace media

namespace {

using media::PixelRect;

TEST(OverlayClip, CutsDestinationAndSourceInProportionAtEachEdge)
{
    struct Case
    {
        const char* name;
        PixelRect dest, source, expected_dest, expected_source;
    };
    // Display 1280 x 1024; picture 352 x 288 shown at 704 x 576 (scale 2).
    const Case cases[] = {
        {"inside", {100, 100, 804, 676}, {0, 0, 352, 288}, {100, 100, 804, 676}, {0, 0, 352, 288}},
        {"left", {-100, 0, 604, 576}, {0, 0, 352, 288}, {0, 0, 604, 576}, {50, 0, 352, 288}},
        {"top", {0, -200, 704, 376}, {0, 0, 352, 288}, {0, 0, 704, 376}, {0, 100, 352, 288}},
        {"right 100", {676, 0, 1380, 576}, {0, 0, 352, 288}, {676, 0, 1280, 576}, {0, 0, 302, 288}},
        {"bottom", {0, 548, 704, 1124}, {0, 0, 352, 288}, {0, 548, 704, 1024}, {0, 0, 352, 238}},
        {"right keeps 30", {1250, 0, 1954, 576}, {0, 0, 352, 288}, {1250, 0, 1280, 576}, {0, 0, 30, 288}},
    };
    // At scale 2 each display pixel cut is half a source pixel: left −100 drops 50 source columns,
    // top −200 drops 100 rows, and right 1380 or bottom 1124, each 100 past the edge, leave source
    // right 302 and bottom 238.
    for (const Case& c : cases) {
        PixelRect dest = c.dest, source = c.source;
        EXPECT_TRUE(media::ClipOverlayToMonitor(dest, source, 1280, 1024)) << c.name;
        EXPECT_EQ(dest, c.expected_dest) << c.name;
        EXPECT_EQ(source, c.expected_source) << c.name;
    }
}

TEST(OverlayClip, NothingLeftOnTheMonitorIsReportedInsteadOfAnInvertedArea)
{
    // Lying wholly past the right or bottom edge, or having zero width, leaves nothing to show.
    const PixelRect off_right{1300, 0, 2004, 576};
    const PixelRect off_bottom{0, 1100, 704, 1676};
    const PixelRect empty{10, 10, 10, 10};
    for (const PixelRect& d : {off_right, off_bottom, empty}) {
        PixelRect dest = d, source{0, 0, 352, 288};
        EXPECT_FALSE(media::ClipOverlayToMonitor(dest, source, 1280, 1024)) << d;
    }
}

TEST(PictureSourceArea, RequestedAreaIsCutToThePicture)
{
    struct Case
    {
        const char* name;
        bool given;
        PixelRect requested, expected;
        bool usable;
    };
    // Each edge is clamped into 0 to 352 and 0 to 288 on its own, so an area outside keeps left =
    // right = 352 and is unusable, an inverted one stays inverted, and the area is written even
    // when unusable.
    const Case cases[] = {
        {"whole picture", false, {}, {0, 0, 352, 288}, true},
        {"display region", true, {100, 50, 300, 250}, {100, 50, 300, 250}, true},
        {"beyond the picture", true, {-20, 200, 400, 400}, {0, 200, 352, 288}, true},
        {"outside", true, {400, 0, 500, 100}, {352, 0, 352, 100}, false},
        {"inverted", true, {300, 50, 100, 250}, {300, 50, 100, 250}, false},
    };
    for (const Case& c : cases) {
        PixelRect area{};
        EXPECT_EQ(media::PictureSourceArea(c.given ? &c.requested : nullptr, 352, 288, area), c.usable)
            << c.name;
        EXPECT_EQ(area, c.expected) << c.name;
    }
}

} // namespace
