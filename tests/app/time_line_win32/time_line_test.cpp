// The time line alone: seeks by click and drag, the cut marks, cut mode's
// handles and cut view, and a time line without a track.
#include "app/controls/skin_slider.h"
#include "app/dialogs/time_line_dlg.h"
#include "control_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the time line asks of its owner, as text lines.
class RecordingOwner : public kestrin::TimeLineOwner
{
  public:
    // Each owner call in the order the time line made it, compared with a Calls list.
    std::vector<std::string> calls;
    void SeekToPosition(int position) override { calls.push_back("Seek(" + std::to_string(position) + ")"); }
    void SetCutStart(int position) override { calls.push_back("CutStart(" + std::to_string(position) + ")"); }
    void SetCutEnd(int position) override { calls.push_back("CutEnd(" + std::to_string(position) + ")"); }
    void ShowCutThumbnails(int begin, int end) override
    {
        calls.push_back("Thumbnails(" + std::to_string(begin) + "," + std::to_string(end) + ")");
    }
    void ClearLiveMapTrack() override { calls.push_back("ClearMap"); }
};

using Calls = std::vector<std::string>;

// Every test starts with a shown time line, 600 wide with range 1000, whose pending messages have
// run.
class TimeLineTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(time_line_.Create(host_));
        // A client 600 pixels wide: the track runs from 20 to 520 (W = 500).
        Resize(600);
        time_line_.SetRange(1000);
        time_line_.ShowWindow(SW_SHOW);
        controls_test::PumpMessages();
    }
    // Messages are pumped after the window goes so that its teardown finishes before the next test
    // uses the shared host.
    void TearDown() override
    {
        time_line_.DestroyWindow();
        controls_test::PumpMessages();
    }
    void Resize(int width) { time_line_.MoveWindow(0, 0, width, 60); }
    // Down and move carry MK_LBUTTON, up carries no button; SendMessage returns only after the
    // time line has handled the message, so the owner's calls are in place right after it.
    void Send(UINT message, int x, int y)
    {
        time_line_.SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    // What the button tells its parent when it is clicked.
    void Press(int id)
    {
        time_line_.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                               reinterpret_cast<LPARAM>(time_line_.GetDlgItem(id)));
    }

    controls_test::ControlHost& host_ = controls_test::SharedHost();
    RecordingOwner owner_;
    // Declared after owner_, so the owner already exists when the time line is built and outlives
    // it.
    kestrin::CTimeLineDlg time_line_{&owner_};
};

TEST_F(TimeLineTest, StartsInNormalModeWithTheSetCutPointButton)
{
    EXPECT_EQ(time_line_.Mode(), kestrin::CTimeLineDlg::kNormalMode);
    EXPECT_TRUE(IsWindowVisible(time_line_.GetDlgItem(kestrin::CTimeLineDlg::IDC_SET_CUT_POINT)));
    EXPECT_FALSE(IsWindowVisible(time_line_.GetDlgItem(kestrin::CTimeLineDlg::IDC_CUT_VIEW)));
    RECT button = {};
    GetWindowRect(time_line_.GetDlgItem(kestrin::CTimeLineDlg::IDC_SET_CUT_POINT), &button);
    MapWindowPoints(nullptr, time_line_, reinterpret_cast<POINT*>(&button), 2);
    // 600 - 65 = 535 to 588: the button is 53 wide and leaves 12 pixels on its right.
    EXPECT_EQ(button.left, 600 - 65);
    EXPECT_EQ(button.top, 15); // centred in 60
    EXPECT_EQ(button.right - button.left, 53);
    EXPECT_EQ(button.bottom - button.top, 30);
    // -1 stands for no cut mark.
    EXPECT_EQ(time_line_.CutStart(), -1);
    EXPECT_EQ(time_line_.CutEnd(), -1);
}

TEST_F(TimeLineTest, AClickInTheMiddleOfTheTrackSeeksTo500)
{
    time_line_.SetPos(0);
    // Pixel 270 maps to 500; the click seeks there, then asks the owner to clear the map track.
    Send(WM_LBUTTONDOWN, 270, 30);
    Send(WM_LBUTTONUP, 270, 30);
    EXPECT_EQ(owner_.calls, (Calls{"Seek(500)", "ClearMap"}));
    EXPECT_EQ(time_line_.Value(), 500);
    EXPECT_EQ(time_line_.ThumbX(), 270);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TimeLineTest, ADragSeeksOnEveryMoveAndStopsAtTheEnd)
{
    time_line_.SetPos(500);
    // Pressing on the thumb takes the mouse capture but does not seek until the mouse moves.
    Send(WM_LBUTTONDOWN, 270, 50); // on the thumb, below the strip
    EXPECT_EQ(GetCapture(), time_line_.Handle());
    EXPECT_TRUE(owner_.calls.empty());
    // The thumb moves by the mouse's change since the last event: 270 + 30 = 300, value 560. The
    // move to 700 adds 400 and stops at 520, value 1000.
    Send(WM_MOUSEMOVE, 300, 50);
    Send(WM_MOUSEMOVE, 700, 50); // past the end: the centre stays on it
    Send(WM_MOUSEMOVE, 720, 50);
    EXPECT_EQ(time_line_.ThumbX(), 520);
    // From 720 to 690 is -30, applied to the thumb at 520: 490, value 940, though the mouse is
    // still right of the track.
    Send(WM_MOUSEMOVE, 690, 50); // back by 30 from where the last move was
    Send(WM_LBUTTONUP, 690, 50);
    EXPECT_EQ(owner_.calls, (Calls{"Seek(560)", "ClearMap", "Seek(1000)", "ClearMap", "Seek(1000)",
                                   "ClearMap", "Seek(940)", "ClearMap"}));
    EXPECT_EQ(GetCapture(), nullptr);
    // Once the button is up, moves seek nothing, so the count stays at 8.
    Send(WM_MOUSEMOVE, 100, 50); // no longer dragging
    EXPECT_EQ(owner_.calls.size(), 8u);
}

