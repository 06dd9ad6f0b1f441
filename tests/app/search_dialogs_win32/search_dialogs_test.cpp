// The search filter and search source dialogs, run modally and driven from
// inside their own loops with real messages: what OK hands back, the start
// copied to the end, and the boxes that keep a dialog open.
#include "app/core/settings.h"
#include "app/dialogs/serch_dlg.h"
#include "app/dialogs/video_filter_dlg.h"
#include "control_host.h"
#include "main_window_support.h"

#include <gtest/gtest.h>

namespace {

using main_window_test::BoxAnswerer;
using main_window_test::ModalDriver;
using main_window_test::Watchdog;
using ui::DateTimeValue;

// Drives the video filter dialog and the search source dialog through real modal loops. Each test
// arms a Watchdog with kBound and a BoxAnswerer that records the text of every message box shown.
// It also sets up a ModalDriver that runs the test's code inside the dialog's loop. With empty
// code DoModal gives IDOK; when OK is refused, stayed_open_after_ok is set and DoModal returns
// IDCANCEL. Results are read from the dialog's members once DoModal has returned.
constexpr DWORD kBound = 60000;

void Tick(kestrin::CVideoFilterDlg& dialog)
{
    // BM_CLICK makes the tick box act as if clicked, so the dialog gets the same notification a
    // user click sends.
    SendMessageW(dialog.GetDlgItem(kestrin::CVideoFilterDlg::IDC_TIME_CHECK), BM_CLICK, 0, 0);
}

// Steps the first field of a date-time field by a key and commits it as
// the user does.
void StepFirstField(HWND field, UINT key)
{
    SetFocus(field);
    controls_test::PressKey(field, key);
    controls_test::PressKey(field, VK_RIGHT);
}

TEST(VideoFilterDlg, OkAtOnceAsksForAllChannelsTypesAndTimes)
{
    Watchdog dog(kBound);
    BoxAnswerer boxes;
    kestrin::CVideoFilterDlg dialog;
    ModalDriver driver(dialog, [] {});
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(driver.stayed_open_after_ok);
    EXPECT_TRUE(boxes.texts.empty());
    const kestrin::RecordFilter filter = kestrin::FilterFromChoice(dialog.m_choice);
    EXPECT_EQ(filter.channel, -1);
    EXPECT_EQ(filter.type, -1);
    EXPECT_EQ(filter.start, DateTimeValue(100, 1, 1, 0, 0, 0));
    EXPECT_EQ(filter.end, DateTimeValue(100, 1, 1, 0, 0, 0));
}

TEST(VideoFilterDlg, TheFieldsStartDisabledAndTheTickEnablesThem)
{
    Watchdog dog(kBound);
    BoxAnswerer boxes;
    kestrin::CVideoFilterDlg dialog;
    bool before = true, after = false;
    ModalDriver driver(dialog, [&] {
        // The fields are sampled before and after the tick within the same loop; before must find
        // neither checked field enabled.
        before = dialog.m_dtStartDate.IsWindowEnabled() || dialog.m_dtEndTime.IsWindowEnabled();
        Tick(dialog);
        after = dialog.m_dtStartDate.IsWindowEnabled() && dialog.m_dtStartTime.IsWindowEnabled() &&
                dialog.m_dtEndDate.IsWindowEnabled() && dialog.m_dtEndTime.IsWindowEnabled();
    });
    dialog.DoModal();
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
}

TEST(VideoFilterDlg, AStartChangeIsCopiedToTheEndAndReturned)
{
    Watchdog dog(kBound);
    BoxAnswerer boxes;
    kestrin::CVideoFilterDlg dialog;
    ModalDriver driver(dialog, [&] {
        Tick(dialog);
        dialog.m_dtStartDate.SetDate(DateTimeValue(2013, 3, 20, 0, 0, 0));
        dialog.m_dtStartTime.SetTime(DateTimeValue(2013, 3, 20, 8, 15, 30));
        // The end date set here is overwritten when the keyed step below copies the whole start to
        // the end.
        dialog.m_dtEndDate.SetDate(DateTimeValue(2014, 1, 1, 0, 0, 0));
        // Combo index 3 becomes channel 2 and type 2 in the filter, by the index-minus-one rule.
        dialog.m_cbChannel.SendMessage(CB_SETCURSEL, 3);
        dialog.m_cbType.SendMessage(CB_SETCURSEL, 3);
        StepFirstField(dialog.m_dtStartTime, VK_UP); // 09:15:30
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(dialog.m_choice.start, DateTimeValue(2013, 3, 20, 9, 15, 30));
    EXPECT_EQ(dialog.m_choice.end, DateTimeValue(2013, 3, 20, 9, 15, 30)) << "end equal to start is taken";
    const kestrin::RecordFilter filter = kestrin::FilterFromChoice(dialog.m_choice);
    EXPECT_EQ(filter.channel, 2);
    EXPECT_EQ(filter.type, 2) << "alarm recordings";
}

TEST(VideoFilterDlg, AStartAfterTheEndShowsTheBoxAndKeepsTheDialogOpen)
{
    Watchdog dog(kBound);
    BoxAnswerer boxes;
    kestrin::CVideoFilterDlg dialog;
    ModalDriver driver(dialog, [&] {
        Tick(dialog);
        dialog.m_dtStartDate.SetDate(DateTimeValue(2013, 3, 20, 0, 0, 0));
        dialog.m_dtStartTime.SetTime(DateTimeValue(2013, 3, 20, 8, 0, 0));
        // The step copies 09:00:00 to the end. Only then is the end time set to one second before
        // the start, so OK meets a start after the end.
        StepFirstField(dialog.m_dtStartTime, VK_UP);                       // the end follows: 09:00:00
        dialog.m_dtEndTime.SetTime(DateTimeValue(2013, 3, 20, 8, 59, 59)); // before the start
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.stayed_open_after_ok);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], kestrin::LoadText(L"End time must after or equal start time!").str());
    EXPECT_EQ(dialog.m_choice.channel, -1) << "the results stay as constructed";
}

TEST(VideoFilterDlg, TheCalendarFromTheStartDateSetsBothDates)
{
    Watchdog dog(kBound);
    BoxAnswerer boxes;
    kestrin::CVideoFilterDlg dialog;
    ModalDriver driver(dialog, [&] {
        Tick(dialog);
        dialog.m_dtStartTime.SetTime(DateTimeValue(2013, 3, 20, 8, 0, 0));
        dialog.m_dtEndTime.SetTime(DateTimeValue(2013, 3, 20, 23, 0, 0));
        // A DTN_DROPDOWN notification from the start date field opens the dialog's pop-up
        // calendar. The MCN_SELECT that follows comes from that calendar's control. The
        // expectations then require both dates to take the chosen day while both times stay
        // unchanged.
        NMHDR drop{dialog.m_dtStartDate, kestrin::CVideoFilterDlg::IDC_START_DATE,
                   static_cast<UINT>(DTN_DROPDOWN)};
        dialog.SendMessage(WM_NOTIFY, drop.idFrom, reinterpret_cast<LPARAM>(&drop));
        NMSELCHANGE select{};
        select.nmhdr = NMHDR{dialog.m_popCalendar.m_calendar, 1145, static_cast<UINT>(MCN_SELECT)};
        select.stSelStart.wYear = select.stSelEnd.wYear = 2012;
        select.stSelStart.wMonth = select.stSelEnd.wMonth = 7;
        select.stSelStart.wDay = select.stSelEnd.wDay = 4;
        dialog.SendMessage(WM_NOTIFY, 1145, reinterpret_cast<LPARAM>(&select));
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_choice.start, DateTimeValue(2012, 7, 4, 8, 0, 0));
    EXPECT_EQ(dialog.m_choice.end, DateTimeValue(2012, 7, 4, 23, 0, 0)) << "the time fields stay";
}

TEST(SerchDlg, OkAtOnceSearchesTheVehicleDisk)
{
    Watchdog dog(kBound);
    BoxAnswerer boxes;
    kestrin::CSerchDlg dialog;
    ModalDriver driver(dialog, [] {});
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // With nothing typed, the source comes back as the translated "Vehicle HDD" text.
    EXPECT_EQ(dialog.m_strSource.str(), kestrin::LoadText(L"Vehicle HDD").str());
    EXPECT_TRUE(boxes.texts.empty());
}

TEST(SerchDlg, ATypedPathIsReturnedAsTyped)
{
    Watchdog dog(kBound);
    BoxAnswerer boxes;
    kestrin::CSerchDlg dialog;
    // Backslashes, an ampersand and quotes check that the text comes back unaltered.
    const wchar_t* typed = L"C:\\clips & more\\\"x\"";
    ModalDriver driver(dialog, [&] { dialog.m_edtSource.SetWindowText(typed); });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strSource.str(), typed);
}

TEST(SerchDlg, AnEmptySourceShowsTheBoxAndKeepsTheDialogOpen)
{
    Watchdog dog(kBound);
    BoxAnswerer boxes;
    kestrin::CSerchDlg dialog;
    // Emptying the source refuses OK and shows exactly one box, the SearchPathIsNull text.
    ModalDriver driver(dialog, [&] { dialog.m_edtSource.SetWindowText(L""); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.stayed_open_after_ok);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], kestrin::LoadText(L"SearchPathIsNull").str());
}

} // namespace
