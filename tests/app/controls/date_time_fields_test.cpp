// The date-time field's digit entry, stepping, selection moves and the check
// that commits the shown fields.
#include "app/controls/date_time_fields.h"

#include <gtest/gtest.h>

namespace {

using kestrin::FieldCheck;

// One typing case. Digits are typed one by one into field 1, 2 or 3, starting from `start`. In
// date mode the fields are year, month and day; otherwise they are hours, minutes and seconds.
struct Typing
{
    bool date_mode;
    int field;
    int start;
    const char* digits;
    int expected;
};

TEST(DateTimeFields, DigitsTypedIntoAField)
{
    // From the cases, a digit that cannot follow the previous one starts the field over. Typing
    // "25" into the hours gives 2, then 5, because 25 is no hour. A year of 2012 is replaced by
    // the first digit typed, so "2013" builds up as 2, 20, 201 and 2013.
    const Typing cases[] = {
        // hours: a second digit after 1, or after 2 when below 4
        {false, 1, 0, "15", 15},
        {false, 1, 0, "25", 5},
        {false, 1, 0, "23", 23},
        {false, 1, 7, "1", 1},
        {false, 1, 12, "3", 3},
        // minutes and seconds: a second digit after 0..5
        {false, 2, 0, "59", 59},
        {false, 2, 0, "65", 5},
        {false, 3, 0, "07", 7},
        {false, 3, 34, "1", 1},
        // years: digits add up to four
        {true, 1, 2012, "2013", 2013},
        {true, 1, 2012, "99", 99},
        {true, 1, 0, "0", 0},
        // months: 10, 11, 12 after a 1
        {true, 2, 5, "12", 12},
        {true, 2, 5, "13", 3},
        {true, 2, 5, "0", 0},
        // days: after 1 or 2 any digit, after 3 only 0 or 1
        {true, 3, 9, "31", 31},
        {true, 3, 9, "32", 2},
        {true, 3, 9, "29", 29},
        {true, 3, 9, "45", 5},
    };
    for (const Typing& c : cases) {
        int value = c.start;
        for (const char* d = c.digits; *d; ++d)
            value = kestrin::TypeDigitIntoField(c.date_mode, c.field, value, *d - '0');
        EXPECT_EQ(value, c.expected) << (c.date_mode ? "date" : "time") << " field " << c.field << " from "
                                     << c.start << " typing " << c.digits;
    }
}

// One step case: an arrow or spin step, up or down, on field 1, 2 or 3 of three field values.
struct Step
{
    bool date_mode;
    bool up;
    int field;
    int fields[3];
    int expected;
};

TEST(DateTimeFields, StepsOfTheArrowKeysAndTheSpinButton)
{
    // Steps wrap within the field's range. For example, seconds step from 59 up to 0, and the day
    // steps down from 1 to the month's last day: 31 in March, 29 in February 2012 and 28 in
    // February 2013. Years stop at 9999 instead of wrapping.
    const Step cases[] = {
        {false, false, 2, {10, 0, 0}, 59},
        {false, false, 1, {0, 0, 0}, 23},
        {false, true, 3, {0, 0, 59}, 0},
        {false, true, 1, {23, 0, 0}, 0},
        {false, false, 3, {1, 1, 1}, 0},
        {true, false, 3, {2012, 3, 1}, 31},
        {true, false, 3, {2012, 3, 2}, 1},
        {true, false, 3, {2012, 3, 1}, 31},
        {true, false, 3, {2012, 2, 1}, 29},
        {true, false, 3, {2013, 2, 1}, 28},
        {true, true, 3, {2013, 4, 30}, 1},
        {true, true, 3, {2013, 4, 29}, 30},
        {true, true, 3, {2013, 0, 5}, 1},
        // a typed month of 0 or 13 is taken within 1..12 for its last day
        {true, false, 3, {2013, 0, 1}, 31},
        {true, false, 3, {2013, 13, 1}, 31},
        {true, false, 3, {2013, 2, 0}, 28},
        {true, false, 1, {100, 1, 1}, 100},
        {true, false, 1, {2013, 1, 1}, 2012},
        {true, true, 1, {9998, 1, 1}, 9999},
        {true, true, 1, {9999, 1, 1}, 9999}, // not past the last year there is
        {true, true, 2, {2013, 12, 1}, 1},
        {true, false, 2, {2013, 1, 1}, 12},
        {true, false, 2, {2013, 0, 1}, 12},
        {true, false, 2, {2013, 7, 1}, 6},
    };
    for (const Step& c : cases) {
        // A copy, because the case is const and the step functions change the array in place.
        int fields[3] = {c.fields[0], c.fields[1], c.fields[2]};
        if (c.up)
            kestrin::StepFieldUp(c.date_mode, c.field, fields);
        else
            kestrin::StepFieldDown(c.date_mode, c.field, fields);
        // Field numbers are 1-based, so field 1 is index 0.
        EXPECT_EQ(fields[c.field - 1], c.expected)
            << (c.up ? "up" : "down") << " on field " << c.field << " of " << c.fields[0] << ","
            << c.fields[1] << "," << c.fields[2];
        for (int other = 1; other <= 3; ++other) {
            if (other != c.field) {
                EXPECT_EQ(fields[other - 1], c.fields[other - 1]) << "only the selected field steps";
            }
        }
    }
}

TEST(DateTimeFields, NoSelectedFieldNoStep)
{
    // Field 0 means no field is selected. Both steps must leave all three values as they were,
    // checked as one packed yyyymmdd number.
    int fields[3] = {2013, 3, 1};
    kestrin::StepFieldUp(true, 0, fields);
    kestrin::StepFieldDown(true, 0, fields);
    EXPECT_EQ(fields[0] * 10000 + fields[1] * 100 + fields[2], 20130301);
}

TEST(DateTimeFields, SelectionMovesAroundTheThreeFields)
{
    // Indexed by field. Moves wrap around the three fields (left of 1 is 3, right of 3 is 1), and
    // 0 stays 0.
    const int left[] = {0, 3, 1, 2};
    const int right[] = {0, 2, 3, 1};
    for (int field = 0; field <= 3; ++field) {
        EXPECT_EQ(kestrin::FieldLeftOf(field), left[field]) << field;
        EXPECT_EQ(kestrin::FieldRightOf(field), right[field]) << field;
    }
}

TEST(DateTimeFields, CheckCommitsAValidChangeOnly)
{
    // Each case starts from this stored value. `CheckFields` may change both the value and the
    // shown fields.
    const ui::DateTimeValue stored(2012, 2, 10, 8, 30, 15);
    struct
    {
        bool date_mode;
        int fields[3];
        FieldCheck expected;
        ui::DateTimeValue after;
        int shown[3];
    } cases[] = {
        {true, {2012, 2, 10}, FieldCheck::unchanged, stored, {2012, 2, 10}},
        {true, {2012, 2, 29}, FieldCheck::changed, ui::DateTimeValue(2012, 2, 29, 8, 30, 15), {2012, 2, 29}},
        {true, {2012, 2, 31}, FieldCheck::reset, stored, {2012, 2, 10}},
        {true, {2012, 0, 5}, FieldCheck::reset, stored, {2012, 2, 10}},
        {true, {99, 2, 5}, FieldCheck::reset, stored, {2012, 2, 10}},
        {false, {8, 30, 15}, FieldCheck::unchanged, stored, {8, 30, 15}},
        {false, {23, 59, 0}, FieldCheck::changed, ui::DateTimeValue(2012, 2, 10, 23, 59, 0), {23, 59, 0}},
        {false, {24, 0, 0}, FieldCheck::reset, stored, {8, 30, 15}},
    };
    for (auto& c : cases) {
        ui::DateTimeValue value = stored;
        EXPECT_EQ(kestrin::CheckFields(c.date_mode, c.fields, &value), c.expected)
            << c.fields[0] << "," << c.fields[1] << "," << c.fields[2];
        EXPECT_EQ(value, c.after);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.fields[i], c.shown[i]);
    }
}

TEST(DateTimeFields, FieldsShowTheDateOrTheTime)
{
    const ui::DateTimeValue value(2013, 3, 31, 9, 5, 7);
    int fields[3];
    // Date mode fills year, month and day, checked as 20130331. Time mode fills hours, minutes and
    // seconds, so 9:05:07 packs to 90507.
    kestrin::FieldsFromValue(true, value, fields);
    EXPECT_EQ(fields[0] * 10000 + fields[1] * 100 + fields[2], 20130331);
    kestrin::FieldsFromValue(false, value, fields);
    EXPECT_EQ(fields[0] * 10000 + fields[1] * 100 + fields[2], 90507);
}

} // namespace
