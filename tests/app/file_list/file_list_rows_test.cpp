// The recording list's rows: the group colours of recordings that start
// together, the type of a name, the size in kilobytes and the times.
#include "app/dialogs/file_list_rows.h"

#include <gtest/gtest.h>

namespace {

using kestrin::_REC_CORE_INFO;
using kestrin::FileListRows;
using kestrin::kFirstGroupColour;
using kestrin::kSecondGroupColour;
using kestrin::RecordList;
using ui::DateTimeValue;

// Builds a recording on 2013-03-20 that starts at hour:minute:second on the given channel and ends
// one hour later at the same minute and second.
_REC_CORE_INFO Record(int channel, int hour, int minute, int second)
{
    _REC_CORE_INFO record;
    record.channel = channel;
    record.start = DateTimeValue(2013, 3, 20, hour, minute, second);
    record.end = DateTimeValue(2013, 3, 20, hour + 1, minute, second);
    return record;
}

// Channels 0 to 3 start at 10:00:00 and again at 10:05:00, so the list holds two start groups of
// four rows; each group takes one of the two literal colours.
TEST(FileListRowColours, FourChannelsAtTenAndFourAtFivePastTakeTheTwoColours)
{
    RecordList records;
    for (int minute : {0, 5})
        for (int channel = 0; channel < 4; ++channel)
            records.push_back(Record(channel, 10, minute, 0));
    const std::vector<std::uint32_t> colours = kestrin::FileListRowColours(records);
    const std::vector<std::uint32_t> expected = {0xFFDCC8, 0xFFDCC8, 0xFFDCC8, 0xFFDCC8,
                                                 0xFAFAFA, 0xFAFAFA, 0xFAFAFA, 0xFAFAFA};
    EXPECT_EQ(colours, expected);
}

// The group keeps its first start: 10:00:02 stays, 10:00:03 begins a new
// group even though it lies 1 s from the row before it, and the colours
// come back to the first one.
TEST(FileListRowColours, TwoSecondsStayInTheGroupThreeBeginANewOne)
{
    // Each case lists the start seconds after 10:00:00, in list order, for recordings on channel
    // 0, with the colour expected for each row.
    const struct
    {
        std::vector<int> seconds;
        std::vector<std::uint32_t> colours;
    } cases[] = {
        {{0, 2}, {kFirstGroupColour, kFirstGroupColour}},
        {{0, 3}, {kFirstGroupColour, kSecondGroupColour}},
        {{0, 2, 3}, {kFirstGroupColour, kFirstGroupColour, kSecondGroupColour}},
        {{0, 3, 6, 7}, {kFirstGroupColour, kSecondGroupColour, kFirstGroupColour, kFirstGroupColour}},
        {{5, 2}, {kFirstGroupColour, kSecondGroupColour}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        RecordList records;
        for (int second : c.seconds)
            records.push_back(Record(0, 10, 0, second));
        // The streamed case size tells which case failed.
        EXPECT_EQ(kestrin::FileListRowColours(records), c.colours) << c.seconds.size();
    }
}

// A name's fifth underscore-separated part must be exactly one known capital letter. A lowercase
// letter, two letters, an empty part, only four parts or an empty name give UnKnowVideo.
TEST(FileListTypeKey, TheFifthPartOfTheNameNamesTheType)
{
    const struct
    {
        const wchar_t* name;
        const wchar_t* key;
    } cases[] = {
        {L"a_b_c_d_R", L"CommonVideo"},
        {L"a_b_c_d_M", L"CheckVideo"},
        {L"a_b_c_d_A", L"AlarmVideo"},
        {L"a_b_c_d_C_x.tqv", L"CardVideo"},
        {L"a_b_c_d_H", L"ManualVideo"},
        {L"a_b_c_d_a", L"UnKnowVideo"},
        {L"a_b_c_d_AA", L"UnKnowVideo"},
        {L"a_b_c_d_", L"UnKnowVideo"},
        {L"ch1_x_y_A", L"UnKnowVideo"},
        {L"", L"UnKnowVideo"},
        {L"xxx_ch1_2011.03.05.08.00.00_2011.03.05.08.30.00_R_FF.tqv", L"CommonVideo"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(kestrin::FileListTypeKey(c.name), c.key) << c.name;
}

// The size is divided by 1024 and truncated: 1536 gives 1, 1023 gives 0, and 4294967295 gives
// 4194303.
TEST(FileListSizeText, ShowsWholeKilobytes)
{
    EXPECT_EQ(kestrin::FileListSizeText(1536).str(), L"1");
    EXPECT_EQ(kestrin::FileListSizeText(1023).str(), L"0");
    EXPECT_EQ(kestrin::FileListSizeText(0xFFFFFFFFu).str(), L"4194303");
}

// The channel column shows channel 2 as "3", and the name's fifth part "A" gives AlarmVideo.
TEST(FileListRows, HoldTheSevenColumnsOfARecording)
{
    _REC_CORE_INFO record = Record(2, 9, 5, 7);
    record.end = DateTimeValue(2013, 3, 20, 9, 35, 0);
    record.size = 1536;
    record.name = L"xxx_ch3_2013.03.20.09.05.07_2013.03.20.09.35.00_A_FF.tqv";
    record.path = L"/mnt/idea0/2013-03-20/003/" + record.name.str();
    _REC_CORE_INFO unnamed = Record(kestrin::kUnnamedClipChannel, 9, 5, 8);
    // February 30 is no real date, so the start column shows the invalid-date text.
    unnamed.start = DateTimeValue(2013, 2, 30, 0, 0, 0);
    const std::vector<kestrin::FileListRow> rows = FileListRows({record, unnamed});
    ASSERT_EQ(rows.size(), 2u);
    const std::wstring expected[] = {
        L"3",          L"2013-03-20 09:05:07", L"2013-03-20 09:35:00", L"1", record.name.str(),
        L"AlarmVideo", record.path.str()};
    for (int column = 0; column < kestrin::kFileListColumns; ++column)
        EXPECT_EQ(rows[0].texts[column].str(), expected[column]) << column;
    EXPECT_EQ(rows[1].texts[kestrin::kChannelColumn].str(), L"101");
    EXPECT_EQ(rows[1].texts[kestrin::kStartColumn].str(), L"Invalid DateTime");
}

} // namespace
