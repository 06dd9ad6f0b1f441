/*
 * Decides which recordings pass the search panel's filter on channel, type letter and time, then
 * merges the ones that pass into a list ordered by start.
 */
#include "app/core/record_filter.h"

#include <vector>

namespace kestrin {

namespace {

bool PassesTime(const RecordFilter& f, const _REC_CORE_INFO& r)
{
    const auto within = [&r](const ui::DateTimeValue& t) { return r.start <= t && t <= r.end; };
    // Equal bounds test a single moment. The NoTimeFilter value lets every record pass; any other
    // moment must lie within the record's start and end, both included.
    if (f.start == f.end)
        return f.start == NoTimeFilter() || within(f.start);
    const auto in_range = [&f](const ui::DateTimeValue& t) { return f.start <= t && t <= f.end; };
    // With a range, a record passes if it starts or ends inside the range or covers the whole of
    // it. For a range of 600..700 s, records 550..605 and 500..800 both pass.
    return in_range(r.start) || in_range(r.end) || (r.start <= f.start && r.end >= f.end);
}

} // namespace

ui::DateTimeValue NoTimeFilter()
{
    return ui::DateTimeValue(100, 1, 1, 0, 0, 0);
}

int RecordTypeCode(const ui::WideString& name)
{
    if (name.IsEmpty())
        return -1;
    const int last = name.ReverseFind(L'_');
    // In "x_R_1" the last '_' is at index 3, so the letter is name[2], 'R'. When there is no '_'
    // (-1), or the only one is at index 0, the first character is used instead.
    const wchar_t letter = last > 0 ? name[last - 1] : name[0];
    switch (letter) {
    case L'R':
        return 0;
    case L'M':
        return 1;
    case L'A':
        return 2;
    case L'C':
        return 3;
    case L'H':
        return 4;
    default:
        return -1;
    }
}

int FilterRecords(const RecordFilter& filter, const RecordList& source, RecordList* destination)
{
    std::vector<_REC_CORE_INFO> kept;
    for (const _REC_CORE_INFO& r : source) {
        if (filter.channel != -1 && filter.channel != r.channel)
            continue;
        if (filter.type != -1 && filter.type != RecordTypeCode(r.name))
            continue;
        if (PassesTime(filter, r))
            kept.push_back(r);
    }
    const int count = static_cast<int>(kept.size());
    InsertByStart(std::move(kept), destination);
    // Nothing passing gives -1 rather than 0, and the destination is unchanged because the empty
    // merge adds nothing.
    return count > 0 ? count : -1;
}

} // namespace kestrin
