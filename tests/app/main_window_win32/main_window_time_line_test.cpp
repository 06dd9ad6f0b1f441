// The time line in the main window: its seeks reach every playing channel
// and clear the live map, its cut view's box, and the main window's panel
// calls driving it.
#include "app/core/main_window/picture_time.h"
#include "main_window_fixture.h"
#include "player_fixture.h"

namespace {

using namespace main_window_test;
using player_test::Lines;
using player_test::TakeJournal;

class MainWindowTimeLine : public MainWindowTest
{
  protected:
    // The next program's test starts with an empty engine journal.
    void TearDown() override
    {
        MainWindowTest::TearDown();
        TakeJournal();
    }
    // Channels 1 and 3 play 600-second recordings with their indexes built.
    void OpenPlaying(bool record_panels = true)
    {
        FAKE_SetResult("PLAY_GetFileTime", 600);
        for (const SDiskFileInfo& r : {DiskRecord(1, 10, 0, 10), DiskRecord(3, 10, 0, 10)})
            FAKEDC_AddRecord(&r);
        Open(record_panels);
        FAKE_FireFileRef(101, 1);
        FAKE_FireFileRef(103, 1);
        Pump(100);
        // A client 600 pixels wide: the track runs from 20 to 520.
        TimeLine().SetWindowPos(nullptr, 0, 0, 600, 60, SWP_NOMOVE | SWP_NOZORDER);
        TimeLine().SetRange(1000);
        TakeJournal();
        panels.calls.clear();
    }
    kestrin::CTimeLineDlg& TimeLine() { return dialog->TimeLine(); }
    void Send(UINT message, int x, int y)
    {
        TimeLine().SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
};

TEST_F(MainWindowTimeLine, AClickInTheMiddleSeeksEveryChannelToHalfItsTimeAndClearsTheLiveMap)
{
    OpenPlaying();
    Send(WM_LBUTTONDOWN, 270, 30);
    Send(WM_LBUTTONUP, 270, 30);
    const std::string journal = TakeJournal();
    EXPECT_EQ(
        Lines(journal, "PLAY_SetPlayedTimeEx"),
        (std::vector<std::string>{"PLAY_SetPlayedTimeEx(101,300000)", "PLAY_SetPlayedTimeEx(103,300000)"}))
        << journal;
    EXPECT_EQ(panels.Calls("ClearGpsPoints"), std::vector<std::string>{"ClearGpsPoints(0)"});
    // The journal engine's first picture is 2026-03-04 05:06:07 local time.
    std::int64_t start = 0;
    ASSERT_TRUE(kestrin::PictureTimeToTimeT({2026, 3, 4, 5, 6, 7}, &start));
    EXPECT_EQ(panels.Calls("SetTimeLineCurrentTime"),
              std::vector<std::string>{"SetTimeLineCurrentTime(" + std::to_string(start + 300) + ")"});
}

TEST_F(MainWindowTimeLine, ADragSeeksOnEveryMove)
{
    OpenPlaying();
    TimeLine().SetPos(500);
    Send(WM_LBUTTONDOWN, 270, 50);
    Send(WM_MOUSEMOVE, 320, 50);
    Send(WM_MOUSEMOVE, 370, 50);
    Send(WM_LBUTTONUP, 370, 50);
    EXPECT_EQ(
        Lines(TakeJournal(), "PLAY_SetPlayedTimeEx"),
        (std::vector<std::string>{"PLAY_SetPlayedTimeEx(101,360000)", "PLAY_SetPlayedTimeEx(103,360000)",
                                  "PLAY_SetPlayedTimeEx(101,420000)", "PLAY_SetPlayedTimeEx(103,420000)"}));
    EXPECT_EQ(panels.Calls("ClearGpsPoints").size(), 2u);
}

TEST_F(MainWindowTimeLine, CutViewWithBothHandlesTogetherShowsResetCurPt)
{
    OpenPlaying();
    TimeLine().EnterCutMode();
    Send(WM_LBUTTONDOWN, 12, 30);
    Send(WM_MOUSEMOVE, 612, 30); // onto the end handle
    Send(WM_LBUTTONUP, 612, 30);
    EXPECT_EQ(panels.Calls("SetTimeLineCutStart").size(), 1u);
    SendMessageW(TimeLine(), WM_COMMAND, MAKEWPARAM(kestrin::CTimeLineDlg::IDC_CUT_VIEW, BN_CLICKED),
                 reinterpret_cast<LPARAM>(TimeLine().GetDlgItem(kestrin::CTimeLineDlg::IDC_CUT_VIEW)));
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"ResetCurPt")});
}

TEST_F(MainWindowTimeLine, ThePanelCallsDriveTheTimeLine)
{
    OpenPlaying(false);
    TimeLine().EnterCutMode();
    dialog->StartPlayProgress(); // resets the time line
    EXPECT_EQ(TimeLine().Mode(), kestrin::CTimeLineDlg::kNormalMode);
    EXPECT_TRUE(IsWindowVisible(TimeLine().GetDlgItem(kestrin::CTimeLineDlg::IDC_SET_CUT_POINT)));

    dialog->StartSlicePreview(L"C:\\clips\\ch1_a.tqv", 0);
    dialog->SetCutStart(500);
    std::int64_t start = 0;
    ASSERT_TRUE(kestrin::PictureTimeToTimeT({2026, 3, 4, 5, 6, 7}, &start));
    EXPECT_EQ(TimeLine().m_cutRangeStartTime, start + 300);
}

} // namespace
