// Clip names and the scan of a folder's clip files.
#include "app/core/clip_name.h"
#include "app/core/clip_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kestrin::ClipTime;
using kestrin::ParseClipName;

// ParseClipName returns 0 on success. The path's folders are accepted, channel comes from "ch2",
// and the two dotted groups give start and end.
TEST(ClipName, ParsesTheCuttersNames)
{
    int channel = 0;
    ClipTime start, end;
    ASSERT_EQ(ParseClipName(L"D:\\clips\\clip_ch2_2013.03.28.10.00.00_2013.03.28.10.30.00_R.tqv", &channel, &start,
                            &end),
              0);
    EXPECT_EQ(channel, 2);
    // The lambda flattens a ClipTime into a vector, so one EXPECT compares all six fields and
    // prints them all on a mismatch.
    const auto fields = [](const ClipTime& t) {
        return std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second};
    };
    EXPECT_EQ(fields(start), (std::vector<int>{2013, 3, 28, 10, 0, 0}));
    EXPECT_EQ(fields(end), (std::vector<int>{2013, 3, 28, 10, 30, 0}));
}

// 0 means the name is accepted and 1 that it is rejected. The rejected cases show the checks: year
// 1999, month 0 or 13, end day 0, channel 0 or below, hour 25, minute 61 and second 61. The loose
// cases show that day 31 of February, hour 24 and minute or second 60 still pass.
TEST(ClipName, ValidityTable)
{
    const struct
    {
        const wchar_t* name;
        int result;
    } cases[] = {
        {L"clip_ch2_2013.03.28.10.00.00_2013.03.28.10.30.00_R.tqv", 0},
        {L"ch2_2013.03.28.10.00.00_2013.03.28.10.30.00_R.tqv", 1}, // the text after "_" begins with the year
        {L"xxx_ch1_1999.03.28.10.00.00_2013.03.28.10.30.00_R.tqv", 1},
        {L"xxx_ch1_2013.03.28.10.00.00_1999.03.28.10.30.00_R.tqv", 1},
        {L"xxx_ch1_2013.00.28.10.00.00_2013.03.28.10.30.00_R.tqv", 1},
        {L"xxx_ch1_2013.13.28.10.00.00_2013.03.28.10.30.00_R.tqv", 1},
        {L"xxx_ch1_2013.03.28.10.00.00_2013.03.00.10.30.00_R.tqv", 1},
        {L"xxx_ch0_2013.03.28.10.00.00_2013.03.28.10.30.00_R.tqv", 1},
        {L"xxx_ch-1_2013.03.28.10.00.00_2013.03.28.10.30.00_R.tqv", 1},
        {L"xxx_ch1_2013.03.28.25.00.00_2013.03.28.10.30.00_R.tqv", 1},
        {L"xxx_ch1_2013.03.28.10.61.00_2013.03.28.10.30.00_R.tqv", 1},
        {L"xxx_ch1_2013.03.28.10.00.61_2013.03.28.10.30.00_R.tqv", 1},
        {L"xxx_ch1_2013.03.28.10.00.00_2013.03_R.tqv", 1},          // no end day: 0
        {L"xxx_ch1_2013.03.28.10.00.00_2013.03.28.10.30_R.tqv", 0}, // no end second: 0 passes
        {L"xxx_ch1_2013.03.28.10.00.00_2013.03.28.10.30.00", 0},    // no type
        // Loose checks, as the recorder's own names may carry them.
        {L"xxx_ch99_2013.02.31.24.60.60_2013.03.28.10.30.00_R.tqv", 0},
        {L"xxx_ch1_2013.03.28.10.00.00_2013.03.28.10.30.00_R.tqv", 0},
        {L"a\\b_c\\xxx_ch1_2013.03.28.10.00.00_2013.03.28.10.30.00_R.tqv", 0}, // folders are cut off first
        {L"", 1},
        {L"_", 1},
    };
    // Channel and times start fresh for each case, and the failing name is printed with the error.
    for (const auto& c : cases) {
        int channel = 0;
        ClipTime start, end;
        EXPECT_EQ(ParseClipName(c.name, &channel, &start, &end), c.result) << c.name;
    }
}

TEST(ClipName, LongNamesStayWithinTheirBuffers)
{
    // base is 48 characters, 44 of them after "xxx_". fits therefore adds 55 'T's to reach 99
    // characters after the first "_", and too_long has 100.
    const std::wstring base = L"xxx_ch1_2013.03.28.10.00.00_2013.03.28.10.30.00_";
    // 99 bytes after the first "_" still parse; 100 do not.
    const std::wstring fits = base + std::wstring(99 - (base.size() - 4), L'T');
    const std::wstring too_long = fits + L"T";
    int channel = 0;
    ClipTime start, end;
    EXPECT_EQ(ParseClipName(fits.c_str(), &channel, &start, &end), 0);
    EXPECT_EQ(ParseClipName(too_long.c_str(), &channel, &start, &end), 1);
    // A type of more than 31 characters is read in part only.
    EXPECT_EQ(ParseClipName((base + std::wstring(40, L'R')).c_str(), &channel, &start, &end), 0);
}

