/*
 * Reads a listed recording for the search and the query. ReadListedRecording first has the name
 * parsed for its own start day and drops entries that belong to another day, then takes the times
 * by fixed offsets from the name's end. FillTimes copies them into a record, and DayPath builds
 * the paths whose listings Listing holds.
 */
#include "diskaccess/listed_recording.h"

#include "fs/listing_name.h"
#include "fs/tq_find.h"

#include <cstdio>
#include <cstring>

namespace dornick {
namespace {

// The start hour sits 37 characters from the name's end, so shorter names cannot hold it.
constexpr std::size_t kShortestName = 37;

// Two characters read like atoi.
int TwoDigits(const char* p)
{
    int value = 0;
    // Reading stops at the first non-digit, so "7:" gives 7 and "ab" gives 0.
    for (int i = 0; i < 2 && p[i] >= '0' && p[i] <= '9'; ++i)
        value = value * 10 + (p[i] - '0');
    return value;
}

// The recording's own start day as its listing name carries it. (Not from
// the entry's mktime seconds: where the PC's clock skips the hour after
// midnight, a recorder without summer time writes 00:xx starts that do not
// exist on the PC, and the Windows C runtime puts them on the day before.)
bool OwnStartDay(const riri::TqFindData& found, CalendarDay* day)
{
    // The buffer is one byte longer than the field and zeroed, so the copy stays terminated even
    // when the name fills the field.
    char name[sizeof found.name + 1] = {};
    std::memcpy(name, found.name, sizeof found.name);
    riri::ListingName listed{};
    if (!riri::parse_listing_name(name, &listed) || !PlausibleDay(listed.start[0], listed.start[1], listed.start[2]))
        return false;
    *day = {listed.start[0], listed.start[1], listed.start[2]};
    return true;
}

char TypeLetter(const char* name, std::size_t length)
{
    const char* type = name + length - 9; // "_R_FF.tqv"
    // Example: a name ending "_R_FF.tqv" has '_' on both sides of 'R' and gives 'R'; any other
    // shape gives 0.
    return type[0] == '_' && type[2] == '_' ? type[1] : 0;
}

} // namespace

bool ReadListedRecording(const riri::TqFindData& found, const CalendarDay& listed, bool first_day,
                         ListedRecording* recording)
{
    const std::size_t length = strnlen(found.name, sizeof found.name);
    CalendarDay own{};
    if (length < kShortestName || !OwnStartDay(found, &own))
        return false;
    if (!(own == listed) && !(first_day && own < listed))
        return false;
    const char* name = found.name;
    recording->start_day = own;
    // Offsets from the end: the end stamp takes the 19 characters before the 9-character suffix,
    // with its hour at length - 17; the start stamp lies one '_' before it, with its hour at
    // length - 37.
    recording->start_time[0] = TwoDigits(name + length - 37);
    recording->start_time[1] = TwoDigits(name + length - 34);
    recording->start_time[2] = TwoDigits(name + length - 31);
    recording->end_time[0] = TwoDigits(name + length - 17);
    recording->end_time[1] = TwoDigits(name + length - 14);
    recording->end_time[2] = TwoDigits(name + length - 11);
    // The end day is not among the fields read: an end hour below the start hour, as 23 to 01,
    // means midnight was crossed; equal hours stay on the same day.
    recording->end_day = recording->end_time[0] < recording->start_time[0] ? own.Next() : own;
    recording->type_letter = TypeLetter(name, length);
    return true;
}

void FillTimes(const ListedRecording& r, SDiskFileInfo* info)
{
    info->startYear = r.start_day.year;
    info->startMonth = r.start_day.month;
    info->startDay = r.start_day.day;
    info->startHour = r.start_time[0];
    info->startMinute = r.start_time[1];
    info->startSecond = r.start_time[2];
    info->endYear = r.end_day.year;
    info->endMonth = r.end_day.month;
    info->endDay = r.end_day.day;
    info->endHour = r.end_time[0];
    info->endMinute = r.end_time[1];
    info->endSecond = r.end_time[2];
}

Listing::Listing(riri::FileSystem& fs, const char* pattern, riri::TqFindData* found)
    : fs_(fs), handle_(riri::tq_findfirst(fs, pattern, found))
{
}

Listing::~Listing()
{
    if (handle_ != nullptr)
        riri::tq_findclose(fs_, handle_);
}

bool Listing::Next(riri::TqFindData* found)
{
    return riri::tq_findnext(fs_, handle_, found) == 0;
}

bool DayPath(const std::string& partition, const CalendarDay& day, int channel, const char* name, char* out,
             std::size_t capacity)
{
    const int n = std::snprintf(out, capacity, "%s/%4d-%02d-%02d/%03d/%s", partition.c_str(), day.year, day.month,
                                day.day, channel, name);
    // snprintf returns the length it needed, so a result of capacity or more means the path was
    // cut.
    return n >= 0 && static_cast<std::size_t>(n) < capacity;
}

} // namespace dornick
