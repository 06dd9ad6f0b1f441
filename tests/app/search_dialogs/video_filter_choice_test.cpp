// The filter dialog's results: composing the fields, the range rule of OK
// and the filter call they make.
#include "app/dialogs/video_filter_choice.h"

#include <gtest/gtest.h>

namespace {

using kestrin::ChoiceAtOk;
using kestrin::ComposeFieldDateTime;
using kestrin::FilterFromChoice;
using kestrin::RangeRunsBackwards;
using ui::DateTimeValue;

// Checks the functions behind the video filter dialog's results. ComposeFieldDateTime joins one
// field's date with another's time. ChoiceAtOk builds a choice from the combo indexes, the range
// tick and the two times. RangeRunsBackwards decides whether OK is refused, and FilterFromChoice
// turns a choice into a record filter. Invalid gives a day its month does not have; it shows that
// an invalid field makes the composed value invalid and never causes a refusal.
DateTimeValue Invalid()
{
    return DateTimeValue(2013, 2, 30, 0, 0, 0);
}

TEST(ComposeFieldDateTime, TakesTheDateOfOneFieldAndTheTimeOfTheOther)
{
    const DateTimeValue date(2013, 3, 20, 23, 59, 58);
    const DateTimeValue time(1999, 1, 1, 8, 15, 30);
    EXPECT_EQ(ComposeFieldDateTime(date, time), DateTimeValue(2013, 3, 20, 8, 15, 30));
}

TEST(ComposeFieldDateTime, AnInvalidFieldMakesItInvalid)
{
    const DateTimeValue good(2013, 3, 20, 8, 0, 0);
    EXPECT_FALSE(ComposeFieldDateTime(Invalid(), good).IsValid());
    EXPECT_FALSE(ComposeFieldDateTime(good, Invalid()).IsValid());
}

// OK at once: all channels, all types, no time range.
TEST(VideoFilterChoice, OkAtOnceAsksForEverything)
{
    const DateTimeValue now(2013, 3, 20, 10, 0, 0);
    // Channel index 0 stays 0 in the choice but becomes -1 in the filter, while the type is
    // already -1 in the choice.
    const auto choice = ChoiceAtOk(0, 0, false, now, now);
    EXPECT_EQ(choice.channel, 0);
    EXPECT_EQ(choice.type, -1);
    EXPECT_FALSE(RangeRunsBackwards(choice));
    const auto filter = FilterFromChoice(choice);
    EXPECT_EQ(filter.channel, -1);
    EXPECT_EQ(filter.type, -1);
    EXPECT_EQ(filter.start, DateTimeValue(100, 1, 1, 0, 0, 0));
    EXPECT_EQ(filter.end, DateTimeValue(100, 1, 1, 0, 0, 0));
}

TEST(VideoFilterChoice, ComboIndexesBecomeTheFiltersChannelAndType)
{
    struct Case
    {
        int channel_index, type_index, channel, type;
    };
    // A channel index above 0 becomes index - 1 and index 0 becomes -1, and a type index n becomes
    // n - 1. For example, 16 and 4 give 15 and 3, and 0 and 2 give -1 and 1.
    const Case cases[] = {{1, 1, 0, 0}, {16, 4, 15, 3}, {5, 3, 4, 2}, {0, 2, -1, 1}};
    for (const Case& c : cases) {
        // Default times do here because the range is left unticked.
        const auto filter = FilterFromChoice(ChoiceAtOk(c.channel_index, c.type_index, false, {}, {}));
        EXPECT_EQ(filter.channel, c.channel) << c.channel_index;
        EXPECT_EQ(filter.type, c.type) << c.type_index;
    }
}

TEST(VideoFilterChoice, ATickedRangeIsPassedAsChosen)
{
    const DateTimeValue start(2013, 3, 20, 10, 0, 0), end(2013, 3, 21, 9, 0, 0);
    const auto filter = FilterFromChoice(ChoiceAtOk(0, 0, true, start, end));
    EXPECT_EQ(filter.start, start);
    EXPECT_EQ(filter.end, end);
}

TEST(VideoFilterChoice, OnlyAValidStartAfterAValidEndIsRefused)
{
    const DateTimeValue early(2013, 3, 20, 10, 0, 0), late(2013, 3, 20, 10, 0, 1);
    struct Case
    {
        DateTimeValue start, end;
        bool ticked, refused;
    };
    // Only a ticked range with both ends valid and the start later than the end is refused. Equal
    // ends, an invalid end or start, or an unticked range all pass.
    const Case cases[] = {
        {late, early, true, true},      {early, late, true, false},      {early, early, true, false},
        {late, Invalid(), true, false}, {Invalid(), early, true, false}, {late, early, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RangeRunsBackwards(ChoiceAtOk(0, 0, c.ticked, c.start, c.end)), c.refused)
            << c.start.GetDays() << " " << c.end.GetDays() << " " << c.ticked;
}

} // namespace
