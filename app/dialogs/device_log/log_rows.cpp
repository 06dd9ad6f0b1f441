/*
 * Turns one device log item into its row's five texts: the time as local date and time, and each
 * fixed-size text field cut at its first zero and widened with AnsiToWide.
 */
#include "app/dialogs/device_log/log_rows.h"

#include "app/core/ansi_text.h"
#include "platform/ui/date_time_value.h"

#include <cstring>
#include <ctime>
#include <limits>

namespace kestrin {

ui::WideString LogTimeText(std::int64_t time)
{
    ui::DateTimeValue local;
    // A time outside time_t's range never reaches FromTimeT; it gets the zero value instead, and
    // the date parts print as 0 whenever IsValid rejects a value.
    if (time < std::numeric_limits<std::time_t>::min() || time > std::numeric_limits<std::time_t>::max())
        local = ui::DateTimeValue(0, 0, 0, 0, 0, 0); // invalid
    else
        local = ui::DateTimeValue::FromTimeT(static_cast<std::time_t>(time));
    const bool ok = local.IsValid();
    ui::WideString text;
    text.Format(L"%04d-%02d-%02d %02d:%02d:%02d", ok ? local.GetYear() : 0, ok ? local.GetMonth() : 0,
                ok ? local.GetDay() : 0, local.GetHour(), local.GetMinute(), local.GetSecond());
    return text;
}

ui::WideString LogFieldText(const char* field, std::size_t size)
{
    const void* end = std::memchr(field, '\0', size);
    // memchr never reads past size: a 128-byte field holding "abc" and a zero gives length 3, and
    // a field with no zero gives all 128 bytes.
    const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : size;
    return AnsiToWide(field, length);
}

LogRow MakeLogRow(const LogListData& item)
{
    return LogRow{{LogTimeText(item.logTime), LogFieldText(item.logType), LogFieldText(item.logEvent),
                   LogFieldText(item.logUser), LogFieldText(item.logDetail)}};
}

} // namespace kestrin