TEST_F(TimeLineTest, ATimeLineWithoutATrackSeeksNowhere)
{
    struct Case
    {
        const char* what;
        int width, range;
    };
    const Case cases[] = {{"range 0", 600, 0}, {"W = 0", 100, 1000}, {"W < 0", 90, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Resize(c.width);
        time_line_.SetRange(c.range);
        time_line_.SetPos(0);
        const int x = time_line_.ThumbX();
        // A click on the thumb, one just right of it and one elsewhere on the time line, each
        // dragged 40 pixels to the right.
        for (int click_x : {x, x + 3, 60}) {
            Send(WM_LBUTTONDOWN, click_x, 30);
            Send(WM_MOUSEMOVE, click_x + 40, 30);
            Send(WM_LBUTTONUP, click_x + 40, 30);
        }
        EXPECT_TRUE(owner_.calls.empty());
        // Cleared so that each case starts with an empty list.
        owner_.calls.clear();
    }
}

TEST_F(TimeLineTest, SetCutPointMarksFromThePreviousEnd)
{
    struct Step
    {
        int position, start, end;
    };
    // The same steps as the geometry test: each press moves the old end to the start and puts the
    // position in the end.
    const Step steps[] = {{200, 0, 200}, {500, 200, 500}, {300, 500, 300}};
    for (const Step& s : steps) {
        time_line_.SetPos(s.position);
        Press(kestrin::CTimeLineDlg::IDC_SET_CUT_POINT);
        EXPECT_EQ(time_line_.CutStart(), s.start) << s.position;
        EXPECT_EQ(time_line_.CutEnd(), s.end) << s.position;
    }
    // Setting cut points does not call the owner.
    EXPECT_TRUE(owner_.calls.empty());
    time_line_.ClearCutMarks();
    EXPECT_EQ(time_line_.CutStart(), -1);
    EXPECT_EQ(time_line_.CutEnd(), -1);
}

TEST_F(TimeLineTest, CutModeHandlesStopAtEachOtherAndReportInSinglePrecision)
{
    time_line_.EnterCutMode();
    EXPECT_EQ(time_line_.Mode(), kestrin::CTimeLineDlg::kCutMode);
    EXPECT_FALSE(IsWindowVisible(time_line_.GetDlgItem(kestrin::CTimeLineDlg::IDC_SET_CUT_POINT)));
    EXPECT_TRUE(IsWindowVisible(time_line_.GetDlgItem(kestrin::CTimeLineDlg::IDC_CUT_VIEW)));
    // Entering cut mode puts the handles at the two ends of the track.
    EXPECT_EQ(time_line_.StartHandleX(), 20);
    EXPECT_EQ(time_line_.EndHandleX(), 520);

    // The start handle at 20 covers 5..20. Moving it by 263 - 12 = 251 puts it at 271, which
    // reports 501 in single precision.
    Send(WM_LBUTTONDOWN, 12, 30); // the start handle stands left of 20
    Send(WM_MOUSEMOVE, 263, 30);
    Send(WM_LBUTTONUP, 263, 30);
    // The end handle at 520 covers 520..535; moving it by -400 would reach 120, so it stops on the
    // start handle at 271.
    Send(WM_LBUTTONDOWN, 525, 30); // the end handle right of 520
    Send(WM_MOUSEMOVE, 125, 30);   // stops on the start handle's right edge
    Send(WM_LBUTTONUP, 125, 30);
    // One report per drag, each with the value of pixel 271.
    EXPECT_EQ(owner_.calls, (Calls{"CutStart(501)", "CutEnd(501)"}));
    EXPECT_EQ(time_line_.StartHandleX(), 271);
    EXPECT_EQ(time_line_.EndHandleX(), 271);

    time_line_.LeaveCutMode();
    EXPECT_EQ(time_line_.Mode(), kestrin::CTimeLineDlg::kNormalMode);
    EXPECT_TRUE(IsWindowVisible(time_line_.GetDlgItem(kestrin::CTimeLineDlg::IDC_SET_CUT_POINT)));
}

TEST_F(TimeLineTest, CutViewOfTheWholeRangeAsksForThumbnailsFrom0To100Percent)
{
    time_line_.EnterCutMode();
    Press(kestrin::CTimeLineDlg::IDC_CUT_VIEW);
    // With the handles at both ends the cut view runs from 0 to 100 percent, and the time line
    // stays in cut mode.
    EXPECT_EQ(owner_.calls, (Calls{"Thumbnails(0,100)"}));
    EXPECT_EQ(time_line_.Mode(), kestrin::CTimeLineDlg::kCutMode);
}

TEST_F(TimeLineTest, TheHandShowsOverTheTrackAndTheThumb)
{
    const HCURSOR hand = kestrin::LoadHandCursor();
    ASSERT_NE(hand, nullptr);
    // The cursor is set to the arrow first, so the hand afterwards can only come from the time
    // line's handling of the move.
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    Send(WM_MOUSEMOVE, 100, 30);
    EXPECT_EQ(GetCursor(), hand);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    Send(WM_MOUSEMOVE, time_line_.ThumbX(), 50); // the thumb, below the strip
    EXPECT_EQ(GetCursor(), hand);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    // y 5 lies above the track, where the hand does not show.
    Send(WM_MOUSEMOVE, 100, 5); // above the track
    EXPECT_NE(GetCursor(), hand);
}

} // namespace
