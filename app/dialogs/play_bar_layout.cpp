/*
 * Computes where the play bar's buttons, menus and pop-ups go, and which entries each speed menu
 * holds. It works only on integers and uses no window calls, so the bar passes in screen
 * rectangles and metrics and applies the results. Only the cut button's place depends on the bar's
 * width; the other fourteen buttons sit at fixed x positions.
 */
#include "app/dialogs/play_bar_layout.h"

#include <algorithm>
#include <iterator>

namespace kestrin {

namespace {

constexpr int kFirstButtonX = 10, kButtonStep = 42;
constexpr int kSecondGroupX = 442;
constexpr int kFirstSeparatorX = 430, kSecondSeparatorX = 610;
constexpr int kCutButtonInset = 59;
constexpr int kCutMenuWidth = 100, kCutMenuWidthEnglish = 130, kCutMenuGap = 10, kMaximisedInset = 2;

} // namespace

PlayBarLayout LayOutPlayBar(int client_width)
{
    // The first group is placed at 10 + 42k, so it runs from 10 to 388. The second group starts at
    // 442 and takes 442, 484, 526 and 568. Together the groups fill all 14 slots of
    // layout.buttons.
    static const int kFirstGroup[] = {IDC_PRE_SECTION, IDC_NEXT_SECTION, IDC_BACKWARD,    IDC_FORWARD,
                                      IDC_PLAY,        IDC_STOP,         IDC_NORMAL_RATE, IDC_SLOW,
                                      IDC_FRAME_BACK,  IDC_FRAME_GO};
    static const int kSecondGroup[] = {IDC_VIDEO_ADJUST, IDC_PICTURE, IDC_WATER_MARK, IDC_VOLUME};
    PlayBarLayout layout{};
    std::size_t slot = 0;
    for (std::size_t k = 0; k < std::size(kFirstGroup); ++k)
        layout.buttons[slot++] = {kFirstGroup[k], kFirstButtonX + kButtonStep * static_cast<int>(k)};
    for (std::size_t k = 0; k < std::size(kSecondGroup); ++k)
        layout.buttons[slot++] = {kSecondGroup[k], kSecondGroupX + kButtonStep * static_cast<int>(k)};
    layout.separators[0] = kFirstSeparatorX;
    layout.separators[1] = kSecondSeparatorX;
    // The cut button is kept at a fixed distance from the right edge. For a width of 800 it starts
    // at 741 and ends at 794.
    layout.cut_x = client_width - kCutButtonInset;
    return layout;
}

std::vector<SpeedMenuEntry> SpeedMenuEntries(int button_id)
{
    switch (button_id) {
    case IDC_FORWARD:
        return {{1131, L"2"},  {1041, L"4"},   {1043, L"6"},  {1042, L"8"},
                {1044, L"50"}, {1045, L"100"}, {1046, L"200"}};
    case IDC_BACKWARD:
        return {{1047, L"50"}, {1048, L"100"}, {1049, L"200"}};
    case IDC_SLOW:
        return {{1050, L"1/2"}, {1051, L"1/4"}, {1052, L"1/8"}, {1053, L"1/16"}};
    default:
        return {};
    }
}

bool SpeedEntryNeedsIndexes(int button_id, int mode)
{
    // Every backward entry needs the indexes. Among the forward entries, only modes 1044 to 1046
    // need them, which are the 50, 100 and 200 entries.
    if (button_id == IDC_BACKWARD)
        return true;
    return button_id == IDC_FORWARD && mode >= 1044 && mode <= 1046;
}

int MenuTopAbove(int button_top, int entries, int menu_bar_height)
{
    // The menu's bottom meets the button's top. For a top of 500, 3 entries and a bar height of
    // 20, the result is 441.
    return button_top - entries * menu_bar_height + 1;
}

CutRange MarkedCutRange(int cut_start, int cut_end)
{
    // If either mark is -1 or the two are equal, the range is invalid and the raw values are
    // returned. For marks (700, 200) the range is valid and becomes 200 to 700.
    if (cut_start == -1 || cut_end == -1 || cut_start == cut_end)
        return {false, cut_start, cut_end};
    return {true, std::min(cut_start, cut_end), std::max(cut_start, cut_end)};
}

// When maximised, the menu opens at the bar's right edge minus 2. Otherwise it opens left of the
// button's right edge: for a right edge of 794 it starts at 654 in English and at 684 in other
// languages.
int CutMenuLeft(int button_right, bool english, bool maximised, int bar_right)
{
    if (maximised)
        return bar_right - kMaximisedInset;
    return button_right - (english ? kCutMenuWidthEnglish : kCutMenuWidth) - kCutMenuGap;
}

PopUpPlace PopUpAboveButton(int button_left, int button_top, int button_width, int pop_up_width,
                            int pop_up_height, bool centred)
{
    // For a button at x 100 that is 30 wide and a pop-up 130 wide, centring gives x 50. The y
    // value is the button's top minus the pop-up's height.
    const int x = centred ? button_left - (pop_up_width - button_width) / 2 : button_left;
    return {x, button_top - pop_up_height};
}

} // namespace kestrin
