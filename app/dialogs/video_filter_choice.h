// What the search filter dialog hands back, apart from its window: the
// date-time composed from a date field and a time field, the range rule of
// its OK, and the filter call the results make.
#pragma once

#include "app/core/record_filter.h"

namespace kestrin {

// The date of `date` with the time of `time`; invalid when either is.
ui::DateTimeValue ComposeFieldDateTime(const ui::DateTimeValue& date, const ui::DateTimeValue& time);

// The four results, as the dialog keeps them.
struct VideoFilterChoice
{
    int channel = -1; // combo index: 0 all, n channel n
    int type = -1;    // -1 all, 0 common, 1 check, 2 alarm, 3 card
    ui::DateTimeValue start;
    ui::DateTimeValue end;
};

// The results at OK: without the time range ticked both bounds are the
// earliest valid date-time, which the filter reads as no time limit.
VideoFilterChoice ChoiceAtOk(int channel_index, int type_index, bool time_ticked,
                             const ui::DateTimeValue& start, const ui::DateTimeValue& end);

// True when OK must be refused: both bounds valid and start after end.
bool RangeRunsBackwards(const VideoFilterChoice& choice);

// The filter the results ask for: channels 0-based, -1 all.
RecordFilter FilterFromChoice(const VideoFilterChoice& choice);

} // namespace kestrin
