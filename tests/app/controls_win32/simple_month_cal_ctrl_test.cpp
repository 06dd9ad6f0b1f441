// The month calendar driven by real clicks: its size, its hit record, the
// navigation buttons and the selection on the release over a day.
#include "app/controls/simple_month_cal_ctrl.h"
#include "control_host.h"

#include <gtest/gtest.h>

namespace {

using controls_test::Notification;

// Each test gets a calendar that is created in the shared host with its top-left at (10,10) and
// its selection set to 31 March 2013, 15:00.
class MonthCalTest : public testing::Test
{
  protected:
    // The create rectangle asks for 120 x 24, yet the size test expects a 216 x 158 client area,
    // so the control picks its own size. Notifications are cleared last so that only the ones a
    // test's clicks cause are counted.
    void SetUp() override
    {
        ASSERT_TRUE(calendar_.Create(RECT{10, 10, 130, 34}, host_));
        // The 15:00 time of day matters: the tests expect a chosen or stepped day to come out at
        // 00:00, so the whole value is replaced, not just the date.
        calendar_.m_dtSel = ui::DateTimeValue(2013, 3, 31, 15, 0, 0);
        // host_ is shared by every test, so notes left by earlier tests must go.
        host_.notifications.clear();
    }
    void TearDown() override
    {
        // The host outlives the fixture, so the child window is destroyed here and the host is
        // left without notes for the next test.
        calendar_.DestroyWindow();
        host_.notifications.clear();
    }
    void Press(int x, int y)
    {
        // The click is posted and then pumped, so it reaches the control through its own message
        // queue as a real click would. MAKELPARAM puts x in the low word and y in the high word,
        // in client coordinates.
        PostMessageW(calendar_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        controls_test::PumpMessages();
    }
    void Release(int x, int y)
    {
        // A wParam of 0 means no button is held on the release.
        PostMessageW(calendar_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        controls_test::PumpMessages();
    }
    // The centre of the grid cell of a row and column, client coordinates.
    static POINT CellCentre(int row, int column) { return POINT{3 + column * 30 + 15, 47 + row * 18 + 9}; }
    // Each note that has this control's id and MCN_SELECT adds 1, since the bool converts to 0 or
    // 1.
    int Selects() const
    {
        int n = 0;
        for (const Notification& note : host_.notifications)
            n += note.code == static_cast<int>(MCN_SELECT) &&
                 note.id == kestrin::CSimpleMonthCalCtrl::kControlId;
        return n;
    }

    controls_test::ControlHost& host_ = controls_test::SharedHost();
    kestrin::CSimpleMonthCalCtrl calendar_;
};

// The window rectangle is in screen coordinates; turning it back into host client coordinates
// shows the corner stayed at (10,10).
TEST_F(MonthCalTest, SizesItselfTo216By158WithId1145)
{
    const RECT client = calendar_.GetClientRect();
    EXPECT_EQ(client.right, 216);
    EXPECT_EQ(client.bottom, 158);
    EXPECT_EQ(calendar_.GetDlgCtrlID(), 1145);
    const RECT window = calendar_.GetWindowRect();
    POINT origin{window.left, window.top};
    ScreenToClient(host_, &origin);
    EXPECT_EQ(origin.x, 10) << "resized without moving";
    EXPECT_EQ(origin.y, 10);
}

TEST_F(MonthCalTest, TheHitRecordNamesThePartAndTheDay)
{
    // Along the title row, x = 10, 30, 100, 180 and 200 hit five different parts. March 2013
    // starts on a Friday (column 5), so row 0 columns 0 to 4 and row 5 column 1 are empty cells,
    // and 31 March lands in row 5, column 0.
    const struct
    {
        POINT at;
        UINT hit;
        int day;
    } cases[] = {
        {{1, 1}, 0, 0},
        {{100, 10}, MCHT_TITLE, 0},
        {{30, 10}, MCHT_TITLEBTNPREV, 0},
        {{180, 10}, MCHT_TITLEBTNNEXT, 0},
        {{10, 10}, 0x10200, 0},
        {{200, 10}, 0x10100, 0},
        {{100, 30}, MCHT_CALENDARDAY, 0},
        {CellCentre(0, 4), MCHT_CALENDAR, 0},
        {CellCentre(0, 5), MCHT_CALENDARDATE, 1}, // 1 March 2013, a Friday
        {CellCentre(5, 0), MCHT_CALENDARDATE, 31},
        {CellCentre(5, 1), MCHT_CALENDAR, 0},
    };
    // cbSize must be set before HitTest. The code comes back both as the return value and in uHit.
    for (const auto& c : cases) {
        kestrin::MonthCalHitInfo info{};
        info.cbSize = sizeof info;
        info.pt = c.at;
        EXPECT_EQ(calendar_.HitTest(&info), c.hit) << c.at.x << "," << c.at.y;
        EXPECT_EQ(info.uHit, c.hit);
        // Date and cell rectangle are checked only for day cells; empty cells leave them
        // unchecked.
        if (c.day) {
            EXPECT_EQ(ui::DateTimeValue::FromDays(info.date), ui::DateTimeValue(2013, 3, c.day, 0, 0, 0));
            EXPECT_EQ(info.rc.right - info.rc.left, 30);
        }
    }
}

// The month already changes on the press, before the release. February has no 31st, so the day
// falls back to 1; 29 February 2012 becomes 1 February 2013 in the same way.
TEST_F(MonthCalTest, NavigationButtonsStepOnThePressAndKeepTheDayWhereItExists)
{
    Press(30, 10); // previous month
    EXPECT_EQ(calendar_.m_dtSel, ui::DateTimeValue(2013, 2, 1, 0, 0, 0)) << "31 March back to 1 February";
    Release(30, 10);
    calendar_.m_dtSel = ui::DateTimeValue(2012, 2, 29, 0, 0, 0);
    Press(200, 10); // next year
    Release(200, 10);
    EXPECT_EQ(calendar_.m_dtSel, ui::DateTimeValue(2013, 2, 1, 0, 0, 0))
        << "29 February 2012 to 1 February 2013";
    // There is no month after December 9999, so the selection stays as it was, day 20 included.
    calendar_.m_dtSel = ui::DateTimeValue(9999, 12, 20, 0, 0, 0);
    Press(180, 10); // next month past the last one there is
    Release(180, 10);
    EXPECT_EQ(calendar_.m_dtSel, ui::DateTimeValue(9999, 12, 20, 0, 0, 0));
    EXPECT_EQ(Selects(), 0) << "navigation selects nothing";
}

// The day under the release is the one chosen, not the day under the press.
TEST_F(MonthCalTest, OnlyTheReleaseOverADaySelectsIt)
{
    const POINT fifth = CellCentre(1, 2); // 5 March 2013
    const POINT sixth = CellCentre(1, 3); // 6 March 2013
    Press(fifth.x, fifth.y);
    EXPECT_EQ(Selects(), 0) << "a press alone selects nothing";
    EXPECT_EQ(calendar_.m_dtSel.GetDay(), 31);
    Release(sixth.x, sixth.y);
    const std::vector<Notification> expected{{1145, static_cast<int>(MCN_SELECT)}};
    EXPECT_EQ(host_.notifications, expected);
    EXPECT_EQ(calendar_.m_dtSel, ui::DateTimeValue(2013, 3, 6, 0, 0, 0));
    const SYSTEMTIME& end = host_.selected_end;
    // The date is packed as year*10000 + month*100 + day, so 6 March 2013 becomes 20130306.
    EXPECT_EQ(end.wYear * 10000 + end.wMonth * 100 + end.wDay, 20130306);
}

// CellCentre(0,0) lies before 1 March and CellCentre(5,6) after 31 March. Neither click sends a
// note or changes the time of day.
TEST_F(MonthCalTest, EmptyCellsChangeNothing)
{
    for (const POINT& p : {CellCentre(0, 0), CellCentre(5, 6)}) {
        Press(p.x, p.y);
        Release(p.x, p.y);
    }
    EXPECT_TRUE(host_.notifications.empty());
    EXPECT_EQ(calendar_.m_dtSel, ui::DateTimeValue(2013, 3, 31, 15, 0, 0));
}

} // namespace
