// Where the quick locate dialog's controls go, and where a date field's
// drop-down calendar opens.
#pragma once

#include "app/core/common_dlg_geometry.h"

namespace kestrin {

struct QuickPositionPlaces
{
    Box frame, date, time, ok, cancel;
};

// In a client area of width by height, under the base dialog's border and
// caption.
QuickPositionPlaces PlaceQuickPositionControls(int width, int height, int border, int caption);

// The calendar's top left in screen coordinates: its right edge 18 pixels
// left of the field's (never left of 0), under the field, or above it when
// it would pass the work area's bottom.
Point PlaceDropDownCalendar(const Box& field, int width, int height, int work_bottom);

} // namespace kestrin
