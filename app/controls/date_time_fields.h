// The rules of the date-time field's three numbers, apart from its window:
// typing digits, stepping a field, moving the selection and the check that
// commits the shown fields into the stored value. Fields are numbered 1..3:
// year, month, day in date mode; hour, minute, second in time mode.
#pragma once

#include "platform/ui/date_time_value.h"

namespace kestrin {

// The field's value after the digit d is typed into it.
int TypeDigitIntoField(bool date_mode, int field, int current, int digit);

// Step the selected field of `fields` (year/hour first) up or down by one;
// nothing when no field (0) is selected.
void StepFieldUp(bool date_mode, int field, int fields[3]);
void StepFieldDown(bool date_mode, int field, int fields[3]);

// The selection after the left or right arrow key; 0 (none) stays 0.
int FieldLeftOf(int field);
int FieldRightOf(int field);

// The shown fields as a full value: the date part from the fields and the
// time from `stored` in date mode, the other way round in time mode.
ui::DateTimeValue CandidateValue(bool date_mode, const int fields[3], const ui::DateTimeValue& stored);

// Sets the three fields from the date or the time of a value.
void FieldsFromValue(bool date_mode, const ui::DateTimeValue& value, int fields[3]);

enum class FieldCheck {
    unchanged, // the fields hold the stored value
    reset,     // no such date or time: the fields show the stored value again
    changed,   // the stored value took the fields
};

// Checks the shown fields against the calendar and commits them.
FieldCheck CheckFields(bool date_mode, int fields[3], ui::DateTimeValue* stored);

} // namespace kestrin
