// The scroll bars' thumb places, drag targets and hit zones.
#include "app/controls/scroll_axis.h"

#include <gtest/gtest.h>

namespace {

using kestrin::ScrollAxis;
using kestrin::ScrollZone;

// A horizontal bar 158 wide (arrows 16, thumb 26): a track of 100.
constexpr ScrollAxis kHorizontal{158, 0, 16, 16, 0, 26, 15};
// A vertical bar 202 high: top end 1, arrows 16, bottom end 15, thumb 26.
constexpr ScrollAxis kVertical{202, 1, 16, 16, 15, 26, 15};

// TrackLength is the bar's length less both ends, both arrows and the thumb: 158 − 0 − 16 − 16 − 0
// − 26 = 100, and 202 − 1 − 16 − 16 − 15 − 26 = 128.
TEST(ScrollAxis, TrackLength)
{
    EXPECT_EQ(kHorizontal.TrackLength(), 100);
    EXPECT_EQ(kVertical.TrackLength(), 128);
}

struct ThumbCase
{
    ScrollAxis axis;
    int pos, limit, expected;
};

// The expected place is the lead end plus the arrow plus track × pos / limit, in integers: 16 +
// 100 × 25 / 50 = 66, and 17 + 128 × 32 / 64 = 81.
const ThumbCase kThumbs[] = {
    {kHorizontal, 0, 50, 16},  {kHorizontal, 25, 50, 66}, {kHorizontal, 50, 50, 116},
    {kHorizontal, 1, 3, 49},   // 100 / 3 = 33.3, truncated
    {kVertical, 0, 64, 17},    // under the top end and the up arrow
    {kVertical, 64, 64, 145},  // 17 + 128
    {kVertical, 32, 64, 81},
};

TEST(ScrollAxis, ThumbFor)
{
    for (const ThumbCase& c : kThumbs)
        EXPECT_EQ(c.axis.ThumbFor(c.pos, c.limit), c.expected) << c.pos << " of " << c.limit;
}

struct ClampCase
{
    ScrollAxis axis;
    int place, expected;
};

const ClampCase kClamps[] = {
    {kHorizontal, 66, 66},  {kHorizontal, 300, 116}, {kHorizontal, 117, 116},
    {kHorizontal, 3, 16},   {kHorizontal, -40, 16},  {kVertical, 0, 17},
    {kVertical, 160, 145},  {kVertical, 145, 145},
};

TEST(ScrollAxis, ClampKeepsTheThumbBetweenTheArrows)
{
    for (const ClampCase& c : kClamps)
        EXPECT_EQ(c.axis.Clamp(c.place), c.expected) << c.place;
}

// PositionFor undoes ThumbFor: (66 − 16) × 50 / 100 = 25, and 67 gives 51 × 50 / 100 = 25.
TEST(ScrollAxis, PositionForAThumbPlace)
{
    EXPECT_EQ(kHorizontal.PositionFor(66, 50), 25);
    EXPECT_EQ(kHorizontal.PositionFor(67, 50), 25); // truncated
    EXPECT_EQ(kHorizontal.PositionFor(16, 50), 0);
    EXPECT_EQ(kHorizontal.PositionFor(116, 50), 50);
    EXPECT_EQ(kVertical.PositionFor(81, 64), 32);
}

TEST(ScrollAxis, ATrackWithoutLengthGivesNoPosition)
{
    // 58 − 16 − 16 − 26 leaves a track of 0, so no position can be divided out; a limit of 0 gives
    // none either.
    const ScrollAxis full{58, 0, 16, 16, 0, 26, 15};
    EXPECT_EQ(full.PositionFor(30, 50), std::nullopt);
    EXPECT_EQ(full.PositionFor(30, 0), std::nullopt);
}

struct HitCase
{
    ScrollAxis axis;
    int along, across, thumb_place;
    ScrollZone expected;
};

// On the horizontal bar the arrows are 16 long from each end (0..15 and 142..157), the thumb is 26
// long from its place, and the bar is 15 across (0..14). The vertical bar's arrows sit inside its
// ends, at 1..16 and 171..186, so 0 and 187 fall to the channel.
const HitCase kHits[] = {
    {kHorizontal, 0, 7, 66, ScrollZone::lead_arrow},
    {kHorizontal, 15, 7, 66, ScrollZone::lead_arrow},
    {kHorizontal, 16, 7, 66, ScrollZone::channel},
    {kHorizontal, 66, 7, 66, ScrollZone::thumb},
    {kHorizontal, 91, 7, 66, ScrollZone::thumb},
    {kHorizontal, 92, 7, 66, ScrollZone::channel},
    {kHorizontal, 142, 7, 66, ScrollZone::trail_arrow},
    {kHorizontal, 157, 14, 66, ScrollZone::trail_arrow},
    {kHorizontal, 158, 7, 66, ScrollZone::channel},    // past the end (a captured release)
    {kHorizontal, 150, 15, 66, ScrollZone::channel},   // below the bar
    {kHorizontal, 5, -1, 66, ScrollZone::channel},     // above it
    {kHorizontal, 145, 7, 140, ScrollZone::thumb},     // the thumb is hit first
    {kVertical, 0, 7, 80, ScrollZone::channel},        // the top end
    {kVertical, 1, 7, 80, ScrollZone::lead_arrow},
    {kVertical, 171, 7, 80, ScrollZone::trail_arrow},
    {kVertical, 186, 7, 80, ScrollZone::trail_arrow},
    {kVertical, 187, 7, 80, ScrollZone::channel},      // the bottom end
};

TEST(ScrollAxis, HitTest)
{
    for (const HitCase& c : kHits)
        EXPECT_EQ(c.axis.HitTest(c.along, c.across, c.thumb_place), c.expected)
            << c.along << "," << c.across << " thumb at " << c.thumb_place;
}

} // namespace
