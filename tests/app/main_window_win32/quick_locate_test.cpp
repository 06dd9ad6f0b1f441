// Quick locate over the main window, against the journal engine and the
// scripted disk library: a time inside a section plays that section, a time
// without recordings shows "No Video" and the playing section goes on.
#include "app/core/video_file_manager.h"
#include "app/dialogs/quick_position_dlg.h"
#include "app/dialogs/title_bar_dlg.h"
#include "main_window_fixture.h"
#include "player_fixture.h"

#include <algorithm>

namespace {

using namespace main_window_test;
using player_test::Lines;
using player_test::TakeJournal;

// Fills the quick locate dialog when it shows and presses OK.
ui::DateTimeValue g_answer;

BOOL CALLBACK AnswerQuickLocate(HWND hwnd, LPARAM)
{
    auto* dialog = dynamic_cast<kestrin::CQuickPositionDlg*>(ui::Window::FromHandle(hwnd));
    if (!dialog || !IsWindowVisible(hwnd))
        return TRUE;
    dialog->m_date.SetDate(g_answer);
    dialog->m_time.SetTime(g_answer);
    ShowWindow(hwnd, SW_HIDE);
    PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return TRUE;
}

// Needs a message loop that dispatches timer messages. While RunQuickLocate blocks in the dialog's
// modal loop, that loop fires this every 50 ms until the dialog is found and answered.
void CALLBACK OnAnswerTimer(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), &AnswerQuickLocate, 0);
}

// Tests that start from two recorded sections on the scripted disk and call the locate entry
// points directly or through the title bar.
class QuickLocate : public MainWindowTest
{
  protected:
    // Channels 1 and 3 at 10:00 for 10 minutes, channel 1 at 11:00: the
    // first section plays.
    void OpenOnTwoSections()
    {
        for (const SDiskFileInfo& r :
             {DiskRecord(1, 10, 0, 10), DiskRecord(3, 10, 0, 10), DiskRecord(1, 11, 0, 10)})
            FAKEDC_AddRecord(&r);
        // Drains the journal and the panel calls after opening, so each test's checks see only
        // what the locate itself did.
        Open();
        TakeJournal();
        panels.calls.clear();
    }
    // The index counts channels from 0: channel 1 is index 0 and channel 3 is index 2, as the
    // tests below read them.
    std::wstring SectionPath(int channel) const { return dialog->Store()->m_sectionPaths[channel].str(); }
};

TEST_F(QuickLocate, ATimeWithoutRecordingsShowsNoVideoAndTheSectionPlaysOn)
{
    OpenOnTwoSections();
    const std::wstring playing = SectionPath(0);
    // Checks that the 10:00 section of channel 1 is the one playing before the locate, so the
    // later equality check means the section really stayed.
    ASSERT_NE(playing.find(L"ch1_1000"), std::wstring::npos);
    // 12:30 is after the 11:00 section, which runs for 10 minutes to 11:10. No recording covers
    // it, so only the "No Video" box may appear.
    kestrin::PlayLocatedTime(*dialog, ui::DateTimeValue(2026, 2, 5, 12, 30, 0), dialog->Handle());
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"No Video")});
    const std::string journal = TakeJournal();
    // None of these player calls may be made: the located time must leave both open channels as
    // they were.
    for (const char* call : {"PLAY_Stop", "PLAY_CloseFile", "PLAY_OpenFile", "PLAY_SetPlayedTimeEx"})
        EXPECT_TRUE(Lines(journal, call).empty()) << call << "\n" << journal;
    EXPECT_TRUE(dialog->Player()->IsOpened(0));
    EXPECT_TRUE(dialog->Player()->IsOpened(2));
    EXPECT_EQ(SectionPath(0), playing);
    EXPECT_NE(SectionPath(2).find(L"ch3_1000"), std::wstring::npos);
    EXPECT_TRUE(panels.Calls("SetPlayState").empty());
}

TEST_F(QuickLocate, ATimeInsideASectionPlaysThatSection)
{
    OpenOnTwoSections();
    // 11:05 lies inside the 11:00–11:10 section, which has only channel 1. Both open channels (1
    // and 3) are closed, and exactly one file is opened.
    kestrin::PlayLocatedTime(*dialog, ui::DateTimeValue(2026, 2, 5, 11, 5, 0), dialog->Handle());
    const std::string journal = TakeJournal();
    EXPECT_EQ(Lines(journal, "PLAY_CloseFile").size(), 2u) << journal;
    const std::vector<std::string> opened = Lines(journal, "PLAY_OpenFile");
    ASSERT_EQ(opened.size(), 1u) << journal;
    // The first argument of the single open call must be 101.
    EXPECT_EQ(opened[0].rfind("PLAY_OpenFile(101,", 0), 0u) << opened[0];
    EXPECT_NE(opened[0].find("ch1_1100.tqv"), std::string::npos) << opened[0];
    EXPECT_EQ(panels.Calls("SetPlayState"), std::vector<std::string>{"SetPlayState(1)"});
    EXPECT_EQ(panels.mode, kestrin::kNormalPlayMode);
    // A seek with a minus sign would be a negative offset into the new section.
    for (const std::string& seek : Lines(journal, "PLAY_SetPlayedTimeEx"))
        EXPECT_EQ(seek.find('-'), std::string::npos) << seek;
}

