// The recording store: which disk records it keeps and in what order, its
// sections, stepping, choosing and locating, and the filter.
#include "app/core/clip_scan.h"
#include "app/core/record_store.h"
#include "store_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using kestrin::RecordStore;
using store_test::At;
using store_test::DiskRecord;
using store_test::DiskRecords;
using store_test::FixedLayout;

// Collects each record's channel in list order, so a test can compare a list's order as a plain
// vector of 0-based channels.
std::vector<int> Channels(const kestrin::RecordList& list)
{
    std::vector<int> channels;
    for (const auto& r : list)
        channels.push_back(r.channel);
    return channels;
}

// The 0-based channels whose path is set in the current section.
std::vector<int> SectionChannels(const RecordStore& store)
{
    // A channel belongs to the current section exactly when its slot in m_sectionPaths holds a
    // path, so an empty vector means no section is shown.
    std::vector<int> channels;
    for (int c = 0; c < kestrin::kChannelCount; ++c)
        if (!store.m_sectionPaths[c].IsEmpty())
            channels.push_back(c);
    return channels;
}

// The records built here live only until Keep returns; every later check reads the store's own
// lists, never the disk records.
void Keep(RecordStore& store, const std::vector<DiskRecord>& records)
{
    const DiskRecords disk(records);
    store.KeepDiskRecords(disk.list);
}

TEST(RecordStore, ChannelsStartingWithinTwoSecondsAreGrouped)
{
    const FixedLayout layout;
    RecordStore together(layout), apart(layout);
    // Disk channels are 1-based and the store's are 0-based, so channel 3 at 0 s and channel 1 at
    // 2 s become 2 and 0.
    Keep(together, {{3, 0, 60}, {1, 2, 60}});
    Keep(apart, {{3, 0, 60}, {1, 3, 60}});
    // Starts two seconds apart form one group ordered by channel, so 0 leads although it starts
    // later; three seconds apart, start time alone decides and 2 leads.
    EXPECT_EQ(Channels(together.m_records), (std::vector<int>{0, 2}));
    EXPECT_EQ(Channels(apart.m_records), (std::vector<int>{2, 0}));
    // m_foundRecords is not regrouped: it keeps the order the records were handed in.
    EXPECT_EQ(Channels(together.m_foundRecords), (std::vector<int>{2, 0}));
}

TEST(RecordStore, DiskRecordsKeptOrDropped)
{
    // Going by these cases, a record needs a length above two seconds, a nonzero size and the
    // extension "tqv" in lower case; a size past 32 bits is still kept.
    const struct
    {
        DiskRecord record;
        bool kept;
    } cases[] = {
        {{1, 0, 3}, true},
        {{1, 0, 2}, false},
        {{1, 0, -5}, false},
        {{1, 0, 60, 'R', 0}, false},
        {{1, 0, 60, 'R', 1000, "jpg"}, false},
        {{1, 0, 60, 'R', 1000, "TQV"}, false},
        {{1, 0, 60, 'A', 0x100000010ull}, true},
    };
    const FixedLayout layout;
    for (const auto& c : cases) {
        RecordStore store(layout);
        Keep(store, {c.record});
        // The length and extension in the message tell which case failed.
        EXPECT_EQ(store.m_records.size(), c.kept ? 1u : 0u) << c.record.length << " " << c.record.extension;
    }
}

TEST(RecordStore, RecordTakesTheLibrarysFields)
{
    const FixedLayout layout;
    RecordStore store(layout);
    Keep(store, {{4, 10, 50, 'A', 0x100000010ull}});
    ASSERT_EQ(store.m_records.size(), 1u);
    const kestrin::_REC_CORE_INFO& r = store.m_records.front();
    // Disk channel 4 becomes 3, and the end is the start plus the 50 s length, 10 + 50 = 60.
    EXPECT_EQ(r.channel, 3);
    EXPECT_EQ(r.start, At(10));
    EXPECT_EQ(r.end, At(60));
    // Only the low 32 bits of the size are kept: 0x100000010 becomes 0x10.
    EXPECT_EQ(r.size, 0x10u);
    EXPECT_EQ(r.name, ui::WideString(L"xxx_ch4_2013.03.28.10.00.10_2013.03.28.10.01.00_A_FF.tqv"));
    EXPECT_EQ(r.path,
              ui::WideString(L"/mnt/idea0/2013-03-28/004/xxx_ch4_2013.03.28.10.00.10_2013.03.28.10.01.00_A_FF.tqv"));
}

