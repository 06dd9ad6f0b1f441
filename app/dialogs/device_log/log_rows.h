// The device log dialog's cells: an item's time as local time and its four
// texts, which come from the disk in 128-byte fields.
#pragma once

#include "diskaccess/dornick_api.h"
#include "platform/ui/wide_string.h"

#include <cstddef>
#include <cstdint>

namespace kestrin {

constexpr int kLogColumns = 5;

// "YYYY-MM-DD hh:mm:ss" in local time; a time that does not convert shows
// 0 for the date and -1 for the time of day.
ui::WideString LogTimeText(std::int64_t time);

// The field's text up to its first zero or its end: the disk may hold a
// field without one.
ui::WideString LogFieldText(const char* field, std::size_t size);
template <std::size_t N> ui::WideString LogFieldText(const char (&field)[N])
{
    return LogFieldText(field, N);
}

// The row of one item: time, type, event, user, detail.
struct LogRow
{
    ui::WideString cells[kLogColumns];
};
LogRow MakeLogRow(const LogListData& item);

} // namespace kestrin
