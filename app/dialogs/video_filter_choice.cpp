/*
 * Converts the filter dialog's raw control values into a VideoFilterChoice, checks its range for
 * OK, and maps it to the RecordFilter the store takes.
 */
#include "app/dialogs/video_filter_choice.h"

namespace kestrin {

ui::DateTimeValue ComposeFieldDateTime(const ui::DateTimeValue& date, const ui::DateTimeValue& time)
{
    // An invalid field gives -1 for each of its parts, which no date takes.
    return ui::DateTimeValue(date.GetYear(), date.GetMonth(), date.GetDay(), time.GetHour(), time.GetMinute(),
                             time.GetSecond());
}

VideoFilterChoice ChoiceAtOk(int channel_index, int type_index, bool time_ticked,
                             const ui::DateTimeValue& start, const ui::DateTimeValue& end)
{
    VideoFilterChoice choice;
    choice.channel = channel_index;
    // Combo index 0 ("All") becomes type -1; index 3 becomes type 2.
    choice.type = type_index - 1;
    choice.start = time_ticked ? start : NoTimeFilter();
    choice.end = time_ticked ? end : NoTimeFilter();
    return choice;
}

bool RangeRunsBackwards(const VideoFilterChoice& choice)
{
    // An invalid bound never makes the range run backwards, so OK is refused only for two valid
    // bounds in the wrong order.
    return choice.start.IsValid() && choice.end.IsValid() && choice.start > choice.end;
}

RecordFilter FilterFromChoice(const VideoFilterChoice& choice)
{
    RecordFilter filter;
    // Combo index 0 ("All") becomes channel -1; index 5 becomes channel 4.
    filter.channel = choice.channel - 1;
    filter.type = choice.type;
    filter.start = choice.start;
    filter.end = choice.end;
    return filter;
}

} // namespace kestrin