TEST(RecordStore, InvalidTimesAndUnterminatedFieldsAreSafe)
{
    DiskRecords disk({{1, 0, 60}, {2, 0, 60}});
    // Month 13 makes the first record's start invalid, so it is dropped and only the second
    // remains.
    disk.owned[0]->startMonth = 13;
    std::memset(disk.owned[1]->filePath, 'v', sizeof disk.owned[1]->filePath);
    // The path still ends in "tqv" so that only the missing terminator sets this record apart; its
    // name field is filled to the last byte as well.
    std::memcpy(disk.owned[1]->filePath + sizeof disk.owned[1]->filePath - 3, "tqv", 3); // no terminating zero
    std::memset(disk.owned[1]->findRecord.name, 'n', sizeof disk.owned[1]->findRecord.name);
    const FixedLayout layout;
    RecordStore store(layout);
    store.KeepDiskRecords(disk.list);
    ASSERT_EQ(store.m_records.size(), 1u);
    // The lengths 512 and 108 are the whole fields, read up to their last byte and no further.
    EXPECT_EQ(store.m_records.front().path.GetLength(), 512);
    EXPECT_EQ(store.m_records.front().name.GetLength(), 108);
}

// Channels 1, 2 and 3 whose first recordings start at 0, 2 and 4 s.
class StaggeredStarts : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // BuildSections must follow Keep: the section fields are only set by it.
        Keep(store, {{1, 0, 100}, {2, 2, 100}, {3, 4, 100}});
        store.BuildSections();
    }
    FixedLayout layout;
    RecordStore store{layout};
};

TEST_F(StaggeredStarts, FirstSectionIsChannelsOneAndTwo)
{
    EXPECT_EQ(SectionChannels(store), (std::vector<int>{0, 1}));
    // The section's start is its last channel's start, channel 2 at 2 s, and its end is that
    // channel's end, 2 + 100 = 102.
    EXPECT_EQ(store.m_sectionStart, At(2));
    EXPECT_EQ(store.m_sectionEnd, At(102));
}

TEST_F(StaggeredStarts, SteppingPassesChannelThreeOver)
{
    // Channel 3 starts 4 s after channel 1 yet makes no section of its own here: NextSection
    // returns 0 and channel 1's slot is left empty.
    EXPECT_EQ(store.NextSection(), 0);
    EXPECT_TRUE(store.m_sectionPaths[0].IsEmpty());
}

TEST_F(StaggeredStarts, ChoosingChannelThreeShowsItsNeighbours)
{
    // m_channelRecords holds each 0-based channel's records; front() is that channel's first one.
    store.SelectRecording(store.m_channelRecords[2].front()->path);
    // Around channel 3's start at 4 s, channel 2 at 2 s is within two seconds and channel 1 at 0 s
    // is not, so the section is 1 and 2.
    EXPECT_EQ(SectionChannels(store), (std::vector<int>{1, 2}));
    EXPECT_EQ(store.m_sectionStart, At(4));
}

TEST_F(StaggeredStarts, ChoosingIgnoresCase)
{
    ui::WideString path = store.m_channelRecords[2].front()->path;
    // Only the case of the path differs, and the recording is still found.
    path.Replace(L"mnt", L"MNT");
    store.SelectRecording(path);
    EXPECT_EQ(SectionChannels(store), (std::vector<int>{1, 2}));
}

TEST_F(StaggeredStarts, LocatingATime)
{
    // The fraction is (27 - 2) / (102 - 2) = 0.25 of the section's span.
    EXPECT_FLOAT_EQ(store.LocateTime(At(27)), 0.25f); // channels 1 and 2; the section is channel 2's, 2..102
    EXPECT_EQ(SectionChannels(store), (std::vector<int>{0, 1}));
    // (104 - 4) / (104 - 4) gives 1.0, the very end of channel 3's section.
    EXPECT_FLOAT_EQ(store.LocateTime(At(104)), 1.0f); // after channel 2's end: channel 3 alone, 4..104
    EXPECT_EQ(SectionChannels(store), (std::vector<int>{2}));
    // A time no recording covers gives -1 and leaves no section shown.
    EXPECT_EQ(store.LocateTime(At(500)), -1.0f);
    EXPECT_TRUE(SectionChannels(store).empty());
}