TEST_F(QuickLocate, TheDialogsDateAndTimeAreTheTimeLocated)
{
    OpenOnTwoSections();
    // Set before the timer starts, because AnswerQuickLocate reads g_answer when the dialog shows.
    g_answer = ui::DateTimeValue(2026, 2, 5, 9, 0, 0); // before every recording
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &OnAnswerTimer);
    // Blocks until the timer's answer presses OK, and the timer is killed only after that.
    kestrin::RunQuickLocate(*dialog, dialog->Handle());
    KillTimer(nullptr, timer);
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"No Video")});
    // A miss must not close the playing files.
    EXPECT_TRUE(Lines(TakeJournal(), "PLAY_CloseFile").empty());

    // 11:02 falls inside the channel 1 section that starts at 11:00.
    g_answer = ui::DateTimeValue(2026, 2, 5, 11, 2, 0);
    const UINT_PTR again = SetTimer(nullptr, 0, 50, &OnAnswerTimer);
    kestrin::RunQuickLocate(*dialog, dialog->Handle());
    KillTimer(nullptr, again);
    const std::vector<std::string> opened = Lines(TakeJournal(), "PLAY_OpenFile");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("ch1_1100.tqv"), std::string::npos) << opened[0];
}

TEST_F(QuickLocate, TheTitleBarsButtonKeepsTheSectionPlayingWhenNothingIsFound)
{
    OpenOnTwoSections();
    const std::wstring playing = SectionPath(0);
    // The title bar is a separate panel window. It is reached through its handle and then cast,
    // and the ASSERT stops the test if the cast fails.
    auto* bar = dynamic_cast<kestrin::CTitleBarDlg*>(
        ui::Window::FromHandle(dialog->PanelWindow(kestrin::CKestrinDlg::Panel::kTitleBar)));
    ASSERT_NE(bar, nullptr);
    g_answer = ui::DateTimeValue(2026, 2, 5, 12, 30, 0); // after every recording
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &OnAnswerTimer);
    // The button's own handle goes in lParam, as with a real button click. The send returns only
    // after the modal dialog has been answered.
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(kestrin::CTitleBarDlg::IDC_QUICK_LOCATE, BN_CLICKED),
                     reinterpret_cast<LPARAM>(bar->Button(kestrin::CTitleBarDlg::IDC_QUICK_LOCATE).Handle()));
    KillTimer(nullptr, timer);
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"No Video")});
    const std::string journal = TakeJournal();
    for (const char* call : {"PLAY_Stop", "PLAY_CloseFile", "PLAY_OpenFile"})
        EXPECT_TRUE(Lines(journal, call).empty()) << call << "\n" << journal;
    EXPECT_TRUE(dialog->Player()->IsOpened(0));
    EXPECT_EQ(SectionPath(0), playing);
}

} // namespace

namespace {

// The date field's drop button opens the calendar under the field; a day
// picked there changes the date and leaves the time.
TEST(QuickPositionDialog, ADayPickedInTheCalendarChangesOnlyTheDate)
{
    // Ends the test if the dialog's message loops hang.
    Watchdog watchdog(60000);
    kestrin::CQuickPositionDlg dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.m_date.SetDate(ui::DateTimeValue(2013, 3, 9, 0, 0, 0));
    dialog.m_time.SetTime(ui::DateTimeValue(1899, 12, 30, 10, 5, 7));
    dialog.ShowWindow(SW_SHOW);
    Pump(100);

    // Sends the date field's drop-down notification as the field itself would, so the dialog opens
    // its own calendar popup.
    NMHDR drop{dialog.m_date.Handle(), kestrin::CQuickPositionDlg::IDC_DATE, static_cast<UINT>(DTN_DROPDOWN)};
    dialog.SendMessage(WM_NOTIFY, drop.idFrom, reinterpret_cast<LPARAM>(&drop));
    Pump(100);
    ASSERT_TRUE(dialog.m_popCalendar.IsWindowVisible());
    const RECT field = dialog.m_date.GetWindowRect();
    const RECT calendar = dialog.m_popCalendar.GetWindowRect();
    // The calendar's right edge is 18 pixels left of the field's right edge, but never less than
    // the calendar's width, so its left edge stays at or right of 0. For example, a field ending
    // at 300 with a calendar 200 wide puts the right edge at 282; a field ending at 150 puts it at
    // 200.
    EXPECT_EQ(calendar.right, std::max<LONG>(field.right - 18, calendar.right - calendar.left));
    // The calendar sits directly below the field, or directly above it when there is no room
    // below.
    EXPECT_TRUE(calendar.top == field.bottom || calendar.bottom == field.top);
    EXPECT_EQ(dialog.m_popCalendar.m_calendar.m_dtSel, ui::DateTimeValue(2013, 3, 9, 0, 0, 0));

    // Only the date parts of the selection are filled. The time of day must come from the time
    // field.
    NMSELCHANGE pick{};
    pick.nmhdr = {dialog.m_popCalendar.m_calendar.Handle(), kestrin::CSimpleMonthCalCtrl::kControlId,
                  static_cast<UINT>(MCN_SELECT)};
    pick.stSelStart.wYear = pick.stSelEnd.wYear = 2014;
    pick.stSelStart.wMonth = pick.stSelEnd.wMonth = 7;
    pick.stSelStart.wDay = pick.stSelEnd.wDay = 21;
    dialog.SendMessage(WM_NOTIFY, pick.nmhdr.idFrom, reinterpret_cast<LPARAM>(&pick));
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // 10:05:07 is the time set on the time field, kept under the picked date.
    EXPECT_EQ(dialog.m_dtChosen, ui::DateTimeValue(2014, 7, 21, 10, 5, 7));
    dialog.DestroyWindow();
}

} // namespace
