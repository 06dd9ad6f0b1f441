// The date-time field driven by posted keys and clicks through the program's
// message loop: what the fields commit, which notifications the parent gets,
// the drop and spin buttons and the focus rule after an arrow key.
#include "app/controls/simple_date_time_ctrl.h"
#include "capture_loss.h"
#include "control_host.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using controls_test::ControlHost;
using controls_test::Notification;
using controls_test::PressKey;

// The field is 120 by 22 at 20,20. The button made beside it has its own id, so its notes can be
// told apart from the field's.
constexpr UINT kFieldId = 1020;
constexpr UINT kOtherId = 1021;
constexpr int kWidth = 120;

class DateTimeCtrlTest : public testing::Test
{
  protected:
    // The host is shared by every test, so each test destroys its field and button and clears the
    // recorded notes for the next one.
    void TearDown() override
    {
        field_.DestroyWindow();
        if (other_)
            DestroyWindow(other_);
        host_.notifications.clear();
    }
    // Sets the mode and language flags and creates the field. It then creates a tab-stop button
    // for Tab to move the focus to.
    void Make(bool date_mode, bool chinese = true)
    {
        ASSERT_TRUE(host_.IsWindow());
        field_.m_bDateMode = date_mode;
        field_.m_bChinese = chinese;
        ASSERT_TRUE(field_.Create(RECT{20, 20, 20 + kWidth, 42}, host_, kFieldId));
        other_ =
            CreateWindowExW(0, L"BUTTON", L"other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20, 60, 80, 24, host_,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kOtherId)), nullptr, nullptr);
        ASSERT_TRUE(other_);
    }
    // Notes caused by focusing are pumped and then dropped, so a case counts only what its own
    // keys cause.
    void Focus()
    {
        SetFocus(field_);
        controls_test::PumpMessages();
        host_.notifications.clear();
    }
    int Changes() const { return Count(DTN_DATETIMECHANGE); }
    // Only notes with this code that come from the field are counted.
    int Count(int code) const
    {
        int n = 0;
        for (const Notification& note : host_.notifications)
            n += note.code == code && note.id == kFieldId;
        return n;
    }

    ControlHost& host_ = controls_test::SharedHost();
    kestrin::CSimpleDateTimeCtrl field_;
    HWND other_ = nullptr;
};

// Keys are pressed in order. In the table, '2','5' leaves hour 5 while '2','3' gives 23. A move
// off a changed field sends one change note, while Tab stores the value without one.
struct KeyCase
{
    const char* what;
    bool date_mode;
    ui::DateTimeValue start; // SetDate or SetTime
    std::initializer_list<UINT> keys;
    ui::DateTimeValue expected;
    int changes; // DTN_DATETIMECHANGE sent
};

// The date of the time mode's value is the day SetTime stores.
ui::DateTimeValue Time(int h, int m, int s)
{
    return ui::DateTimeValue(1899, 12, 30, h, m, s);
}

ui::DateTimeValue Date(int y, int m, int d)
{
    return ui::DateTimeValue(y, m, d, 0, 0, 0);
}

// Each case starts with the focus on the field, the first field selected.
const KeyCase kKeyCases[] = {
    {"hour 1,5", false, Time(8, 30, 0), {'1', '5', VK_RIGHT}, Time(15, 30, 0), 1},
    {"hour 2,5", false, Time(8, 30, 0), {'2', '5', VK_RIGHT}, Time(5, 30, 0), 1},
    {"hour 2,3", false, Time(8, 30, 0), {'2', '3', VK_RIGHT}, Time(23, 30, 0), 1},
    {"hour on the keypad", false, Time(8, 30, 0), {VK_NUMPAD1, VK_NUMPAD9, VK_LEFT}, Time(19, 30, 0), 1},
    {"minute 0 down", false, Time(8, 0, 0), {VK_RIGHT, VK_DOWN, VK_RIGHT}, Time(8, 59, 0), 1},
    {"second 59 up", false, Time(8, 0, 59), {VK_LEFT, VK_UP, VK_LEFT}, Time(8, 0, 0), 1},
    {"hour 0 down", false, Time(0, 10, 0), {VK_DOWN, VK_RIGHT}, Time(23, 10, 0), 1},
    {"day 1 of March down", true, Date(2013, 3, 1), {VK_LEFT, VK_DOWN, VK_LEFT}, Date(2013, 3, 31), 1},
    {"day 31 of April's 30 up",
     true,
     Date(2013, 4, 30),
     {VK_LEFT, VK_UP, VK_UP, VK_LEFT},
     Date(2013, 4, 2),
     1},
    {"day typed 0, down", true, Date(2013, 2, 10), {VK_LEFT, '0', VK_DOWN, VK_LEFT}, Date(2013, 2, 28), 1},
    {"month 0 is reset before the day steps",
     true,
     Date(2013, 3, 5),
     {VK_RIGHT, '0', VK_RIGHT, VK_DOWN, VK_RIGHT},
     Date(2013, 3, 4),
     1},
    {"year 100 down stays", true, Date(100, 1, 15), {VK_DOWN, VK_RIGHT}, Date(100, 1, 15), 0},
    {"31 February typed is reset",
     true,
     Date(2013, 2, 10),
     {VK_LEFT, '3', '1', VK_LEFT},
     Date(2013, 2, 10),
     0},
    {"typed year", true, Date(2013, 2, 10), {'2', '0', '0', '8', VK_RIGHT}, Date(2008, 2, 10), 1},
    {"a move without a change",
     true,
     Date(2013, 2, 10),
     {VK_RIGHT, VK_RIGHT, VK_RIGHT},
     Date(2013, 2, 10),
     0},
    {"two changes, two notes",
     true,
     Date(2013, 2, 10),
     {VK_UP, VK_RIGHT, VK_UP, VK_RIGHT},
     Date(2014, 3, 10),
     2},
    {"typed then Tab stores without a note", false, Time(8, 30, 0), {'1', '5', VK_TAB}, Time(15, 30, 0), 0},
};

class DateTimeKeys : public DateTimeCtrlTest, public testing::WithParamInterface<KeyCase>
{
};

// Everything runs under the case's name, so a failing key sequence is named in the output.
TEST_P(DateTimeKeys, CommitAsTheTableSays)
{
    const KeyCase& c = GetParam();
    {
        SCOPED_TRACE(c.what);
        Make(c.date_mode);
        // The start value is stored by the mode's setter; if the setter refuses it, the case ends
        // before any key is pressed.
        ASSERT_TRUE(c.date_mode ? field_.SetDate(c.start) : field_.SetTime(c.start));
        Focus();
        for (UINT key : c.keys)
            PressKey(GetFocus(), key);
        EXPECT_EQ(field_.m_dtValue, c.expected)
            << field_.m_dtValue.GetYear() << "-" << field_.m_dtValue.GetMonth() << "-"
            << field_.m_dtValue.GetDay() << " " << field_.m_dtValue.GetHour() << ":"
            << field_.m_dtValue.GetMinute() << ":" << field_.m_dtValue.GetSecond();
        EXPECT_EQ(Changes(), c.changes);
        // The size check fails on any other note, such as one from the button or one with another
        // code.
        EXPECT_EQ(host_.notifications.size(), static_cast<size_t>(c.changes)) << "nothing else is sent";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DateTimeKeys, testing::ValuesIn(kKeyCases));

// Up on the year, then Right, commits the change and sends one note. Its SYSTEMTIME is packed as
// year × 10000 + month × 100 + day for a single comparison, and its weekday must be filled in too.
TEST_F(DateTimeCtrlTest, TheNotificationCarriesTheNewValue)
{
    Make(true);
    field_.SetDate(Date(2013, 2, 10));
    Focus();
    PressKey(field_, VK_UP);
    PressKey(field_, VK_RIGHT);
    ASSERT_EQ(Changes(), 1);
    const SYSTEMTIME& st = host_.changed_time;
    EXPECT_EQ(st.wYear * 10000 + st.wMonth * 100 + st.wDay, 20140210);
    EXPECT_EQ(st.wDayOfWeek, 1) << "10 February 2014 was a Monday";
}

// Starting from hour 8: Up shows 9, the first Tab is kept and 9 is stored. Two Downs show 7, one
// Tab is kept again, and the next Tab leaves and stores 7. No change note is sent at any point.
TEST_F(DateTimeCtrlTest, AfterAnArrowKeyTheFirstTabKeepsTheFocus)
{
    Make(false);
    field_.SetTime(Time(8, 30, 0));
    Focus();
    PressKey(field_, VK_UP); // hour 9, not yet committed
    PressKey(field_, VK_TAB);
    EXPECT_EQ(GetFocus(), field_.Handle()) << "the first Tab is taken back";
    EXPECT_EQ(field_.m_dtValue, Time(9, 30, 0)) << "the loss of focus stored the hour";
    PressKey(field_, VK_DOWN); // the hour field is selected again
    PressKey(field_, VK_DOWN);
    EXPECT_EQ(Changes(), 0) << "nothing was committed by a field change";
    PressKey(field_, VK_TAB);
    EXPECT_EQ(GetFocus(), field_.Handle()) << "each arrow key arms the rule again";
    PressKey(field_, VK_TAB);
    EXPECT_EQ(GetFocus(), other_);
    EXPECT_EQ(field_.m_dtValue, Time(7, 30, 0));
    EXPECT_EQ(Changes(), 0) << "no DTN_DATETIMECHANGE on loss of focus";
}

// With no arrow key pressed yet, the first Tab already moves the focus to the button.
TEST_F(DateTimeCtrlTest, WithoutAnArrowKeyTabLeaves)
{
    Make(true);
    Focus();
    PressKey(field_, VK_TAB);
    EXPECT_EQ(GetFocus(), other_);
}

// The click point is 9 in from the right edge at half the 20-pixel height. Afterwards Up and Right
// still act on the year that Focus selected.
TEST_F(DateTimeCtrlTest, TheDropButtonPostsDropDownAndKeepsTheSelection)
{
    Make(true);
    field_.SetDate(Date(2013, 2, 10));
    Focus(); // the year is selected
    const RECT client = field_.GetClientRect();
    EXPECT_EQ(client.bottom, 20) << "the field is as high as its button";
    controls_test::Click(field_, client.right - 9, 10);
    const std::vector<Notification> expected{{kFieldId, static_cast<int>(DTN_DROPDOWN)}};
    EXPECT_EQ(host_.notifications, expected);
    PressKey(field_, VK_UP);
    PressKey(field_, VK_RIGHT);
    EXPECT_EQ(field_.m_dtValue, Date(2014, 2, 10)) << "the year is still the selected field";
}

// y 15 falls in the lower half of the 20-high client and y 4 in the upper half. After the three
// down steps the hour is 5, the up press gives 6, and Right commits it.
TEST_F(DateTimeCtrlTest, TheSpinButtonStepsAndRepeatsWhileHeld)
{
    Make(false);
    field_.SetTime(Time(8, 30, 0));
    Focus();
    const RECT client = field_.GetClientRect();
    const int x = client.right - 9;
    // The down half: one step at the press, one per repeat. Sent, not
    // posted, so that no real timer can come between.
    SendMessageW(field_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 15));
    EXPECT_EQ(field_.m_dtValue, Time(8, 30, 0)) << "the step is only shown, not committed";
    // kDownTimer is the timer id the down half repeats by; each message here stands for one
    // repeat.
    SendMessageW(field_, WM_TIMER, kestrin::CSimpleDateTimeCtrl::kDownTimer, 0);
    SendMessageW(field_, WM_TIMER, kestrin::CSimpleDateTimeCtrl::kDownTimer, 0);
    SendMessageW(field_, WM_LBUTTONUP, 0, MAKELPARAM(x, 15));
    SendMessageW(field_, WM_TIMER, kestrin::CSimpleDateTimeCtrl::kDownTimer, 0);
    // The up half.
    SendMessageW(field_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 4));
    SendMessageW(field_, WM_LBUTTONUP, 0, MAKELPARAM(x, 4));
    PressKey(field_, VK_RIGHT);
    EXPECT_EQ(field_.m_dtValue, Time(6, 30, 0))
        << "8 down at the press and twice by repeat, a stray timer ignored, then up once";
    EXPECT_EQ(GetCapture(), nullptr);
}

