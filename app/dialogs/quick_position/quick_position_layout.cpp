/*
 * Turns a client size into the boxes of the quick locate dialog's frame, two fields and two
 * buttons, and picks where a date field's calendar opens. Each control has a fixed size; only the
 * first field's and the OK button's left edges and the tops depend on the client size, and the
 * second control of each pair follows at a fixed step.
 */
#include "app/dialogs/quick_position/quick_position_layout.h"

#include <algorithm>

namespace kestrin {

namespace {

constexpr int kFrameWidth = 380, kFrameHeight = 70;
constexpr int kFieldWidth = 130, kFieldHeight = 24, kFieldStep = 145;
constexpr int kButtonWidth = 90, kButtonHeight = 24, kButtonStep = 105;

Box At(int left, int top, int width, int height)
{
    return Box{left, top, left + width, top + height};
}

} // namespace

QuickPositionPlaces PlaceQuickPositionControls(int width, int height, int border, int caption)
{
    QuickPositionPlaces places{};
    places.frame =
        At((width - 2 * border - kFrameWidth) / 2, border + caption + 5, kFrameWidth, kFrameHeight);
    // Centres the fields in what remains below the caption after both borders and 56 more pixels;
    // with height 120, border 3 and caption 24 that is 27 + (120 - 6 - 48 - 24 - 8) / 2 = 44.
    const int field_top = border + caption + (height - 2 * border - 48 - caption - 8) / 2;
    // 275 is the field pair's width (130 plus the 145 step), so (width - 275) / 2 centres both
    // fields together.
    places.date = At((width - 275) / 2, field_top, kFieldWidth, kFieldHeight);
    places.time = At(places.date.left + kFieldStep, field_top, kFieldWidth, kFieldHeight);
    // 195 is the button pair's width (90 plus the 105 step); the buttons sit 8 pixels above the
    // bottom border.
    places.ok = At((width - 195) / 2, height - kButtonHeight - border - 8, kButtonWidth, kButtonHeight);
    places.cancel = At(places.ok.left + kButtonStep, places.ok.top, kButtonWidth, kButtonHeight);
    return places;
}

Point PlaceDropDownCalendar(const Box& field, int width, int height, int work_bottom)
{
    const int left = std::max(field.right - 18 - width, 0);
    // Flips above the field only when the calendar's bottom would pass the work area's bottom.
    const int top = field.bottom + height > work_bottom ? field.top - height : field.bottom;
    return Point{left, top};
}

} // namespace kestrin
