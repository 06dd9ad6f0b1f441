/*
 * Holds the rules for the date-time field's three numbers as plain functions over an int[3], so
 * the window only keeps the array and the stored value. Digits and steps change the array alone.
 * CheckFields then checks the array against the calendar and either takes it into the stored value
 * or rewrites the array from that value.
 */
#include "app/controls/date_time_fields.h"

#include <algorithm>

namespace kestrin {

int TypeDigitIntoField(bool date_mode, int field, int current, int digit)
{
    // This is the value if the digit extends the field. Each case keeps it only when the field can
    // still grow, and otherwise restarts the field with the digit alone.
    const int appended = current * 10 + digit;
    switch (field) {
    case 1:
        // Up to four year digits. Typing 2, 0, 1, 3 gives 2013, and a fifth digit starts over with
        // just that digit.
        if (date_mode)
            return current < 1000 ? appended : digit;
        // Hours take a second digit only after 1 or after 2 (and then only 0-3). So 2 then 3 gives
        // 23, 2 then 5 gives 5, and 0 then 5 gives 5.
        return current == 1 || (current == 2 && digit < 4) ? appended : digit;
    case 2:
        // Months take a second digit only after 1, giving 10, 11 or 12; any other pair restarts.
        if (date_mode)
            return current == 1 && digit <= 2 ? appended : digit;
        // Minutes take a second digit after 0-5. So 5 then 9 gives 59, while 59 then 3 gives 3.
        return current <= 5 ? appended : digit;
    case 3:
        if (date_mode) {
            if (current == 1 || current == 2)
                return appended;
            // Days take a second digit after 1 or 2 (giving 10-29) and after 3 only for 30 or 31.
            return current == 3 && digit < 2 ? appended : digit;
        }
        return current <= 5 ? appended : digit;
    default:
        // A field number outside 1..3, including 0 for no selection, leaves the value as it was.
        return current;
    }
}

void StepFieldUp(bool date_mode, int field, int fields[3])
{
    if (field < 1 || field > 3)
        return;
    int& v = fields[field - 1];
    if (!date_mode) {
        // Hours wrap 23 to 0; minutes and seconds wrap 59 to 0.
        v = (v + 1) % (field == 1 ? 24 : 60);
        return;
    }
    switch (field) {
    case 1:
        // Wrapping to year 0 would show a year no date has.
        v = std::min(v + 1, 9999);
        break;
    case 2:
        // Month 12 becomes 13 % 13 = 0, which is then set to 1.
        v = (v + 1) % 13;
        if (v == 0)
            v = 1;
        break;
    case 3:
        ++v;
        // The day wraps against the month shown in the fields. For example, 28 February 2013 steps
        // to 29, which is past 28, so it becomes 1.
        if (v > ui::DaysInMonth(fields[0], fields[1]))
            v = 1;
        break;
    }
}

void StepFieldDown(bool date_mode, int field, int fields[3])
{
    if (field < 1 || field > 3)
        return;
    int& v = fields[field - 1];
    if (!date_mode) {
        // Zero, or anything typed below it, wraps to 23 for hours or 59 for minutes and seconds.
        v = v <= 0 ? (field == 1 ? 23 : 59) : v - 1;
        return;
    }
    switch (field) {
    case 1:
        // The year never steps below 100.
        v = std::max(v - 1, 100);
        break;
    case 2:
        v = v <= 1 ? 12 : v - 1;
        break;
    case 3:
        // A typed month of 0 or 13 still names a month to take the last day of.
        --v;
        if (v < 1)
            v = ui::DaysInMonth(fields[0], std::clamp(fields[1], 1, 12));
        break;
    }
}

int FieldLeftOf(int field)
{
    // Moving left cycles 1 to 3, 3 to 2, and 2 to 1: for field 1, (1 + 1) % 3 + 1 = 3.
    return field == 0 ? 0 : (field + 1) % 3 + 1;
}

int FieldRightOf(int field)
{
    // Moving right cycles 1 to 2, 2 to 3, and 3 to 1.
    return field == 0 ? 0 : field % 3 + 1;
}

ui::DateTimeValue CandidateValue(bool date_mode, const int fields[3], const ui::DateTimeValue& stored)
{
    if (date_mode)
        return ui::DateTimeValue(fields[0], fields[1], fields[2], stored.GetHour(), stored.GetMinute(),
                                 stored.GetSecond());
    return ui::DateTimeValue(stored.GetYear(), stored.GetMonth(), stored.GetDay(), fields[0], fields[1],
                             fields[2]);
}

void FieldsFromValue(bool date_mode, const ui::DateTimeValue& value, int fields[3])
{
    fields[0] = date_mode ? value.GetYear() : value.GetHour();
    fields[1] = date_mode ? value.GetMonth() : value.GetMinute();
    fields[2] = date_mode ? value.GetDay() : value.GetSecond();
}

FieldCheck CheckFields(bool date_mode, int fields[3], ui::DateTimeValue* stored)
{
    const ui::DateTimeValue candidate = CandidateValue(date_mode, fields, *stored);
    // Impossible values, such as 31 April or hour 24, throw away everything typed since the last
    // commit.
    if (!candidate.IsValid()) {
        FieldsFromValue(date_mode, *stored, fields);
        return FieldCheck::reset;
    }
    // A candidate with the same status and the same GetDays() as the stored value counts as no
    // change, so no notification follows.
    if (candidate.GetStatus() == stored->GetStatus() && candidate.GetDays() == stored->GetDays())
        return FieldCheck::unchanged;
    *stored = candidate;
    return FieldCheck::changed;
}

} // namespace kestrin
