// The date-time texts of the downloads and the query, and the folder maker
// of the by-name download, over a record of the folder calls.
#include "diskaccess/calendar_day.h"
#include "diskaccess/date_text.h"
#include "diskaccess/pc_files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace dornick {
namespace {

struct DateCase
{
    const wchar_t* text;
    bool valid;
    int fields[6];
};

class DateText : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(DateText, ReadsNineteenCharactersAsLocalTime)
{
    const DateCase& c = GetParam();
    std::int64_t time = -1;
    ASSERT_EQ(ParseDateTime(c.text, &time), c.valid);
    if (!c.valid)
        return;
    std::int64_t expected = 0;
    ASSERT_TRUE(LocalTime(c.fields[0], c.fields[1], c.fields[2], c.fields[3], c.fields[4], c.fields[5], &expected));
    EXPECT_EQ(time, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Downloads, DateText,
    ::testing::Values(DateCase{L"2013-03-09 23:50:07", true, {2013, 3, 9, 23, 50, 7}},
                      DateCase{L"2013-3-9   23:50:7 ", true, {2013, 3, 9, 23, 50, 7}},
                      DateCase{L"2013-03-09 23:50:0", false, {}}, DateCase{L"2013-03-09 23:50:007", false, {}},
                      DateCase{L"2013-13-09 23:50:07", false, {}}, DateCase{L"1899-12-31 23:50:07", false, {}},
                      DateCase{L"2013-03-09 24:00:00", false, {}}, DateCase{L"2013-03-09 23:60:00", false, {}},
                      DateCase{L"abcdefghijklmnopqrs", false, {}}));

TEST(DateText, NoTextIsNoTime)
{
    std::int64_t time = 0;
    EXPECT_FALSE(ParseDateTime(nullptr, &time));
}

TEST(CalendarDay, StepsOverMonthsYearsAndLeapDays)
{
    EXPECT_EQ((CalendarDay{2012, 2, 28}.Next()), (CalendarDay{2012, 2, 29}));
    EXPECT_EQ((CalendarDay{2013, 2, 28}.Next()), (CalendarDay{2013, 3, 1}));
    EXPECT_EQ((CalendarDay{2013, 12, 31}.Next()), (CalendarDay{2014, 1, 1}));
    EXPECT_TRUE((CalendarDay{2013, 3, 9} < CalendarDay{2013, 3, 10}));
}

// Folders that exist, and every call that makes one.
class RecordedFolders : public PcFiles
{
  public:
    std::set<std::wstring> folders;
    std::vector<std::wstring> made;

    void* Create(const std::wstring&) override { return nullptr; }
    bool Write(void*, const void*, std::uint32_t) override { return false; }
    bool Close(void*) override { return true; }
    void Delete(const std::wstring&) override {}
    bool IsDirectory(const std::wstring& path) override { return folders.count(path) != 0; }
    bool MakeFolder(const std::wstring& path) override
    {
        made.push_back(path);
        folders.insert(path);
        return true;
    }
};

TEST(MakeDirectoryPath, MakesTheMissingParentsFirst)
{
    RecordedFolders files;
    files.folders = {L"C:", L"C:\\Clips"};
    EXPECT_TRUE(MakeDirectoryPath(files, L"C:\\Clips\\2013\\03\\"));
    EXPECT_EQ(files.made, (std::vector<std::wstring>{L"C:\\Clips\\2013", L"C:\\Clips\\2013\\03"}));
}

TEST(MakeDirectoryPath, ADriveIsOnlyLookedAt)
{
    RecordedFolders files;
    EXPECT_FALSE(MakeDirectoryPath(files, L"D:"));
    EXPECT_FALSE(MakeDirectoryPath(files, L"D:\\Clips"));
    EXPECT_TRUE(files.made.empty());
    EXPECT_FALSE(MakeDirectoryPath(files, L"C"));
    files.folders = {L"D:"};
    EXPECT_TRUE(MakeDirectoryPath(files, L"D:\\"));
}

TEST(NarrowText, AWidePathMustConvertExactlyAndFit)
{
    std::string narrow;
    EXPECT_TRUE(NarrowText(L"/mnt/idea0/x.tqv", 520, &narrow));
    EXPECT_EQ(narrow, "/mnt/idea0/x.tqv");
    EXPECT_FALSE(NarrowText(L"/mnt/idea0/\xD800.tqv", 520, &narrow));
    EXPECT_FALSE(NarrowText(std::wstring(520, L'a').c_str(), 520, &narrow)) << "519 characters at most";
    EXPECT_TRUE(NarrowText(std::wstring(519, L'a').c_str(), 520, &narrow));
}

} // namespace
} // namespace dornick
