// The search and the query in zones that keep summer time, through the
// library's exports: the file system dates a listed recording with mktime,
// and every recording must come back exactly once with its own start day
// and time. Built into the host tests and, under Wine, against Dornick.dll,
// where the Windows C runtime's mktime is the one users get.
#include "diskaccess/dornick_api.h"
#include "tests/diskaccess/support/recorder_disk.h"
#include "tests/diskaccess/support/summer_time_disk.h"
#include "tests/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using dornick_test::LocalStart;

struct WindowCase
{
    const char* name;
    const wchar_t* begin;
    const wchar_t* end;
    LocalStart first; // the recordings that start from here ...
    LocalStart last;  // ... to here
};

const WindowCase kWindows[] = {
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

class SummerTime : public ::testing::TestWithParam<const char*>
{
  protected:
    void SetUp() override
    {
        zone_ = std::make_unique<test_support::ScopedTimeZone>(GetParam());
        starts_ = dornick_test::SummerTimeStarts();
        dornick_test::WriteImage(image_.path(), dornick_test::SummerTimeDisk(starts_));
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
    for (const WindowCase& c : kWindows) {
        std::vector<LocalStart> expected;
        for (const LocalStart& s : starts_)
            if (!(s < c.first) && !(c.last < s))
                expected.push_back(s);
        QueryList* list = nullptr;
        const long found = DC_QueryRecords(0, 1, c.begin, c.end, 0, &list);
        EXPECT_EQ(found, static_cast<long>(expected.size())) << c.name;
        if (found > 0) {
            EXPECT_EQ(dornick_test::StartsOf(*list), expected) << c.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, SummerTime, ::testing::ValuesIn(dornick_test::kSummerTimeZones));

} // namespace
