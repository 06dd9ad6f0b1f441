/*
 * Reads the device log from the vehicle disk and formats the items whose date falls in the range
 * set through SetDateRange. Query opens the log through a scoped LogFile and reads the 32-byte
 * header. It then reads the items one at a time and passes each to FormatItem, which filters by
 * date and writes into the shared line_ buffer. Query copies each non-null line out before the
 * next item overwrites it.
 */
#include "engine/storage/log_query.h"

#include "engine/core/files/play_file.h"
#include "fs/le_bytes.h"
#include "fs/packed_time.h"

#include <cstdio>
#include <cstring>

namespace storage {
namespace {

constexpr std::uint16_t kNetAlarmType = 769;

class LogFile
{
  public:
    // The handle is opened here and closed in the destructor, so each return from Query closes the
    // file; copying is deleted so it is closed only once.
    LogFile() : handle_(engine::PlayFileOpen(kDeviceLogPath, engine::kPlayFileVehicleDisk)) {}
    ~LogFile() { engine::PlayFileClose(handle_, engine::kPlayFileVehicleDisk); }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool is_open() const { return handle_ != nullptr; }
    bool ReadExactly(std::uint8_t* buffer, std::uint32_t size)
    {
        // Starting at 0 means a read that reports nothing also fails the size check.
        std::uint32_t got = 0;
        engine::PlayFileRead(handle_, buffer, size, &got, engine::kPlayFileVehicleDisk);
        return got == size;
    }

  private:
    engine::PlayFileHandle handle_;
};

} // namespace

bool CLogQuery::SetDateRange(int start_year, int start_month, int start_day, int end_year, int end_month,
                             int end_day)
{
    start_.Set(start_year, start_month, start_day);
    return end_.Set(end_year, end_month, end_day);
}

std::uint32_t CLogQuery::Query(std::uint8_t** lines, std::uint32_t max_lines, std::uint32_t* count)
{
    LogFile log;
    if (!log.is_open())
        return 0;
    std::uint8_t header[kLogHeaderSize];
    if (!log.ReadExactly(header, sizeof header))
        return 0;
    // The item count is the u16 at offset 28 minus the u16 at offset 30; when the second is larger
    // the difference is negative, e.g. 5 - 7 = -2, and the loop reads nothing.
    const int items = int(riri::load_u16(header + 28)) - int(riri::load_u16(header + 30));
    std::uint32_t copied = 0;
    // Items outside the range are still read but not counted; reading stops once max_lines lines
    // are copied, even with items left.
    for (int i = 0; i < items && copied < max_lines; ++i) {
        std::uint8_t bytes[kLogItemSize];
        if (!log.ReadExactly(bytes, sizeof bytes))
            return 0;
        if (const char* line = FormatItem(LogItem::FromBytes(bytes)))
            std::memcpy(lines[copied++], line, std::strlen(line) + 1);
    }
    // Both early returns leave *count untouched.
    if (count != nullptr)
        *count = copied;
    return 1;
}

const char* CLogQuery::FormatItem(const LogItem& item)
{
    const riri::PackedFields f = riri::packed_time_fields(item.time);
    CTQDate date;
    date.Set(int(f.year), int(f.month), int(f.day));
    if (date.IsBefore(start_) || date.IsAfter(end_))
        return nullptr;
    FormatLogLine(item, line_, sizeof line_);
    // Items of type 769 are still formatted and returned, only not echoed to standard output.
    if (item.type != kNetAlarmType)
        std::printf("%s \n", line_);
    return line_;
}

} // namespace storage
