/*
 * Answers a recordings query by walking, for each requested channel, the disk's four partition
 * entries, then the days covered by both the partition's work record and the query window, then
 * the file-system listing of each such day. Run checks the arguments and turns the two texts into
 * a window of local seconds and calendar days. QueryChannel narrows this to partitions and days,
 * and QueryDay parses each listed name and keeps those that match the type and the time. Each kept
 * recording is a heap record pushed into results_, which the next accepted Run and the destructor
 * free, so a returned list is valid only until then.
 */
#include "diskaccess/record_query.h"

#include "diskaccess/calendar_day.h"
#include "diskaccess/date_text.h"
#include "diskaccess/disk_file_system.h"
#include "diskaccess/listed_recording.h"
#include "diskaccess/owned_list.h"
#include "diskaccess/work_record.h"
#include "fs/date_time.h"
#include "fs/partition_descriptor.h"
#include "fs/tq_find.h"

#include <algorithm>
#include <ctime>
#include <memory>

namespace dornick {
namespace {

constexpr int kPartitionsPerDisk = 4;
constexpr int kMostChannels = 32;
// Indexed by the type argument 0..4; 'T' is the window letter that accepts any type.
const char kTypeLetters[] = {'T', 'R', 'C', 'A', 'M'};

bool ValidTime(const int t[3])
{
    return t[0] >= 0 && t[0] <= 23 && t[1] >= 0 && t[1] <= 59 && t[2] >= 0 && t[2] <= 59;
}

bool ValidDateTime(const WorkDateTime& t)
{
    const int time[3] = {t.hour, t.minute, t.second};
    return PlausibleDay(t.year, t.month, t.day) && ValidTime(time);
}

bool Seconds(const WorkDateTime& t, std::int64_t* seconds)
{
    return LocalTime(t.year, t.month, t.day, t.hour, t.minute, t.second, seconds);
}

CalendarDay DayOf(std::int64_t time)
{
    riri::LocalDateTime t{};
    riri::LocalDateTimeOf(time, &t);
    return {t.year, t.month, t.day};
}

// An empty text gives the fallback time and its day; false for a text that
// does not parse.
bool WindowEnd(const wchar_t* text, std::int64_t fallback, std::int64_t* time, CalendarDay* day)
{
    if (text == nullptr || *text == L'\0') {
        *time = fallback;
        *day = DayOf(fallback);
        return true;
    }
    return ParseDateTime(text, time, day);
}

bool Within(std::int64_t t, std::int64_t begin, std::int64_t end)
{
    return t >= begin && t <= end;
}

} // namespace

RecordQuery::~RecordQuery()
{
    FreeList(results_);
}

long RecordQuery::Run(long disk, long channel, const wchar_t* begin, const wchar_t* end, long type,
                      QueryList** out)
{
    // A rejected call returns before any work and leaves results_ as the last query made it.
    if (disk < 0 || channel < 0 || type < 0 || type > 4 || disk >= riri::kMaxDisks)
        return 0;
    std::int64_t earliest = 0;
    // An empty begin text means 1990-01-01 00:00:00 local time, and an empty end text means the
    // current time.
    LocalTime(1990, 1, 1, 0, 0, 0, &earliest);
    Window window{0, 0, {}, {}, kTypeLetters[type]};
    // Equal begin and end fail as well, since begin must be strictly before end.
    if (!WindowEnd(begin, earliest, &window.begin, &window.first_day) ||
        !WindowEnd(end, static_cast<std::int64_t>(std::time(nullptr)), &window.end, &window.last_day) ||
        !(window.begin < window.end))
        return 0;
    // The previous list is freed only after the arguments have passed, so a rejected call leaves
    // it with whoever holds it.
    FreeList(results_);
    results_ = new QueryList;
    // Channel 0 asks for every channel from 1 to 32 in turn, and all of them append to the same
    // list.
    if (channel != 0) {
        QueryChannel(static_cast<int>(disk), static_cast<int>(channel), window);
    } else {
        for (int c = 1; c <= kMostChannels; ++c)
            QueryChannel(static_cast<int>(disk), c, window);
    }
    // With no results, *out is left untouched and the empty list stays in results_ until the next
    // query or destruction.
    if (results_->empty())
        return 0;
    *out = results_;
    return static_cast<long>(results_->size());
}

void RecordQuery::QueryChannel(int disk, int channel, const Window& window)
{
    // Zeroed first, so an entry the read leaves unfilled has zero sectors and is skipped below.
    riri::TqPartitionEntry entries[kPartitionsPerDisk] = {};
    {
        // The hold covers only the partition table read and ends at the closing brace.
        auto hold = disk_.Hold();
        riri::tq_read_partitions(disk_.fs(), static_cast<std::uint16_t>(disk), entries);
    }
    for (int part = 0; part < kPartitionsPerDisk; ++part) {
        if (entries[part].sectors == 0)
            continue;
        const std::string path = PartitionPath(disk, part);
        WorkRange range;
        std::int64_t first = 0;
        std::int64_t last = 0;
        // A partition is skipped when its work record does not read, holds an impossible date or
        // time, or records a span that misses the window, for example when its last recording
        // precedes the window's begin.
        if (!ReadWorkRange(disk_.fs(), path, &range) || !ValidDateTime(range.first) ||
            !ValidDateTime(range.last) || !Seconds(range.first, &first) || !Seconds(range.last, &last) ||
            first > window.end || last < window.begin)
            continue;
        // Days are clipped to both the partition's recorded days and the window's named days:
        // recordings from 3 to 9 March and a window of 5 to 20 March give days 5 to 9.
        const CalendarDay first_day =
            std::max(CalendarDay{range.first.year, range.first.month, range.first.day}, window.first_day);
        const CalendarDay last_day =
            std::min(CalendarDay{range.last.year, range.last.month, range.last.day}, window.last_day);
        // When the clipped first day falls after the last, no day is listed.
        for (CalendarDay day = first_day; day <= last_day; day = day.Next())
            QueryDay(path, disk, part, channel, day, day == first_day, window);
    }
}

void RecordQuery::QueryDay(const std::string& partition, int disk, int partition_number, int channel,
                           const CalendarDay& day, bool first_day, const Window& window)
{
    char pattern[64];
    // When DayPath fails, the day is skipped without a listing.
    if (!DayPath(partition, day, channel, "*", pattern, sizeof pattern))
        return;
    riri::TqFindData found{};
    Listing listing(disk_.fs(), pattern, &found);
    if (!listing.Listed())
        return;
    // The do-while handles `found` before calling Next, so the listing's construction supplies the
    // first entry.
    do {
        ListedRecording recording;
        if (!ReadListedRecording(found, day, first_day, &recording) || !ValidTime(recording.start_time) ||
            !ValidTime(recording.end_time))
            continue;
        // A window letter of 'T' keeps every type; otherwise the name's type letter must match it
        // exactly.
        if (window.letter != 'T' && recording.type_letter != window.letter)
            continue;
        std::int64_t start = 0;
        std::int64_t end = 0;
        // A recording whose start or end cannot be turned into local seconds is dropped.
        if (!LocalTime(recording.start_day.year, recording.start_day.month, recording.start_day.day,
                       recording.start_time[0], recording.start_time[1], recording.start_time[2], &start) ||
            !LocalTime(recording.end_day.year, recording.end_day.month, recording.end_day.day,
                       recording.end_time[0], recording.end_time[1], recording.end_time[2], &end))
            continue;
        // One that begins before the window and ends after it is not kept.
        if (!Within(start, window.begin, window.end) && !Within(end, window.begin, window.end))
            continue;
        // The unique_ptr owns the record until it is pushed, so a DayPath failure below frees it.
        auto record = std::make_unique<SMyListData>();
        FillTimes(recording, &record->info);
        record->info.channelNo = channel;
        record->info.partitionNo = partition_number;
        record->info.diskNo = disk;
        record->info.findRecord = found;
        // The stored path names the found file within the day's channel directory; when DayPath
        // fails, the entry is dropped.
        if (!DayPath(partition, day, channel, found.name, record->info.filePath, sizeof record->info.filePath))
            continue;
        // release comes only after push_back succeeds, so if push_back throws, the record is still
        // owned and gets freed.
        results_->push_back(record.get());
        record.release();
    } while (listing.Next(&found));
}

} // namespace dornick
