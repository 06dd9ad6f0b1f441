/*
 * Turns a folder's file list into clip records. Each name is parsed: a parsed clip gets its start
 * and end times and a zero-based channel, and an unparsed one gets the scan time and the unnamed
 * channel. The kept records are copied into the found list and inserted by start into the ordered
 * list.
 */
#include "app/core/clip_scan.h"

#include "app/core/clip_name.h"

namespace kestrin {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

ui::DateTimeValue ToDateTime(const ClipTime& t)
{
    return ui::DateTimeValue(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

bool LastsADayOrMore(const ui::DateTimeValue& start, const ui::DateTimeValue& end)
{
    // An invalid start or end counts as shorter than a day, so such a clip is kept.
    return start.IsValid() && end.IsValid() && SecondsOf(end) - SecondsOf(start) >= kSecondsPerDay;
}

} // namespace

ui::WideString ClipFilePattern(const ui::WideString& folder)
{
    ui::WideString pattern = folder;
    if (pattern.IsEmpty() || pattern[pattern.GetLength() - 1] != L'\\')
        pattern += L"\\";
    return pattern + L"*.tqv";
}

int ScanLocalClips(const std::vector<ClipFile>& files, const ui::DateTimeValue& now, RecordList* unnamed,
                   RecordList* found, RecordList* ordered)
{
    std::vector<_REC_CORE_INFO> clips;
    for (const ClipFile& file : files) {
        _REC_CORE_INFO record;
        record.path = file.path;
        record.name = file.name;
        record.size = static_cast<std::uint32_t>(file.length);
        int channel = 0;
        ClipTime start, end;
        if (ParseClipName(file.name, &channel, &start, &end) != 0) {
            record.start = record.end = now;
            record.channel = kUnnamedClipChannel;
            unnamed->push_back(record);
        } else {
            record.start = ToDateTime(start);
            record.end = ToDateTime(end);
            if (LastsADayOrMore(record.start, record.end))
                continue;
            // Names count channels from 1 and records from 0: "ch3" becomes channel 2.
            record.channel = channel - 1;
        }
        clips.push_back(std::move(record));
    }
    if (clips.empty())
        return -1;
    found->assign(clips.begin(), clips.end());
    ordered->clear();
    InsertByStart(std::move(clips), ordered);
    return 0;
}

} // namespace kestrin
