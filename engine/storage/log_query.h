// The device-log query: reads the recorder's event log from the vehicle disk
// and turns the items of a date range into lines of text.
#pragma once

#include "engine/storage/log_date.h"
#include "engine/storage/log_item.h"

#include <cstdint>

namespace storage {

constexpr char kDeviceLogPath[] = "/mnt/dvr/idea0/log/log";

class CLogQuery
{
  public:
    virtual ~CLogQuery() = default;

    // Both ends inclusive; an invalid date keeps 1000-01-01. The result is
    // that of the end date.
    bool SetDateRange(int start_year, int start_month, int start_day, int end_year, int end_month,
                      int end_day);

    // Copies each line of the range, with its NUL, into the next of `lines`
    // (each at least kLogLineCapacity bytes), never more than `max_lines`.
    // 1 when the log was read, 0 when it could not be opened or was short.
    std::uint32_t Query(std::uint8_t** lines, std::uint32_t max_lines, std::uint32_t* count);

    // The line of one item, or null when its date lies outside the range.
    // Valid until the next call.
    const char* FormatItem(const LogItem& item);

  private:
    CTQDate start_;
    CTQDate end_;
    char line_[kLogLineCapacity] = {};
};

} // namespace storage
