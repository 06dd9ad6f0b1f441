/*
 * Set checks every field before assigning any, and IsBefore compares year, month and day in turn,
 * so two equal dates are neither before nor after each other.
 */
#include "engine/storage/log_date.h"

namespace storage {

bool CTQDate::Set(int year, int month, int day)
{
    if (year < 1000 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    year_ = year;
    month_ = month;
    day_ = day;
    return true;
}

bool CTQDate::IsBefore(const CTQDate& other) const
{
    if (year_ != other.year_)
        return year_ < other.year_;
    if (month_ != other.month_)
        return month_ < other.month_;
    return day_ < other.day_;
}

} // namespace storage
