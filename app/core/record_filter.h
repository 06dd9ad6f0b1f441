// The search panel's filter over the found recordings.
#pragma once

#include "app/core/rec_core_info.h"

namespace kestrin {

struct RecordFilter
{
    int channel = -1; // 0-based; -1 all
    int type = -1;    // type code; -1 all
    // Equal bounds: the recordings that contain that moment, or no time
    // filter when it is kNoTimeFilter. Else the recordings overlapping them.
    ui::DateTimeValue start;
    ui::DateTimeValue end;
};

// 100-01-01 00:00:00.
ui::DateTimeValue NoTimeFilter();

// The type letter just before the last "_" of a recording's name (its first
// character when there is none before it): R 0, M 1, A 2, C 3, H 4, else -1.
int RecordTypeCode(const ui::WideString& name);

// Inserts the records of `source` that pass into `destination` (which runs
// by start) before the first record that starts later. The number kept, -1
// when none.
int FilterRecords(const RecordFilter& filter, const RecordList& source, RecordList* destination);

} // namespace kestrin
