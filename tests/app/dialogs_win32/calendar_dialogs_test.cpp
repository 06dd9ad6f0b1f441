// The pop-up calendar (hidden by a click elsewhere, one MCN_SELECT to its
// owner for a choice) and the month calendar panel (layout, inert arrows).
#include "app/dialogs/month_cal_dlg.h"
#include "app/dialogs/pop_month_cal_dlg.h"
#include "control_host.h"
#include "screen_grab.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace {

using controls_test::Notification;

// A click as the user makes it, through the system's input queue.
void RealClick(POINT screen)
{
    // SendInput mouse events without MOUSEEVENTF_MOVE act at the current cursor position, so the
    // cursor must be moved there first.
    SetCursorPos(screen.x, screen.y);
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
    for (int i = 0; i < 20; ++i) { // the input reaches the queue a little later
        controls_test::PumpMessages();
        Sleep(10);
    }
}

// Each test gets a freshly created popup over the shared host. The notifications that Create
// caused are cleared, and the selection is set to 20 March 2013, so the grid shows March 2013 and
// the day coordinates below hold.
class PopMonthCalTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(popup_.Create(host_));
        host_.notifications.clear();
        popup_.m_calendar.m_dtSel = ui::DateTimeValue(2013, 3, 20, 0, 0, 0);
    }
    void TearDown() override
    {
        popup_.DestroyWindow();
        host_.notifications.clear();
    }
    void Open()
    {
        const RECT host = host_.GetWindowRect();
        // SWP_NOSIZE keeps the size Create gave. The popup hides when another window is clicked,
        // so Open makes it foreground and active and asserts both before any click is made.
        popup_.SetWindowPos(HWND_TOP, host.left + 200, host.top + 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        SetForegroundWindow(popup_);
        SetActiveWindow(popup_);
        controls_test::PumpMessages();
        ASSERT_TRUE(popup_.IsWindowVisible());
        ASSERT_EQ(GetActiveWindow(), popup_.Handle());
    }

    controls_test::ControlHost& host_ = controls_test::SharedHost();
    kestrin::CPopMonthCalDlg popup_;
};

TEST_F(PopMonthCalTest, MadeHiddenAndSizedToItsCalendar)
{
    EXPECT_FALSE(popup_.IsWindowVisible());
    EXPECT_EQ(popup_.m_nOpenerId, 0);
    const RECT client = popup_.GetClientRect();
    // The client area must match the calendar's size, 216 by 158.
    EXPECT_EQ(client.right, 216);
    EXPECT_EQ(client.bottom, 158);
    EXPECT_EQ(GetDlgCtrlID(popup_.m_calendar), 1145);
    EXPECT_TRUE(popup_.GetStyle() & WS_CLIPCHILDREN);
}

// What the X display shows where the calendar stands, when it first opens
// and when it opens again after a choice hid it.
TEST_F(PopMonthCalTest, TheDisplayShowsTheCalendar)
{
    // The first pass opens the popup as created. The second opens it after the day click at the
    // end of the first pass hid it.
    for (const char* opening : {"first", "again"}) {
        SCOPED_TRACE(opening);
        Open();
        for (int i = 0; i < 10; ++i) { // the display takes the drawing a little later
            controls_test::PumpMessages();
            Sleep(20);
        }
        const controls_test::ScreenGrab shown = controls_test::GrabClient(popup_.m_calendar);
        EXPECT_EQ(shown.At(0, 80), RGB(25, 85, 95)) << "outer ring";
        EXPECT_EQ(shown.At(1, 80), RGB(137, 214, 255)) << "inner ring";
        EXPECT_EQ(shown.At(2, 80), RGB(255, 255, 255));
        EXPECT_EQ(shown.At(5, 50), RGB(230, 245, 254)) << "an empty cell of March 2013";
        EXPECT_EQ(shown.At(60, 5), RGB(0xC8, 0xDC, 0xF0)) << "title";
        // The same cell as in AChoiceHidesItAndTellsTheOwnerOnce: (108, 74) in the calendar's
        // client coordinates, turned into screen coordinates for the real click.
        POINT day{3 + 3 * 30 + 15, 47 + 18 + 9};
        ClientToScreen(popup_.m_calendar, &day);
        RealClick(day);
        // Choosing a day hides the popup, which sets up the next pass.
        ASSERT_FALSE(popup_.IsWindowVisible());
    }
}

