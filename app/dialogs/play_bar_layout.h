// The play bar's arithmetic: where its buttons and separators stand, what
// its speed menus hold and where its menus and pop-ups open.
#pragma once

#include <array>
#include <vector>

namespace kestrin {

// Control and command ids of the play bar.
enum PlayBarId : int {
    IDC_PLAY = 1016,
    IDC_STOP = 1017,
    IDC_FRAME_BACK = 1018,
    IDC_FRAME_GO = 1019,
    IDC_FORWARD = 1020,
    IDC_BACKWARD = 1021,
    IDC_SLOW = 1022,
    IDC_NORMAL_RATE = 1023,
    IDC_PICTURE = 1024,
    IDC_VOLUME = 1025,
    IDC_CUT = 1026,
    IDC_VIDEO_ADJUST = 1130,
    IDC_WATER_MARK = 1132,
    IDC_PRE_SECTION = 1133,
    IDC_NEXT_SECTION = 1134,
    ID_CUT_ALL_CHANNELS = 1035,
    ID_CUT_SINGLE_CHANNEL = 1036,
};

constexpr int kPlayBarButtonSize = 30;
constexpr int kPlayBarButtonTop = 2;
constexpr int kCutButtonWidth = 53;

struct PlayBarButtonPlace
{
    int id, x;
};

struct PlayBarLayout
{
    // Every button but the cut button, left to right.
    std::array<PlayBarButtonPlace, 14> buttons;
    int separators[2];
    int cut_x;
};

PlayBarLayout LayOutPlayBar(int client_width);

struct SpeedMenuEntry
{
    int mode;
    const wchar_t* text;
};

// The entries of the fast-forward, fast-backward or slow menu's button;
// none for another id.
std::vector<SpeedMenuEntry> SpeedMenuEntries(int button_id);
// Frame-exact modes need every channel's key-frame index.
bool SpeedEntryNeedsIndexes(int button_id, int mode);
// Top of a menu of `entries` items that opens over a button.
int MenuTopAbove(int button_top, int entries, int menu_bar_height);

// The time line's marks as a cut range: both set and apart, smaller first.
struct CutRange
{
    bool valid;
    int start, end;
};
CutRange MarkedCutRange(int cut_start, int cut_end);

// Left edge of the cut menu; the bar's right edge when the main window is
// maximised, where the menu would otherwise leave the screen.
int CutMenuLeft(int button_right, bool english, bool maximised, int bar_right);

struct PopUpPlace
{
    int x, y;
};
// A pop-up standing on a button's top edge: centred over it, or with its
// left edge at the button's.
PopUpPlace PopUpAboveButton(int button_left, int button_top, int button_width, int pop_up_width,
                            int pop_up_height, bool centred);

} // namespace kestrin
