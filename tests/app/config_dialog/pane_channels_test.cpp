// The pane channels of the Window page: loading a layout, the shared-channel
// check of OK, its box text, whether the main window must replay, and what
// OK writes back.
#include "app/dialogs/config/pane_channels.h"
#include "table_config.h"

#include <gtest/gtest.h>

namespace {

using config_test::TableConfig;
using kestrin::PaneChannels;

// Layout n with channel i on pane i.
void Straight(PaneChannels& channels, int panes)
{
    // The arguments of Set are the layout, the pane and the channel, so pane i gets channel i.
    for (int pane = 1; pane <= panes; ++pane)
        channels.Set(panes, pane, pane);
}

// Layouts 4 and 6 are stored with channel i on pane i; default_channel becomes the stored layout
// name that IsLayoutChanged compares against.
TableConfig FourAndSix(const wchar_t* default_channel)
{
    return TableConfig{{L"DefaultChannel/DefaultChannel", default_channel},
                       {L"Channel4/Win1", L"1"},
                       {L"Channel4/Win2", L"2"},
                       {L"Channel4/Win3", L"3"},
                       {L"Channel4/Win4", L"4"},
                       {L"Channel6/Win1", L"1"},
                       {L"Channel6/Win2", L"2"},
                       {L"Channel6/Win3", L"3"},
                       {L"Channel6/Win4", L"4"},
                       {L"Channel6/Win5", L"5"},
                       {L"Channel6/Win6", L"6"}};
}

// Only section Channel6 is read, so Get of a pane of layout 4 gives 0, the value for a pane never
// set; entry keys join section and key with a hyphen.
TEST(LoadLayout, ReadsEveryPaneOfTheLayoutsSection)
{
    TableConfig config = FourAndSix(L"Channel4");
    PaneChannels channels;
    ASSERT_TRUE(kestrin::LoadLayout(config, 6, channels));
    for (int pane = 1; pane <= 6; ++pane)
        EXPECT_EQ(channels.Get(6, pane), pane);
    EXPECT_EQ(channels.Get(4, 1), 0) << "only the layout asked for";
    ASSERT_EQ(channels.Entries().size(), 6u);
    EXPECT_EQ(channels.Entries()[0].key.str(), L"Channel6-Win1");
}

// Win2's 0 stops the load and makes it return false; Win1's 7 is kept, and Win3 is never read, so
// exactly one entry exists; layout 9 has no section at all and yields no entries.
TEST(LoadLayout, StopsAtThePaneWithoutAChannelKeepingThoseBefore)
{
    TableConfig config{{L"Channel4/Win1", L"7"}, {L"Channel4/Win2", L"0"}, {L"Channel4/Win3", L"3"}};
    PaneChannels channels;
    EXPECT_FALSE(kestrin::LoadLayout(config, 4, channels));
    EXPECT_EQ(channels.Get(4, 1), 7);
    EXPECT_EQ(channels.Entries().size(), 1u);
    PaneChannels missing;
    EXPECT_FALSE(kestrin::LoadLayout(config, 9, missing));
    EXPECT_TRUE(missing.Entries().empty());
}

// The result holds pane numbers, not channels, with 0,0 when no two panes match; in the first case
// channel 3 sits on panes 2 and 5, and in {4, 1, 2, 1} channel 1 sits on panes 2 and 4, so the
// pair found is 2,4.
TEST(FindSharedChannel, FindsTheFirstPairInPaneOrder)
{
    struct Case
    {
        int panes;
        std::vector<int> channels;
        int first, second;
    };
    const Case cases[] = {
        {6, {1, 3, 2, 4, 3, 5}, 2, 5},
        {4, {1, 2, 1, 2}, 1, 3},
        {4, {4, 1, 2, 1}, 2, 4},
        {9, {9, 8, 7, 6, 5, 4, 3, 2, 1}, 0, 0},
        {16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15}, 15, 16},
        {4, {0, 2, 0, 3}, 0, 0}, // panes without a channel share none
    };
    for (const Case& c : cases) {
        PaneChannels channels;
        for (int pane = 1; pane <= c.panes; ++pane)
            channels.Set(c.panes, pane, c.channels[static_cast<std::size_t>(pane - 1)]);
        const kestrin::SharedChannel shared = kestrin::FindSharedChannel(channels, c.panes);
        EXPECT_EQ(shared.first, c.first) << c.panes;
        EXPECT_EQ(shared.second, c.second) << c.panes;
    }
}

// Layout 4 has channel 5 on panes 1 and 2, yet layout 9 reports no pair; asking for layout 4 finds
// pane 2 as the second of the pair.
TEST(FindSharedChannel, LooksAtTheAskedLayoutOnly)
{
    PaneChannels channels;
    channels.Set(4, 1, 5);
    channels.Set(4, 2, 5);
    Straight(channels, 9);
    EXPECT_EQ(kestrin::FindSharedChannel(channels, 9).first, 0);
    EXPECT_EQ(kestrin::FindSharedChannel(channels, 4).second, 2);
}