TEST(RecordStore, LocatingInASectionOfNoLength)
{
    const FixedLayout layout;
    RecordStore store(layout);
    kestrin::_REC_CORE_INFO r;
    r.path = L"C:\\a.tqv";
    r.start = r.end = At(0);
    // Pushing the record straight into m_records skips the length check that Keep would apply;
    // start and end are equal, so the section has no length.
    store.m_records.push_back(r);
    store.BuildSections();
    // With a span of zero the fraction is 0 rather than a division by zero.
    EXPECT_EQ(store.LocateTime(At(0)), 0.0f);
}

TEST(RecordStore, StepsThroughSectionsBothWays)
{
    const FixedLayout layout;
    RecordStore store(layout);
    std::vector<DiskRecord> records;
    for (int channel = 1; channel <= 4; ++channel)
        for (int section = 0; section < 3; ++section)
            records.push_back({channel, section * 600 + std::min(channel - 1, 2), 590});
    Keep(store, records);
    store.BuildSections();
    EXPECT_EQ(store.m_sectionStart, At(2)); // the start of the section's last channel

    const int starts[] = {600, 1200};
    for (int start : starts) {
        ASSERT_EQ(store.NextSection(), 1);
        // Stepping forward, m_sectionStart is the section's first start, 600 or 1200, while its
        // end is still the last channel's end, start + 2 + 590.
        EXPECT_EQ(store.m_sectionStart, At(start));
        EXPECT_EQ(SectionChannels(store), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(store.m_sectionEnd, At(start + 2 + 590));
    }
    // Past the last section NextSection returns 0.
    EXPECT_EQ(store.NextSection(), 0);
    // Back from beyond the end: the last section again, then the ones before it.
    ASSERT_EQ(store.PreviousSection(), 1);
    // Stepping back, the start is again the last channel's, 2 s after the section's first start:
    // 1202, then 602, then 2.
    EXPECT_EQ(store.m_sectionStart, At(1202));
    ASSERT_EQ(store.PreviousSection(), 1);
    EXPECT_EQ(store.m_sectionStart, At(602));
    ASSERT_EQ(store.PreviousSection(), 1);
    EXPECT_EQ(store.m_sectionStart, At(2));
    EXPECT_EQ(SectionChannels(store), (std::vector<int>{0, 1, 2, 3}));
    // Back at the first section, channel 4's slot holds its earliest recording.
    EXPECT_EQ(store.m_sectionPaths[3], store.m_channelRecords[3].front()->path);
    // PreviousSection returns 0 at the first section.
    EXPECT_EQ(store.PreviousSection(), 0);
}

TEST(RecordStore, ChannelsOffTheLayoutNeverMakeASection)
{
    const FixedLayout layout({1, 2}); // channels 2 and 3 only
    RecordStore store(layout);
    Keep(store, {{1, 0, 100}, {2, 1, 100}, {3, 2, 100}, {1, 600, 100}, {2, 700, 100}});
    store.BuildSections();
    // Channel 0 has no pane, since ChannelWindow returns -1 for it, so the first section holds
    // only channels 1 and 2.
    EXPECT_EQ(SectionChannels(store), (std::vector<int>{1, 2}));
    ASSERT_EQ(store.NextSection(), 1);
    // Channel 0's recording at 600 s has no pane and is passed over, so the next section is
    // channel 1's at 700 s.
    EXPECT_EQ(SectionChannels(store), (std::vector<int>{1}));
    EXPECT_EQ(store.m_sectionStart, At(700));
    // Choosing and locating do not look at the layout.
    store.SelectRecording(store.m_channelRecords[0].back()->path);
    EXPECT_EQ(SectionChannels(store), (std::vector<int>{0}));
    EXPECT_GE(store.LocateTime(At(20)), 0.0f);
    // Locating 20 s picks up all three channels of the first group, channel 0 included.
    EXPECT_EQ(SectionChannels(store), (std::vector<int>{0, 1, 2}));
}

kestrin::ClipFile Clip(const wchar_t* name)
{
    // The clip's name and its full path under D:\clips; the third value is the same for every
    // clip.
    return kestrin::ClipFile{name, ui::WideString(L"D:\\clips\\") + name, 100};
}

void ScanClips(RecordStore& store, const std::vector<kestrin::ClipFile>& files)
{
    // An ASSERT inside a void helper ends only the helper, so a failed scan skips BuildSections
    // and the calling test carries on.
    ASSERT_EQ(kestrin::ScanLocalClips(files, At(5000), &store.m_unnamedClips, &store.m_foundRecords,
                                      &store.m_records),
              0);
    store.BuildSections();
}

TEST(RecordStore, UnnamedClipsAreShownOneByOne)
{
    const FixedLayout layout;
    RecordStore store(layout);
    ScanClips(store, {Clip(L"one.tqv"), Clip(L"two.tqv"), Clip(L"three.tqv")});
    // m_unnamedIndex counts clips from 1: 1 is one.tqv and 2 is two.tqv, while 0 means a named
    // section is shown.
    EXPECT_EQ(store.m_unnamedIndex, 1);
    EXPECT_EQ(store.m_sectionPaths[0], ui::WideString(L"D:\\clips\\one.tqv"));
    ASSERT_EQ(store.NextSection(), 1);
    EXPECT_EQ(store.m_sectionPaths[0], ui::WideString(L"D:\\clips\\two.tqv"));
    ASSERT_EQ(store.NextSection(), 1);
    EXPECT_EQ(store.m_sectionPaths[0], ui::WideString(L"D:\\clips\\three.tqv"));
    EXPECT_EQ(store.NextSection(), 0);
    // Past the last clip nothing is shown in slot 0.
    EXPECT_TRUE(store.m_sectionPaths[0].IsEmpty());
    ASSERT_EQ(store.PreviousSection(), 1);
    EXPECT_EQ(store.m_sectionPaths[0], ui::WideString(L"D:\\clips\\three.tqv"));
    ASSERT_EQ(store.PreviousSection(), 1);
    ASSERT_EQ(store.PreviousSection(), 1);
    EXPECT_EQ(store.m_sectionPaths[0], ui::WideString(L"D:\\clips\\one.tqv"));
    EXPECT_EQ(store.PreviousSection(), 0); // no named section before the first clip

    // The drive letter and folder differ only in case, yet two.tqv is still chosen.
    store.SelectRecording(L"d:\\CLIPS\\two.tqv");
    EXPECT_EQ(store.m_unnamedIndex, 2);
    EXPECT_EQ(store.m_sectionPaths[0], ui::WideString(L"D:\\clips\\two.tqv"));
}

TEST(RecordStore, UnnamedClipsFollowTheNamedSectionsAlone)
{
    const FixedLayout layout;
    RecordStore store(layout);
    ScanClips(store, {Clip(L"a_ch1_2013.03.28.10.00.00_2013.03.28.10.10.00_R.tqv"),
                      Clip(L"a_ch2_2013.03.28.10.00.01_2013.03.28.10.10.00_R.tqv"), Clip(L"loose.tqv")});
    // The two named clips start one second apart and form one section on channels 0 and 1.
    EXPECT_EQ(SectionChannels(store), (std::vector<int>{0, 1}));
    ASSERT_EQ(store.NextSection(), 1);
    // The unnamed clip follows alone, in channel 0's slot.
    EXPECT_EQ(SectionChannels(store), (std::vector<int>{0}));
    EXPECT_EQ(store.m_sectionPaths[0], ui::WideString(L"D:\\clips\\loose.tqv"));
    ASSERT_EQ(store.PreviousSection(), 1);
    EXPECT_EQ(SectionChannels(store), (std::vector<int>{0, 1}));
    // Returning to the named section resets the clip index to 0.
    EXPECT_EQ(store.m_unnamedIndex, 0);
}

kestrin::_REC_CORE_INFO Recording(int channel, int start, int end, const wchar_t* name)
{
    // Builds a record directly, with the name also serving as the path, to feed FilterRecords
    // without the disk checks.
    kestrin::_REC_CORE_INFO r;
    r.channel = channel;
    r.start = At(start);
    r.end = At(end);
    r.name = name;
    r.path = name;
    return r;
}

TEST(RecordFilter, TypeCodeFromTheNamesLetter)
{
    const struct
    {
        const wchar_t* name;
        int code;
    } cases[] = {
        {L"xxx_ch1_2013.03.28.10.00.00_2013.03.28.10.10.00_R_FF.tqv", 0},
        {L"xxx_ch1_..._M_FF.tqv", 1},
        {L"xxx_ch1_..._A_FF.tqv", 2},
        {L"xxx_ch1_..._C_FF.tqv", 3},
        {L"xxx_ch1_..._H_FF.tqv", 4},
        {L"xxx_ch1_..._r_FF.tqv", -1},
        {L"xxx_ch1_..._X_FF.tqv", -1},
        {L"Manual.tqv", 1}, // no "_": the first character
        {L"_Rest.tqv", -1}, // begins with the last "_"
        {L"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kestrin::RecordTypeCode(c.name), c.code) << c.name;
}

TEST(RecordFilter, TimeChannelAndType)
{
    const kestrin::RecordList source = {
        Recording(0, 100, 200, L"a_R_FF.tqv"),
        Recording(1, 300, 400, L"b_A_FF.tqv"),
        Recording(0, 0, 50, L"c_R_FF.tqv"),
        Recording(2, 100, 100, L"d_X_FF.tqv"),
    };
    const struct
    {
        int channel, type;
        ui::DateTimeValue start, end;
        // Kept records come out ordered by start; a and d both start at 100 and keep their order
        // in the source list.
        std::vector<std::wstring> kept; // by start
    } cases[] = {
        {-1, -1, kestrin::NoTimeFilter(), kestrin::NoTimeFilter(),
         {L"c_R_FF.tqv", L"a_R_FF.tqv", L"d_X_FF.tqv", L"b_A_FF.tqv"}},
        {-1, -1, At(100), At(100), {L"a_R_FF.tqv", L"d_X_FF.tqv"}},
        {-1, -1, At(200), At(300), {L"a_R_FF.tqv", L"b_A_FF.tqv"}}, // touching both ends
        {-1, -1, At(120), At(150), {L"a_R_FF.tqv"}},                // inside one recording
        {-1, -1, At(201), At(299), {}},
        {0, -1, kestrin::NoTimeFilter(), kestrin::NoTimeFilter(), {L"c_R_FF.tqv", L"a_R_FF.tqv"}},
        {-1, 2, kestrin::NoTimeFilter(), kestrin::NoTimeFilter(), {L"b_A_FF.tqv"}},
        {-1, 0, At(0), At(60), {L"c_R_FF.tqv"}},
    };
    for (const auto& c : cases) {
        kestrin::RecordFilter filter;
        filter.channel = c.channel;
        filter.type = c.type;
        filter.start = c.start;
        filter.end = c.end;
        kestrin::RecordList kept;
        const int count = kestrin::FilterRecords(filter, source, &kept);
        std::vector<std::wstring> names;
        for (const auto& r : kept)
            names.push_back(r.name.str());
        EXPECT_EQ(names, c.kept) << c.channel << " " << c.type << " " << c.start.GetSecond();
        // FilterRecords returns the number of records kept, or -1 when none pass.
        EXPECT_EQ(count, c.kept.empty() ? -1 : static_cast<int>(c.kept.size()));
    }
}

TEST(RecordStore, FilterReplacesTheListOnlyWhenSomethingPasses)
{
    const FixedLayout layout;
    RecordStore store(layout);
    Keep(store, {{1, 0, 100}, {2, 1, 100}, {1, 600, 100, 'A'}});
    store.BuildSections();

    // Channel 5 has no records, so Filter returns -1 and the three records stay.
    EXPECT_EQ(store.Filter(5, kestrin::NoTimeFilter(), kestrin::NoTimeFilter(), -1), -1);
    EXPECT_EQ(store.m_records.size(), 3u);

    // The arguments run channel, start, end, type; type 2 keeps only the 'A' recording at 600 s.
    EXPECT_EQ(store.Filter(-1, kestrin::NoTimeFilter(), kestrin::NoTimeFilter(), 2), 1);
    ASSERT_EQ(store.m_records.size(), 1u);
    // Filter rebuilds the sections from the one remaining record.
    EXPECT_EQ(SectionChannels(store), (std::vector<int>{0}));
    EXPECT_EQ(store.m_sectionStart, At(600));
    // m_foundRecords keeps all three records, so a later filter still has the full set to work
    // from.
    EXPECT_EQ(store.m_foundRecords.size(), 3u);
}

} // namespace