TEST_F(PopMonthCalTest, AClickElsewhereHidesItAndChangesNothing)
{
    Open();
    const RECT host = host_.GetWindowRect();
    // A point near the host's bottom-left corner, well left of the popup placed at host.left +
    // 200.
    RealClick(POINT{host.left + 20, host.bottom - 20});
    EXPECT_FALSE(popup_.IsWindowVisible());
    EXPECT_TRUE(host_.notifications.empty());
    // The selection stays the 20 March set in SetUp.
    EXPECT_EQ(popup_.m_calendar.m_dtSel, ui::DateTimeValue(2013, 3, 20, 0, 0, 0));
}

TEST_F(PopMonthCalTest, AChoiceHidesItAndTellsTheOwnerOnce)
{
    Open();
    // 6 March 2013: row 1, column 3 of the grid.
    POINT day{3 + 3 * 30 + 15, 47 + 18 + 9};
    ClientToScreen(popup_.m_calendar, &day);
    RealClick(day);
    // Exactly one notification, from control 1145 with the MCN_SELECT code; a second or missing
    // notification fails the comparison.
    const std::vector<Notification> expected{{1145, static_cast<int>(MCN_SELECT)}};
    EXPECT_EQ(host_.notifications, expected);
    const SYSTEMTIME& end = host_.selected_end;
    // The date packed as yyyymmdd, so one check covers year, month and day: 2013 × 10000 + 3 × 100
    // + 6 = 20130306.
    EXPECT_EQ(end.wYear * 10000 + end.wMonth * 100 + end.wDay, 20130306);
    EXPECT_FALSE(popup_.IsWindowVisible());
}

class MonthCalDlgTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // Registers the month calendar class before the panel creates its calendar child.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES};
        InitCommonControlsEx(&controls);
        ASSERT_TRUE(panel_.Create(host_));
        // At 400 by 161 the panel lays the 200-wide calendar from 100 to 300 and places the arrows
        // at 35 and 335.
        panel_.SetWindowPos(nullptr, 0, 0, 400, 161, SWP_NOZORDER | SWP_SHOWWINDOW);
        controls_test::PumpMessages();
    }
    void TearDown() override { panel_.DestroyWindow(); }
    RECT ChildRect(HWND child) const
    {
        // An unknown child gives an empty rect. MapWindowPoints with two points turns both corners
        // from screen coordinates into panel client coordinates.
        RECT r = ui::Window::FromHandle(child) ? ui::Window::FromHandle(child)->GetWindowRect() : RECT{};
        MapWindowPoints(nullptr, panel_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    controls_test::ControlHost& host_ = controls_test::SharedHost();
    kestrin::CMonthCalDlg panel_;
};

TEST_F(MonthCalDlgTest, LaysTheCalendarBetweenTheArrows)
{
    const RECT calendar = ChildRect(panel_.m_monthCalendar);
    EXPECT_EQ(calendar.left, 100);
    EXPECT_EQ(calendar.top, 0);
    EXPECT_EQ(calendar.right, 300);
    EXPECT_EQ(calendar.bottom, 160);
    const RECT previous = ChildRect(panel_.m_btnPrevious);
    EXPECT_EQ(previous.left, 35);
    EXPECT_EQ(previous.top, 60);
    EXPECT_EQ(previous.right - previous.left, 30);
    EXPECT_EQ(previous.bottom - previous.top, 41);
    const RECT next = ChildRect(panel_.m_btnNext);
    EXPECT_EQ(next.left, 335);
    EXPECT_EQ(next.top, 60);
    EXPECT_TRUE(panel_.GetStyle() & WS_CLIPCHILDREN);
}

TEST_F(MonthCalDlgTest, TheArrowsDoNothing)
{
    SYSTEMTIME before{}, after{};
    panel_.m_monthCalendar.SendMessage(MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&before));
    // BM_CLICK delivers the click synchronously; the pump that follows lets any posted follow-up
    // run before the selection is read again.
    for (HWND arrow : {panel_.m_btnPrevious.Handle(), panel_.m_btnNext.Handle()})
        SendMessageW(arrow, BM_CLICK, 0, 0);
    controls_test::PumpMessages();
    panel_.m_monthCalendar.SendMessage(MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&after));
    EXPECT_EQ(before.wYear * 10000 + before.wMonth * 100 + before.wDay,
              after.wYear * 10000 + after.wMonth * 100 + after.wDay);
    EXPECT_TRUE(panel_.IsWindow());
    EXPECT_TRUE(host_.commands.empty()) << "the owner hears nothing of them";
}

} // namespace
