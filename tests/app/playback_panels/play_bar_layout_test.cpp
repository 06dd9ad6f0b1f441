/*
 * Tests the play-bar helpers as plain functions, with no window. They cover where LayOutPlayBar
 * puts the buttons, the two separators and the cut button for a given bar width, which speed
 * entries each button's menu holds and which of them need the indexes, where menus and pop-ups
 * open above their buttons, and how two cut marks become a range. Each test compares the results
 * with fixed numbers.
 */
#include "app/dialogs/play_bar_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrin;

TEST(PlayBarLayout, ButtonsStandEvery42PixelsInTheirOrderAndCutHugsTheRightEdge)
{
    // At width 681 the buttons start at 10 and step by 42. Each separator takes the place of one
    // step, and the next button follows 12 pixels after it.
    const PlayBarLayout layout = LayOutPlayBar(681);
    const PlayBarButtonPlace expected[] = {
        {1133, 10},  {1134, 52},  {1021, 94},  {1020, 136}, {1016, 178}, {1017, 220}, {1023, 262},
        {1022, 304}, {1018, 346}, {1019, 388}, {1130, 442}, {1024, 484}, {1132, 526}, {1025, 568},
    };
    // The size is asserted first, so the loop below never reads past the end of expected.
    ASSERT_EQ(layout.buttons.size(), std::size(expected));
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        EXPECT_EQ(layout.buttons[i].id, expected[i].id) << i;
        EXPECT_EQ(layout.buttons[i].x, expected[i].x) << i;
    }
    // The separators fall where the next step would be: 388 + 42 = 430 and 568 + 42 = 610. The cut
    // button sits at 610 + 12 = 622.
    EXPECT_EQ(layout.separators[0], 430);
    EXPECT_EQ(layout.separators[1], 610);
    EXPECT_EQ(layout.cut_x, 622);
    // A wider bar moves only the cut button: 1000 − 681 = 319 more pixels moves it from 622 to
    // 941. Both results equal the width minus 59.
    EXPECT_EQ(LayOutPlayBar(1000).cut_x, 941);
}

TEST(PlayBarMenus, EntriesAndTheirModesFollowTheButtons)
{
    struct Case
    {
        int button;
        std::vector<int> modes;
        std::vector<std::wstring> texts;
    };
    // Each case lists one button's menu in menu order. IDC_PLAY has no menu, so it expects an
    // empty list.
    const Case cases[] = {
        {IDC_FORWARD,
         {1131, 1041, 1043, 1042, 1044, 1045, 1046},
         {L"2", L"4", L"6", L"8", L"50", L"100", L"200"}},
        {IDC_BACKWARD, {1047, 1048, 1049}, {L"50", L"100", L"200"}},
        {IDC_SLOW, {1050, 1051, 1052, 1053}, {L"1/2", L"1/4", L"1/8", L"1/16"}},
        {IDC_PLAY, {}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<SpeedMenuEntry> entries = SpeedMenuEntries(c.button);
        // The sizes are asserted first, so the index loop stays within c.modes and c.texts.
        ASSERT_EQ(entries.size(), c.modes.size()) << c.button;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].mode, c.modes[i]) << c.button;
            EXPECT_EQ(entries[i].text, c.texts[i]) << c.button;
        }
    }
}

TEST(PlayBarMenus, OnlyTheFastestForwardAndEveryBackwardSpeedNeedTheIndexes)
{
    // On the forward menu, only the modes shown as 50, 100 and 200 (1044, 1045 and 1046) need the
    // indexes. Every backward mode needs them, and no slow mode does.
    for (const SpeedMenuEntry& e : SpeedMenuEntries(IDC_FORWARD))
        EXPECT_EQ(SpeedEntryNeedsIndexes(IDC_FORWARD, e.mode),
                  e.mode == 1044 || e.mode == 1045 || e.mode == 1046)
            << e.mode;
    for (const SpeedMenuEntry& e : SpeedMenuEntries(IDC_BACKWARD))
        EXPECT_TRUE(SpeedEntryNeedsIndexes(IDC_BACKWARD, e.mode)) << e.mode;
    for (const SpeedMenuEntry& e : SpeedMenuEntries(IDC_SLOW))
        EXPECT_FALSE(SpeedEntryNeedsIndexes(IDC_SLOW, e.mode)) << e.mode;
}

TEST(PlayBarMenus, MenusOpenAboveTheirButton)
{
    // Seven entries of a 19-pixel menu bar over a button at 700.
    EXPECT_EQ(MenuTopAbove(700, 7, 19), 568);
    // Both results equal 700 − entries × 19 + 1: 700 − 133 + 1 = 568 and 700 − 38 + 1 = 663.
    EXPECT_EQ(MenuTopAbove(700, 2, 19), 663);
    // Setting the first flag moves the menu 30 pixels further left (890 to 860). With both flags
    // set the result is 1018, 2 less than the last argument.
    EXPECT_EQ(CutMenuLeft(1000, false, false, 1020), 890);
    EXPECT_EQ(CutMenuLeft(1000, true, false, 1020), 860);
    EXPECT_EQ(CutMenuLeft(1000, true, true, 1020), 1018);
}

TEST(PlayBarMenus, TheCutRangeNeedsBothMarksApartAndPutsTheSmallerFirst)
{
    struct Case
    {
        int start, end;
        bool valid;
        int from, to;
    };
    // A mark of −1 means unset, and two equal marks give no range. A mark of 0 is valid, and
    // swapped marks are put back in order.
    const Case cases[] = {
        {200, 800, true, 200, 800}, {800, 200, true, 200, 800}, {300, -1, false, 0, 0},
        {-1, 300, false, 0, 0},     {-1, -1, false, 0, 0},      {400, 400, false, 0, 0},
        {0, 1000, true, 0, 1000},
    };
    for (const Case& c : cases) {
        const CutRange range = MarkedCutRange(c.start, c.end);
        EXPECT_EQ(range.valid, c.valid) << c.start << ".." << c.end;
        // The ends of a range are compared only when the range is valid.
        if (c.valid) {
            EXPECT_EQ(range.start, c.from);
            EXPECT_EQ(range.end, c.to);
        }
    }
}

TEST(PlayBarPopUps, ThePicturePopUpIsCentredOnItsButtonAndTheVolumePopUpAlignedLeft)
{
    // 280 x 150 over a 30-pixel button at (484, 700).
    const PopUpPlace picture = PopUpAboveButton(484, 700, 30, 280, 150, true);
    // The pop-up is centred on the button: 484 + 30 / 2 − 280 / 2 = 359. Its top is 700 − 150 =
    // 550, so it rests on the button's top.
    EXPECT_EQ(picture.x, 359);
    EXPECT_EQ(picture.y, 550);
    const PopUpPlace volume = PopUpAboveButton(568, 700, 30, 25, 85, false);
    // The volume pop-up keeps the button's left edge, and its top is 700 − 85 = 615.
    EXPECT_EQ(volume.x, 568);
    EXPECT_EQ(volume.y, 615);
}

} // namespace