// The numbers fill directives in the order layout, first pane, second pane; %s, %n and %08x all
// take them as plain decimal text, later %d stay once the three numbers are used, and %% still
// becomes %.
TEST(SharedChannelText, FillsThePlaceholdersWithThePlainNumbers)
{
    const kestrin::SharedChannel shared{2, 5};
    EXPECT_EQ(kestrin::SharedChannelText(L"Layout %d: panes %d and %d show one channel.", 6, shared).str(),
              L"Layout 6: panes 2 and 5 show one channel.");
    EXPECT_EQ(kestrin::SharedChannelText(L"%s|%n|%08x|%d|%d%%", 16, kestrin::SharedChannel{1, 12}).str(),
              L"16|1|12|%d|%d%")
        << "directives of any kind take the numbers as text; the rest stay";
    EXPECT_EQ(kestrin::SharedChannelText(L"", 4, shared).str(), L"");
}

// The truth table of the replay decision.
TEST(IsLayoutChanged, TruthTable)
{
    struct Case
    {
        const wchar_t* stored;
        int chosen;
        // A nonzero value sets that pane of layout 4 to channel 16, which differs from every
        // stored channel.
        int changed_pane_of_4; // 0: the four-pane channels as stored
        bool six_changed;
        bool expected;
    };
    // Stored names that are not exactly a layout name, such as Channel5, the lowercase channel4 or
    // an empty name, never cause a replay, and neither does chosen 0.
    const Case cases[] = {
        {L"Channel4", 4, 0, false, false}, // the stored layout, unchanged
        {L"Channel4", 4, 3, false, true},  // one pane of it shows another channel
        {L"Channel4", 4, 0, true, false},  // only another layout was edited
        {L"Channel4", 6, 0, false, true},  // another layout chosen
        {L"Channel4", 16, 0, true, true},  {L"Channel4", 0, 0, false, false}, // none chosen
        {L"Channel5", 4, 0, false, false},                                    // the stored name is no layout
        {L"channel4", 4, 2, false, false}, {L"", 6, 0, true, false},
    };
    // Both layouts are loaded from the same config, so before the edits the channels match what is
    // stored.
    for (const Case& c : cases) {
        TableConfig config = FourAndSix(c.stored);
        PaneChannels channels;
        kestrin::LoadLayout(config, 4, channels);
        kestrin::LoadLayout(config, 6, channels);
        if (c.changed_pane_of_4)
            channels.Set(4, c.changed_pane_of_4, 16);
        if (c.six_changed)
            channels.Set(6, 6, 16);
        EXPECT_EQ(kestrin::IsLayoutChanged(config, c.chosen, channels), c.expected)
            << "stored " << ui::WideString(c.stored).str().size() << " chosen " << c.chosen << " pane "
            << c.changed_pane_of_4;
    }
}

// Pane 2 is rewritten in the config after the load, while the loaded channels still hold 2, so the
// comparison must use what the config holds at call time.
TEST(IsLayoutChanged, ReadsTheStoredLayoutAfresh)
{
    TableConfig config = FourAndSix(L"Channel4");
    PaneChannels channels;
    kestrin::LoadLayout(config, 4, channels);
    config.Write(L"9", L"Channel4", L"Win2");
    EXPECT_TRUE(kestrin::IsLayoutChanged(config, 4, channels));
}

// Entries are written in the order they were set (4/1, 4/2, then 1/1), each in its own section,
// and the chosen layout's name is written last.
TEST(WriteLayouts, WritesEveryEntryInItsSectionThenTheChosenLayout)
{
    TableConfig config = FourAndSix(L"Channel4");
    PaneChannels channels;
    channels.Set(4, 1, 2);
    channels.Set(4, 2, 11);
    channels.Set(1, 1, 16);
    kestrin::WriteLayouts(config, channels, 16);
    const std::vector<std::wstring> expected = {L"Channel4/Win1=2", L"Channel4/Win2=11", L"Channel1/Win1=16",
                                                L"DefaultChannel/DefaultChannel=Channel16"};
    EXPECT_EQ(config.writes, expected);
}

// With chosen 0 no DefaultChannel write happens, so Channel7 stays even though it names no layout.
TEST(WriteLayouts, LeavesTheStoredLayoutWhenNoneIsChosen)
{
    TableConfig config = FourAndSix(L"Channel7");
    PaneChannels channels;
    channels.Set(9, 3, 4);
    kestrin::WriteLayouts(config, channels, 0);
    const std::vector<std::wstring> expected = {L"Channel9/Win3=4"};
    EXPECT_EQ(config.writes, expected);
    EXPECT_EQ(config.GetString(L"DefaultChannel", L"DefaultChannel", L"").str(), L"Channel7");
}

// Names round-trip only in the exact form LayoutName gives; a trailing space, lowercase, a leading
// zero, a count that is no layout and a bare prefix all give 0.
TEST(LayoutOfName, KnowsTheSixLayoutsExactly)
{
    for (int panes : {1, 4, 6, 8, 9, 16})
        EXPECT_EQ(kestrin::LayoutOfName(kestrin::LayoutName(panes)), panes);
    for (const wchar_t* name : {L"", L"Channel", L"Channel2", L"Channel16 ", L"channel4", L"Channel04"})
        EXPECT_EQ(kestrin::LayoutOfName(name), 0);
}

} // namespace
