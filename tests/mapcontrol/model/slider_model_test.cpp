// The zoom slider's arithmetic: pixels of positions, keys and a drag, with
// the messages each posts.
#include "mapcontrol/model/slider_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using quillon::kSliderMovedMessage;
using quillon::kSliderMovingMessage;
using quillon::SliderKey;
using quillon::SliderModel;
using quillon::SliderNotice;

// The map page's slider: 0..10 on a 108-pixel channel with a 15-pixel thumb.
SliderModel ZoomSlider(int position)
{
    // The 108-pixel channel less the 15-pixel thumb leaves a 93-pixel run. Half the thumb, 7
    // pixels, offsets every position.
    SliderModel slider;
    slider.SetRange(0, 10);
    slider.SetAxis(108, 15);
    slider.SetPosition(position);
    return slider;
}

TEST(SliderModel, PixelsFollowTheTruncatedRunAndComeBack)
{
    const SliderModel slider = ZoomSlider(0);
    // 0 + trunc(93 * p / 10) + 7
    EXPECT_EQ(slider.PixelOf(0), 7);
    // 93 * 5 / 10 = 46.5, truncated to 46, plus 7 gives 53.
    EXPECT_EQ(slider.PixelOf(5), 53);
    // The end of the run: 93 + 7 = 100.
    EXPECT_EQ(slider.PixelOf(10), 100);
    for (int position = 0; position <= 10; ++position)
        EXPECT_EQ(slider.PositionOf(slider.PixelOf(position) + 1), position) << position;
    SliderModel empty;
    empty.SetRange(3, 3);
    EXPECT_EQ(empty.PositionOf(50), 3); // no run: no division by zero
    // This slider never had SetAxis called, and PixelOf gives 0 for it.
    EXPECT_EQ(empty.PixelOf(3), 0);
}

TEST(SliderModel, KeysMoveClampAndPostMoved)
{
    struct Case
    {
        int from;
        SliderKey key;
        int to;
    };
    // From 5, both page keys reach an end of 0..10. Down and Right add one and Up takes one. Left
    // at 0 stays at 0 yet still posts Moved.
    const Case cases[] = {
        {5, SliderKey::kPageDown, 10}, {5, SliderKey::kPageUp, 0}, {5, SliderKey::kEnd, 10},
        {5, SliderKey::kHome, 0},      {5, SliderKey::kDown, 6},   {5, SliderKey::kRight, 6},
        {5, SliderKey::kUp, 4},        {0, SliderKey::kLeft, 0},
    };
    for (const Case& c : cases) {
        SliderModel slider = ZoomSlider(c.from);
        const auto notice = slider.OnKey(c.key);
        ASSERT_TRUE(notice.has_value());
        EXPECT_EQ(notice->message, kSliderMovedMessage);
        EXPECT_EQ(notice->position, c.to);
        EXPECT_EQ(slider.Position(), c.to);
    }
    SliderModel slider = ZoomSlider(5);
    // Any other key posts nothing and leaves the position as it was.
    EXPECT_FALSE(slider.OnKey(SliderKey::kOther).has_value());
    EXPECT_EQ(slider.Position(), 5);
}

TEST(SliderModel, AJumpClickPostsOneMovingThenMovedOnRelease)
{
    SliderModel slider = ZoomSlider(10);
    std::vector<SliderNotice> posted;
    auto keep = [&](std::optional<SliderNotice> notice) {
        if (notice)
            posted.push_back(*notice);
    };
    // The thumb sits at 10, so a press at position 2 is outside it and jumps there. Moving is
    // posted on press, then Moved with the same position on release.
    keep(slider.OnMouseDown(slider.PixelOf(2) + 1));
    EXPECT_TRUE(slider.Dragging());
    keep(slider.OnMouseUp());
    EXPECT_FALSE(slider.Dragging());
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, kSliderMovingMessage);
    EXPECT_EQ(posted[0].position, 2);
    EXPECT_EQ(posted[1].message, kSliderMovedMessage);
    EXPECT_EQ(posted[1].position, 2);
}

TEST(SliderModel, AGrabInsideTheThumbKeepsItsOffsetAndMovesAreClamped)
{
    SliderModel slider = ZoomSlider(5);
    const int centre = slider.PixelOf(5);
    // Three pixels right of the centre lies inside the 15-pixel thumb. The press neither jumps nor
    // posts, and a move to the same pixel changes nothing.
    EXPECT_FALSE(slider.OnMouseDown(centre + 3).has_value()); // no jump
    EXPECT_FALSE(slider.OnMouseMove(centre + 3).has_value());
    const auto far = slider.OnMouseMove(500);
    ASSERT_TRUE(far.has_value());
    // Pixel 500 is past the channel, so the position is clamped to 10.
    EXPECT_EQ(far->position, 10);
    // A fresh slider is not dragging, so a move posts nothing.
    EXPECT_FALSE(SliderModel().OnMouseMove(40).has_value()); // no drag
}

} // namespace
