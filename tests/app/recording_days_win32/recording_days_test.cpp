// From a disk image through the real Dornick.dll to the pickers: the first
// and the last day that DC_SearchRecords reports go into the date field and
// the month calendar, which show them; the day field then steps across the
// month's end as its rules say.
#include "app/controls/simple_date_time_ctrl.h"
#include "app/controls/simple_month_cal_ctrl.h"
#include "control_host.h"
#include "diskaccess/dornick_api.h"
#include "tests/diskaccess/support/recorder_disk.h"
#include "tests/scoped_time_zone.h"
#include "tools/mkstream/tqav_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using controls_test::PressKey;

struct RecordingDays
{
    ui::DateTimeValue first, last;
};

// The earliest start and the latest end among the search's records.
RecordingDays SearchRecordingDays(const DiskFileList& list)
{
    RecordingDays days{ui::DateTimeValue(9999, 12, 31, 0, 0, 0), ui::DateTimeValue(100, 1, 1, 0, 0, 0)};
    for (const SDiskFileInfo* r : list) {
        days.first =
            std::min(days.first, ui::DateTimeValue(r->startYear, r->startMonth, r->startDay, 0, 0, 0));
        days.last = std::max(days.last, ui::DateTimeValue(r->endYear, r->endMonth, r->endDay, 0, 0, 0));
    }
    return days;
}

class RecordingDaysTest : public testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        spec_ = new mkdisk::DiskSpec(dornick_test::TwoPartitionDisk());
        image_ = new dornick_test::TempPath("-days.img");
        dornick_test::WriteImage(image_->path(), *spec_);
        for (std::size_t r = 0; r < spec_->recordings.size(); ++r)
            dornick_test::WriteContent(image_->path(), *spec_, r, mkstream::TqavSampleStream(2));
        dornick_test::SetImageList(image_->path());
    }
    static void TearDownTestSuite()
    {
        DC_Destory(1);
        dornick_test::SetImageList("");
        DC_InitDisk();
        delete image_;
        delete spec_;
    }
    void TearDown() override
    {
        field_.DestroyWindow();
        calendar_.DestroyWindow();
        host_.notifications.clear();
    }

    static mkdisk::DiskSpec* spec_;
    static dornick_test::TempPath* image_;
    test_support::ScopedTimeZone zone_{"UTC0"};
    controls_test::ControlHost& host_ = controls_test::SharedHost();
    kestrin::CSimpleDateTimeCtrl field_;
    kestrin::CSimpleMonthCalCtrl calendar_;
};

mkdisk::DiskSpec* RecordingDaysTest::spec_ = nullptr;
dornick_test::TempPath* RecordingDaysTest::image_ = nullptr;

TEST_F(RecordingDaysTest, ThePickersShowTheFirstAndLastRecordingDays)
{
    ASSERT_EQ(DC_InitDisk(), 1);
    DiskFileList* list = nullptr;
    ASSERT_EQ(DC_SearchRecords(16, nullptr, nullptr, &list), 4);
    const RecordingDays days = SearchRecordingDays(*list);
    DC_Destory(1);
    ASSERT_EQ(days.first, ui::DateTimeValue(2013, 3, 9, 0, 0, 0));
    ASSERT_EQ(days.last, ui::DateTimeValue(2013, 3, 11, 0, 0, 0));

    ASSERT_TRUE(field_.Create(RECT{20, 20, 160, 40}, host_, 1020));
    ASSERT_TRUE(field_.SetDate(days.first));
    EXPECT_EQ(field_.m_dtValue, days.first);

    ASSERT_TRUE(calendar_.Create(RECT{20, 60, 100, 80}, host_));
    calendar_.m_dtSel = days.last;
    calendar_.Invalidate();
    calendar_.UpdateWindow();
    // 11 March 2013 is a Monday: row 2, column 1; its cell is framed.
    kestrin::MonthCalHitInfo info{};
    info.cbSize = sizeof info;
    info.pt = POINT{3 + 30 + 15, 47 + 2 * 18 + 9};
    ASSERT_EQ(calendar_.HitTest(&info), static_cast<UINT>(MCHT_CALENDARDATE));
    EXPECT_EQ(ui::DateTimeValue::FromDays(info.date), days.last);
    HDC dc = GetDC(calendar_);
    EXPECT_EQ(GetPixel(dc, info.rc.left + 10, info.rc.top), RGB(20, 88, 150)) << "the selected day's frame";
    EXPECT_EQ(GetPixel(dc, info.rc.left + 10 - 30, info.rc.top), RGB(230, 245, 254))
        << "the day before is not";
    ReleaseDC(calendar_, dc);
}

TEST_F(RecordingDaysTest, TheDayFieldStepsAcrossTheMonthsEnd)
{
    const struct
    {
        ui::DateTimeValue from;
        UINT key;
        int presses;
        ui::DateTimeValue to;
    } cases[] = {
        // Down from the first recording day past the 1st to March's last day.
        {ui::DateTimeValue(2013, 3, 9, 0, 0, 0), VK_DOWN, 9, ui::DateTimeValue(2013, 3, 31, 0, 0, 0)},
        // Up from the last recording day past the 31st to the 1st.
        {ui::DateTimeValue(2013, 3, 11, 0, 0, 0), VK_UP, 21, ui::DateTimeValue(2013, 3, 1, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        kestrin::CSimpleDateTimeCtrl field;
        ASSERT_TRUE(field.Create(RECT{20, 20, 160, 40}, host_, 1020));
        ASSERT_TRUE(field.SetDate(c.from));
        SetFocus(field); // the year field
        controls_test::PumpMessages();
        host_.notifications.clear();
        PressKey(field, VK_LEFT); // the day field
        for (int i = 0; i < c.presses; ++i)
            PressKey(field, c.key);
        PressKey(field, VK_LEFT); // commit
        EXPECT_EQ(field.m_dtValue, c.to);
        EXPECT_EQ(host_.notifications.size(), 1u);
    }
}

} // namespace
