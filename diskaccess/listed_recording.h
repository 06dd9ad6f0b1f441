// What the search and the query read of a recording the file system lists:
// the times in its name (whose form ends
// "..._<start YYYY.MM.DD.hh.mm.ss>_<end YYYY.MM.DD.hh.mm.ss>_<type>_FF.<ext>"),
// the type letter, and its own start day; and the paths of a channel's day.
#pragma once

#include "diskaccess/calendar_day.h"
#include "diskaccess/dornick_api.h"

#include <cstddef>
#include <string>

namespace dornick {

struct ListedRecording
{
    CalendarDay start_day;
    int start_time[3]; // hour, minute, second
    CalendarDay end_day;
    int end_time[3];
    char type_letter; // 0 when the name has no type part
};

// False for a name shorter than 37 characters or without the start date,
// and for a recording that the listing of `listed` shows only because it
// runs into that day from the day before: it counts on its own start day,
// the date its name begins with. On the first day of a range its
// own start day lies outside the range, so there it is kept.
bool ReadListedRecording(const riri::TqFindData& found, const CalendarDay& listed, bool first_day,
                         ListedRecording* recording);

// The start and end fields of a record.
void FillTimes(const ListedRecording& recording, SDiskFileInfo* info);

// A directory listing of the file system (tq_findfirst with `pattern`),
// ended at the end of the scope, whichever way the caller leaves it.
class Listing
{
  public:
    Listing(riri::FileSystem& fs, const char* pattern, riri::TqFindData* found);
    ~Listing();
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    // False when nothing is listed.
    bool Listed() const { return handle_ != nullptr; }
    // The next entry; false at the end.
    bool Next(riri::TqFindData* found);

  private:
    riri::FileSystem& fs_;
    riri::TqHandle* handle_;
};

// "<partition>/YYYY-MM-DD/<channel, three digits>/<name>": with name "*"
// the listing of one channel's day. False when it does not fit.
bool DayPath(const std::string& partition, const CalendarDay& day, int channel, const char* name, char* out,
             std::size_t capacity);

} // namespace dornick
