// The search and the query in zones that keep summer time, through the
// library's exports: the file system dates a listed recording with mktime,
// and every recording must come back exactly once with its own start day
// and time, also in a window of an hour that the clocks skip; a download by
// name finds every recording by its own start. Built into the host tests
// and, under Wine, against Dornick.dll, where the Windows C runtime's mktime
// is the one users get (it puts such an hour on the day before).
#include "diskaccess/dornick_api.h"
#include "tests/diskaccess/support/recorder_disk.h"
#include "tests/diskaccess/support/summer_time_disk.h"
#include "tests/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using dornick_test::LocalStart;

struct WindowCase
{
    const char* name;
    std::wstring begin;
    std::wstring end;
    LocalStart first; // the recordings that start from here ...
    LocalStart last;  // ... to here
};

std::wstring Text(const LocalStart& s)
{
    wchar_t text[20];
    std::swprintf(text, 20, L"%04d-%02d-%02d %02d:%02d:%02d", s.year, s.month, s.day, s.hour, s.minute,
                  s.second);
    return text;
}

// The form of a recording's name that takes its day from the day's folder:
// "hh.mm.ss-hh.mm.ss[R][@0][0].tqv", found by its start (each recording of
// the disk lasts a minute).
std::wstring SummaryName(const LocalStart& s)
{
    const int end = (s.hour * 3600 + s.minute * 60 + s.second + 60) % 86400;
    wchar_t name[40];
    std::swprintf(name, 40, L"%02d.%02d.%02d-%02d.%02d.%02d[R][@0][0].tqv", s.hour, s.minute, s.second,
                  end / 3600, end / 60 % 60, end % 60);
    return name;
}

// The fixed windows, and the hour of each clock change forward in the zone.
std::vector<WindowCase> Windows()
{
    std::vector<WindowCase> windows = {
        {"every recording", L"", L"", {1990, 1, 1, 0, 0, 0}, {9999, 1, 1, 0, 0, 0}},
        {"the first day",
         L"2013-06-10 00:00:00",
         L"2013-06-10 23:59:59",
         {2013, 6, 10, 0, 0, 0},
         {2013, 6, 10, 23, 59, 59}},
        {"a summer night's first hour",
         L"2013-06-11 00:00:00",
         L"2013-06-11 00:59:59",
         {2013, 6, 11, 0, 0, 0},
         {2013, 6, 11, 0, 59, 59}},
        {"a winter night's first hour",
         L"2013-12-10 00:00:00",
         L"2013-12-10 00:59:59",
         {2013, 12, 10, 0, 0, 0},
         {2013, 12, 10, 0, 59, 59}},
    };
    for (const LocalStart& s : dornick_test::ClockChangeStarts(dornick_test::ClockChange::kForward)) {
        const LocalStart first{s.year, s.month, s.day, s.hour, 0, 0};
        const LocalStart last{s.year, s.month, s.day, s.hour, 59, 59};
        windows.push_back({"the hour the clocks skip", Text(first), Text(last), first, last});
    }
    return windows;
}

class SummerTime : public ::testing::TestWithParam<const char*>
{
  protected:
    void SetUp() override
    {
        zone_ = std::make_unique<test_support::ScopedTimeZone>(GetParam());
        starts_ = dornick_test::SummerTimeStarts();
        spec_ = dornick_test::SummerTimeDisk(starts_);
        dornick_test::WriteImage(image_.path(), spec_);
        dornick_test::SetImageList(image_.path());
    }
    void TearDown() override
    {
        DC_Destory(1);
        dornick_test::SetImageList("");
        DC_InitDisk();
    }

    std::unique_ptr<test_support::ScopedTimeZone> zone_;
    dornick_test::TempPath image_{"-summer.img"};
    std::vector<LocalStart> starts_;
    mkdisk::DiskSpec spec_;
};

TEST_P(SummerTime, TheSearchListsEveryRecordingOnceOnItsOwnDay)
{
    DC_Destory(1);
    DiskFileList* list = nullptr;
    ASSERT_GE(DC_SearchRecords(1, nullptr, nullptr, &list), 0);
    EXPECT_EQ(dornick_test::StartsOf(*list), starts_);
}

TEST_P(SummerTime, TheQueryListsEveryRecordingOfTheWindowOnceOnItsOwnDay)
{
    ASSERT_EQ(DC_InitDisk(), 1);
    for (const WindowCase& c : Windows()) {
        std::vector<LocalStart> expected;
        for (const LocalStart& s : starts_)
            if (!(s < c.first) && !(c.last < s))
                expected.push_back(s);
        QueryList* list = nullptr;
        const long found = DC_QueryRecords(0, 1, c.begin.c_str(), c.end.c_str(), 0, &list);
        const std::string shown = std::string(c.name) + " from " + ::testing::PrintToString(c.first);
        EXPECT_EQ(found, static_cast<long>(expected.size())) << shown;
        if (found > 0) {
            EXPECT_EQ(dornick_test::StartsOf(*list), expected) << shown;
        }
    }
}

// A recording named by its start: the folder of its day is the day that
// start names, also at 00:30 on a day whose first hour the clocks skip (the
// folder of the day before would give the recording at noon of that day).
TEST_P(SummerTime, ADownloadByNameCopiesEveryRecordingFromTheFolderOfItsStartDay)
{
    ASSERT_EQ(DC_InitDisk(), 1);
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        const std::string shown = ::testing::PrintToString(starts_[i]);
        dornick_test::TempPath copy("-by-name.tqv");
        const std::wstring local(copy.path().begin(), copy.path().end());
        EXPECT_EQ(DC_DownloadByFile(0, 0, Text(starts_[i]).c_str(), 1, SummaryName(starts_[i]).c_str(),
                                    local.c_str()),
                  1048576)
            << shown;
        EXPECT_EQ(dornick_test::ReadFile(copy.path()),
                  dornick_test::ReadRecordingBytes(image_.path(), spec_, i).data)
            << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, SummerTime, ::testing::ValuesIn(dornick_test::kSummerTimeZones));

// Under Wine the last zone is the system's, which the test's environment
// sets: one that did not reach the process would leave its row testing
// nothing of midnight.
TEST(SummerTimeZones, TheLastStartsItsSummerTimeAtMidnight)
{
    const test_support::ScopedTimeZone zone(dornick_test::kSummerTimeZones[3]);
    const std::vector<LocalStart> skipped =
        dornick_test::ClockChangeStarts(dornick_test::ClockChange::kForward);
    ASSERT_FALSE(skipped.empty()) << "the zone keeps no summer time";
    for (const LocalStart& s : skipped)
        EXPECT_EQ(s.hour, 0) << ::testing::PrintToString(s);
}

} // namespace
