// The date type's calendar fields and the system's SYSTEMTIME, field by field.
#pragma once

#include "platform/ui/date_time_value.h"

#include <windows.h>

namespace ui {

inline SYSTEMTIME ToSystemTime(const CalendarFields& f)
{
    return SYSTEMTIME{f.year, f.month, f.day_of_week, f.day, f.hour, f.minute, f.second, f.milliseconds};
}

inline CalendarFields FromSystemTime(const SYSTEMTIME& st)
{
    CalendarFields f;
    f.year = st.wYear;
    f.month = st.wMonth;
    f.day_of_week = st.wDayOfWeek;
    f.day = st.wDay;
    f.hour = st.wHour;
    f.minute = st.wMinute;
    f.second = st.wSecond;
    f.milliseconds = st.wMilliseconds;
    return f;
}

} // namespace ui
