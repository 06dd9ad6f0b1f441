// The quick locate dialog's places in its 450 x 150 window (client area the
// same: the base dialog draws its own frame), and the drop-down calendar's
// place under or above its date field.
#include "app/dialogs/quick_position/quick_position_layout.h"

#include <gtest/gtest.h>

namespace {

using kestrin::Box;
using kestrin::Point;

void ExpectBox(const Box& box, int left, int top, int right, int bottom)
{
    EXPECT_EQ(box.left, left);
    EXPECT_EQ(box.top, top);
    EXPECT_EQ(box.right, right);
    EXPECT_EQ(box.bottom, bottom);
}

TEST(QuickPositionLayout, ControlsOfThe450By150Window)
{
    const kestrin::QuickPositionPlaces p = kestrin::PlaceQuickPositionControls(450, 150, 2, 29);
    ExpectBox(p.frame, 33, 36, 413, 106);    // (450 - 4 - 380) / 2, 2 + 29 + 5
    ExpectBox(p.date, 87, 61, 217, 85);      // (450 - 275) / 2, 31 + (150 - 4 - 48 - 29 - 8) / 2
    ExpectBox(p.time, 232, 61, 362, 85);     // 145 right of the date
    ExpectBox(p.ok, 127, 116, 217, 140);     // (450 - 195) / 2, 150 - 24 - 2 - 8
    ExpectBox(p.cancel, 232, 116, 322, 140); // 105 right of OK
}

struct CalendarCase
{
    const char* name;
    Box field;
    int work_bottom;
    Point place;
};

class DropDownCalendar : public ::testing::TestWithParam<CalendarCase>
{
};

TEST_P(DropDownCalendar, OpensAtItsPlace)
{
    const CalendarCase& c = GetParam();
    const Point place = kestrin::PlaceDropDownCalendar(c.field, 200, 150, c.work_bottom);
    EXPECT_EQ(place.x, c.place.x);
    EXPECT_EQ(place.y, c.place.y);
}

INSTANTIATE_TEST_SUITE_P(
    QuickPositionLayout, DropDownCalendar,
    ::testing::Values(CalendarCase{"Below", {300, 100, 430, 124}, 768, {212, 124}},
                      CalendarCase{"JustFitsBelow", {300, 100, 430, 124}, 274, {212, 124}},
                      CalendarCase{"AboveWhenBelowPassesTheWorkArea", {300, 600, 430, 624}, 768, {212, 450}},
                      CalendarCase{"NeverLeftOfTheScreen", {10, 100, 140, 124}, 768, {0, 124}}),
    [](const ::testing::TestParamInfo<CalendarCase>& info) { return info.param.name; });

} // namespace