kestrin::ClipFile File(const wchar_t* name, std::uint64_t length = 4096)
{
    return kestrin::ClipFile{name, ui::WideString(L"D:\\clips\\") + name, length};
}

// The "ch2_..." name fails ParseClipName because it has no prefix before the channel, so it
// becomes an unnamed clip. All three files still land in found.
TEST(ClipScan, NamedAndUnnamedClips)
{
    const ui::DateTimeValue now(2020, 5, 6, 7, 8, 9);
    kestrin::RecordList unnamed, found, ordered;
    const std::vector<kestrin::ClipFile> files = {
        File(L"clip_ch2_2013.03.28.10.00.00_2013.03.28.10.30.00_R.tqv", 0x100000005ull),
        File(L"ch2_2013.03.28.10.00.00_2013.03.28.10.30.00_R.tqv"),
        File(L"clip_ch1_2013.03.28.09.00.00_2013.03.28.09.30.00_A.tqv"),
    };
    // The scan returns 0 when it finds at least one clip.
    ASSERT_EQ(kestrin::ScanLocalClips(files, now, &unnamed, &found, &ordered), 0);

    ASSERT_EQ(found.size(), 3u);
    ASSERT_EQ(unnamed.size(), 1u);
    const kestrin::_REC_CORE_INFO& first = found.front();
    // "ch2" comes out as channel 1: found holds channels counting from 0.
    EXPECT_EQ(first.channel, 1);
    EXPECT_EQ(first.start, ui::DateTimeValue(2013, 3, 28, 10, 0, 0));
    EXPECT_EQ(first.end, ui::DateTimeValue(2013, 3, 28, 10, 30, 0));
    // A length of 0x100000005 comes out as 5, which keeps only the low 32 bits.
    EXPECT_EQ(first.size, 5u);
    EXPECT_EQ(first.path, ui::WideString(L"D:\\clips\\clip_ch2_2013.03.28.10.00.00_2013.03.28.10.30.00_R.tqv"));

    // An unnamed clip gets the scan time "now" as both its start and its end.
    const kestrin::_REC_CORE_INFO& clip = unnamed.front();
    EXPECT_EQ(clip.channel, kestrin::kUnnamedClipChannel);
    EXPECT_EQ(clip.start, now);
    EXPECT_EQ(clip.end, now);

    std::vector<int> channels;
    for (const auto& r : ordered)
        channels.push_back(r.channel);
    // ordered puts the 09:00 ch1 clip first, the ch2 clip next and the unnamed clip last.
    EXPECT_EQ(channels, (std::vector<int>{0, 1, kestrin::kUnnamedClipChannel}));
}

// A clip that lasts exactly 24 hours is skipped, while one that lasts a second less is kept. The
// 31 February start is not a real time, so no length is worked out and that clip is kept with an
// invalid start.
TEST(ClipScan, ClipsOfADayOrMoreAreSkipped)
{
    const ui::DateTimeValue now(2020, 5, 6, 7, 8, 9);
    kestrin::RecordList unnamed, found, ordered;
    const std::vector<kestrin::ClipFile> files = {
        File(L"a_ch1_2013.03.28.10.00.00_2013.03.29.10.00.00_R.tqv"),
        File(L"b_ch1_2013.03.28.10.00.00_2013.03.29.09.59.59_R.tqv"),
        File(L"c_ch1_2013.02.31.10.00.00_2013.03.29.10.00.00_R.tqv"), // no such start: never skipped
    };
    ASSERT_EQ(kestrin::ScanLocalClips(files, now, &unnamed, &found, &ordered), 0);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.front().name, ui::WideString(L"b_ch1_2013.03.28.10.00.00_2013.03.29.09.59.59_R.tqv"));
    EXPECT_FALSE(found.back().start.IsValid());
}

// When nothing is found the scan returns -1, both for an empty list and when every clip is
// skipped, and found and ordered keep their earlier sizes of 1 and 2.
TEST(ClipScan, NothingFoundKeepsTheLists)
{
    kestrin::RecordList unnamed, found(1), ordered(2);
    const std::vector<kestrin::ClipFile> only_long = {File(L"a_ch1_2013.03.28.10.00.00_2013.03.30.10.00.00_R.tqv")};
    EXPECT_EQ(kestrin::ScanLocalClips({}, ui::DateTimeValue::Now(), &unnamed, &found, &ordered), -1);
    EXPECT_EQ(kestrin::ScanLocalClips(only_long, ui::DateTimeValue::Now(), &unnamed, &found, &ordered), -1);
    EXPECT_EQ(found.size(), 1u);
    EXPECT_EQ(ordered.size(), 2u);
}

// The backslash is added only when the folder lacks one.
TEST(ClipScan, PatternWithOrWithoutFinalBackslash)
{
    EXPECT_EQ(kestrin::ClipFilePattern(L"D:\\clips"), ui::WideString(L"D:\\clips\\*.tqv"));
    EXPECT_EQ(kestrin::ClipFilePattern(L"D:\\clips\\"), ui::WideString(L"D:\\clips\\*.tqv"));
}

} // namespace