// A held spin button whose field loses the mouse capture without a
// button-up stops stepping: neither the first delay (500 ms) nor a repeat
// comes.
class DateTimeCaptureLoss : public DateTimeCtrlTest,
                            public testing::WithParamInterface<controls_test::CaptureLoss>
{
};

TEST_P(DateTimeCaptureLoss, StopsTheSpinButtonsRepeat)
{
    Make(false);
    field_.SetTime(Time(8, 30, 0));
    Focus();
    const int x = field_.GetClientRect().right - 9;
    // The press is posted and pumped, so it passes through the program's message loop and the
    // field takes the capture before the loss is applied.
    PostMessageW(field_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 15)); // the down half
    controls_test::PumpMessages();
    ASSERT_EQ(GetCapture(), field_.Handle());
    // Each loss from the table runs with the field as the pressed window and the button as the
    // other.
    GetParam().lose(field_, other_);
    // 650 ms of pumping outlasts the 500 ms first delay, so a timer left running would be counted
    // here.
    EXPECT_EQ(controls_test::TimerMessagesFor(field_, 650), 0);
    PressKey(field_, VK_RIGHT);
    EXPECT_EQ(field_.m_dtValue, Time(7, 30, 0)) << "one step, at the press";
}

INSTANTIATE_TEST_SUITE_P(Table, DateTimeCaptureLoss, testing::ValuesIn(controls_test::kCaptureLosses));

// SetDate drops the time of day it is given. It refuses 30 February and leaves the stored date
// untouched.
TEST_F(DateTimeCtrlTest, SetDateRefusesAnInvalidValue)
{
    Make(true);
    ASSERT_TRUE(field_.SetDate(ui::DateTimeValue(2013, 5, 6, 7, 8, 9)));
    EXPECT_EQ(field_.m_dtValue, Date(2013, 5, 6)) << "the date at midnight";
    EXPECT_FALSE(field_.SetDate(ui::DateTimeValue(2013, 2, 30, 0, 0, 0)));
    EXPECT_EQ(field_.m_dtValue, Date(2013, 5, 6));
}

} // namespace
