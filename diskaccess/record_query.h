// DC_QueryRecords: the recordings of one disk and one channel (or channels
// 1..32) whose start or end lies in a time window, of one type or any. It
// reads the names the file system lists (listed_recording.h) and does not
// start the file system. The list lives until the next query.
#pragma once

#include "diskaccess/calendar_day.h"
#include "diskaccess/dornick_api.h"

#include <cstdint>
#include <string>

namespace dornick {

class DiskFileSystem;
struct WorkRange;

class RecordQuery
{
  public:
    explicit RecordQuery(DiskFileSystem& disk) : disk_(disk) {}
    ~RecordQuery();
    RecordQuery(const RecordQuery&) = delete;
    RecordQuery& operator=(const RecordQuery&) = delete;

    // The number of recordings, 0 when none or on any failure (a negative
    // disk or channel, a text that does not parse, begin not before end, a
    // type outside 0..4).
    long Run(long disk, long channel, const wchar_t* begin, const wchar_t* end, long type, QueryList** out);

  private:
    struct Window
    {
        std::int64_t begin;
        std::int64_t end;
        CalendarDay first_day; // as the texts name them
        CalendarDay last_day;
        char letter; // 'T' any type
    };

    void QueryChannel(int disk, int channel, const Window& window);
    void QueryDay(const std::string& partition, int disk, int partition_number, int channel,
                  const CalendarDay& day, bool first_day, const Window& window);

    DiskFileSystem& disk_;
    QueryList* results_ = nullptr;
};

} // namespace dornick
