// The slider's thumb places and values, as tables.
#include "app/controls/slider_geometry.h"

#include <gtest/gtest.h>

namespace {

using kestrin::SliderFrame;
using kestrin::SliderPoint;

constexpr SliderFrame kHorizontal{100, 19, 0, 100, false}; // thumb 9 x 19
constexpr SliderFrame kVertical{18, 100, 0, 100, true};    // thumb 18 x 8

struct PlaceCase
{
    SliderFrame frame;
    int value, thumb_width, thumb_height;
    SliderPoint expected;
};

const PlaceCase kPlaces[] = {
    {kHorizontal, 0, 9, 19, {0, 0}},
    {kHorizontal, 50, 9, 19, {45, 0}}, // 50 * 91 / 100, truncated
    {kHorizontal, 100, 9, 19, {91, 0}},
    {{100, 25, 0, 100, false}, 100, 9, 19, {91, 3}}, // centred across
    {{100, 19, 20, 120, false}, 70, 9, 19, {45, 0}}, // from the minimum
    {kVertical, 0, 18, 8, {0, 92}},                  // the minimum is at the bottom
    {kVertical, 50, 18, 8, {0, 46}},
    {kVertical, 100, 18, 8, {0, 0}},
    {{24, 100, 0, 100, true}, 25, 18, 8, {3, 69}}, // 92 - 92 * 25 / 100 = 69
    {{100, 19, 5, 5, false}, 5, 9, 19, {0, 0}},    // no range
    {{100, 19, 50, 5, false}, 20, 9, 19, {0, 0}},  // a reversed range
    {kHorizontal, 50, 0, 0, {0, 0}},               // no image
};

TEST(SliderGeometry, ThumbPlace)
{
    for (const PlaceCase& c : kPlaces) {
        const SliderPoint got = kestrin::SliderThumbPlace(c.frame, c.value, c.thumb_width, c.thumb_height);
        EXPECT_EQ(got.x, c.expected.x) << "value " << c.value;
        EXPECT_EQ(got.y, c.expected.y) << "value " << c.value;
    }
}

struct ValueCase
{
    SliderFrame frame;
    SliderPoint place;
    int thumb_width, thumb_height;
    int expected;
};

const ValueCase kValues[] = {
    {kHorizontal, {0, 0}, 9, 19, 0},
    {kHorizontal, {45, 0}, 9, 19, 49}, // 100 * 45 / 91: the way back truncates too
    {kHorizontal, {91, 0}, 9, 19, 100},
    {kHorizontal, {300, 0}, 9, 19, 100}, // clamped
    {{100, 19, 10, 110, false}, {-5, 0}, 9, 19, 10},
    {kVertical, {0, 92}, 18, 8, 0},
    {kVertical, {0, 0}, 18, 8, 100},
    {kVertical, {0, 46}, 18, 8, 50},
    {kVertical, {0, 120}, 18, 8, 0},
    {{100, 19, 5, 5, false}, {40, 0}, 9, 19, 0}, // no range: 0, not the minimum
    {{0, 19, 0, 100, false}, {40, 0}, 9, 19, 0}, // no width
    {{9, 19, 0, 100, false}, {4, 0}, 9, 19, 0},  // no track
    {{18, 8, 0, 100, true}, {0, 4}, 18, 8, 0},
};

TEST(SliderGeometry, ValueAt)
{
    for (const ValueCase& c : kValues)
        EXPECT_EQ(kestrin::SliderValueAt(c.frame, c.place, c.thumb_width, c.thumb_height), c.expected)
            << "place " << c.place.x << "," << c.place.y;
}

struct StepCase
{
    int pos, target, step, min, max, expected;
};

const StepCase kSteps[] = {
    {5, 9, 1, 0, 10, 6}, {5, 1, 1, 0, 10, 4}, {5, 5, 1, 0, 10, 5},
    {9, 10, 3, 0, 10, 10}, // a step past the end stops there
    {1, 0, 3, 0, 10, 0},
    {5, 0, 1, 5, 5, 5},    // a press on a slider without range keeps its place
};

TEST(SliderGeometry, StepToward)
{
    for (const StepCase& c : kSteps)
        EXPECT_EQ(kestrin::SliderStepToward(c.pos, c.target, c.step, c.min, c.max), c.expected)
            << c.pos << " toward " << c.target;
}

} // namespace
