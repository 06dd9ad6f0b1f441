// The time line as wide as in the main window: in normal mode with the thumb
// at 650 of 1000, its current time and both cut marks (set at 200 and 500); then in
// cut mode with the handles moved in from both ends and their times.
#include "app/core/language.h"
#include "app/dialogs/time_line_dlg.h"
#include "platform/ui/date_time_value.h"
#include "scenes.h"

namespace screens {
namespace {

// As wide as the time line in the main window; the panel adds a 10-pixel margin on every side.
constexpr int kWidth = 681, kHeight = 60;

// Builds the time_t of a clock time on a fixed day, so only the hour, minute and second matter for
// the shown text.
std::int64_t LocalTime(int hour, int minute, int second)
{
    std::time_t t = 0;
    ui::DateTimeValue(2026, 3, 4, hour, minute, second).GetAsTimeT(&t);
    return t;
}

// Converts both corners, unlike a size-based rectangle, so the box keeps the layout function's own
// right and bottom edges.
RECT ScreenBox(HWND window, const kestrin::TimeLineRect& r)
{
    const POINT a = ScreenPoint(window, r.left, r.top), b = ScreenPoint(window, r.right, r.bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

// One move with MK_LBUTTON between the press and the release makes this a drag along the row y 30.
void Drag(kestrin::CTimeLineDlg& time_line, int from_x, int to_x)
{
    time_line.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from_x, 30));
    time_line.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to_x, 30));
    time_line.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to_x, 30));
}

// Sends the WM_COMMAND that a click on the button would send to its parent, with BN_CLICKED and
// the button's handle.
void PressSetCutPoint(kestrin::CTimeLineDlg& time_line)
{
    time_line.SendMessage(
        WM_COMMAND, MAKEWPARAM(kestrin::CTimeLineDlg::IDC_SET_CUT_POINT, BN_CLICKED),
        reinterpret_cast<LPARAM>(time_line.GetDlgItem(kestrin::CTimeLineDlg::IDC_SET_CUT_POINT)));
}

} // namespace

// Returns 2 when the panel or time line cannot be created, 1 when a screenshot is missing, and 0
// otherwise.
int TimeLineScene(Phases& phases)
{
    kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
    ScenePanel panel;
    if (!panel.Create(L"time line", RECT{100, 100, 100 + kWidth + 20, 100 + kHeight + 20}))
        return 2;
    kestrin::CTimeLineDlg time_line;
    if (!time_line.Create(panel))
        return 2;
    time_line.MoveWindow(10, 10, kWidth, kHeight);
    time_line.ShowWindow(SW_SHOW);
    // The range is set first so that positions 200 and 500 mean 200 and 500 of 1000 when each cut
    // point is set at the current position.
    time_line.SetRange(1000);
    for (int mark : {200, 500}) {
        time_line.SetPos(mark);
        PressSetCutPoint(time_line);
    }
    // The thumb moves to 650 only after both marks are set, so the marks stay at 200 and 500.
    time_line.SetPos(650);
    time_line.m_currentTime = LocalTime(5, 6, 7);
    // m_currentTime is assigned directly, and Invalidate asks for a repaint so the shot shows the
    // new time.
    time_line.Invalidate(false);

    // Uses the control's width and the 1000 range, so the layout functions return the boxes the
    // control draws.
    const kestrin::TimeLineFrame frame{kWidth, 0, 1000};
    // The thumb position is read back from the control instead of being computed here, so the
    // probes follow its own layout.
    const int thumb_x = time_line.ThumbX();
    const kestrin::TimeLineRect thumb = kestrin::TimeLineThumbRect(thumb_x);
    phases.Skin("background", ScreenPoint(time_line, 5, 3), 134, true);
    // 20 pixels left of the thumb lies the filled strip (skin 238); 20 pixels right lies the empty
    // one (skin 239).
    phases.Skin("filled-strip", ScreenPoint(time_line, thumb_x - 20, 27), 238, true);
    phases.Skin("empty-strip", ScreenPoint(time_line, thumb_x + 20, 27), 239, true);
    phases.Skin("thumb", ScreenPoint(time_line, thumb.left + 2, thumb.top + 3), 240, true);
    phases.Colour("thumb-grip", ScreenPoint(time_line, thumb.left + 4, thumb.top + 10),
                  RGB(0x46, 0x68, 0x9C));
    // At the thumb box's bottom-left pixel the background's lower half must show, because the tip
    // is narrower than its box.
    phases.Skin("beside-the-thumb-tip", ScreenPoint(time_line, thumb.left, thumb.bottom - 1), 134, false);
    phases.Varied("current-time", ScreenBox(time_line, kestrin::TimeLineCurrentTimeBox(frame, thumb)), 2);
    const kestrin::CutMarkPlaces marks =
        kestrin::PlaceCutMarks(frame, kestrin::CutMarks{time_line.CutStart(), time_line.CutEnd()});
    // Each mark's flag is near its left edge. The start mark's pole is on its right edge and the
    // end mark's pole on its left edge.
    phases.Colour("start-mark-flag",
                  ScreenPoint(time_line, marks.start.rect.left + 5, marks.start.rect.top + 1),
                  RGB(0xE6, 0x7E, 0x22));
    phases.Colour("start-mark-pole",
                  ScreenPoint(time_line, marks.start.rect.right - 1, marks.start.rect.top + 12),
                  RGB(0x2C, 0x4A, 0x7A));
    phases.Colour("end-mark-pole", ScreenPoint(time_line, marks.end.rect.left, marks.end.rect.top + 12),
                  RGB(0x2C, 0x4A, 0x7A));
    phases.Colour("end-mark-flag", ScreenPoint(time_line, marks.end.rect.left + 5, marks.end.rect.top + 1),
                  RGB(0xE6, 0x7E, 0x22));
    phases.Skin("set-cut-point",
                ScreenPoint(time_line.GetDlgItem(kestrin::CTimeLineDlg::IDC_SET_CUT_POINT), 3, 3), 288, true);
    if (!phases.Shoot())
        return 1;

    time_line.EnterCutMode();
    time_line.m_cutRangeStartTime = LocalTime(10, 0, 0);
    time_line.m_cutRangeEndTime = LocalTime(10, 9, 59);
    // The start handle is dragged from x 12 to 112. The end handle is dragged from x 606 (681 - 80
    // + 5) to 456.
    Drag(time_line, 12, 12 + 100);
    Drag(time_line, kWidth - 80 + 5, kWidth - 80 + 5 - 150);
    // Handle positions are read back after both drags, so the probes follow wherever the control
    // placed them.
    const int start_x = time_line.StartHandleX(), end_x = time_line.EndHandleX();
    phases.Colour("start-handle", ScreenPoint(time_line, start_x - 2, 23), RGB(0x2E, 0x9E, 0x4A));
    // Below the start handle's tab the background's lower half shows.
    phases.Skin("below-the-start-handle-tab", ScreenPoint(time_line, start_x - 12, 43), 134, false);
    phases.Colour("end-handle", ScreenPoint(time_line, end_x + 1, 23), RGB(0xD2, 0x4B, 0x3C));
    // The middle of the range shows the filled strip; 30 pixels outside either handle shows the
    // empty strip.
    phases.Skin("range", ScreenPoint(time_line, (start_x + end_x) / 2, 27), 238, true);
    phases.Skin("before-the-range", ScreenPoint(time_line, start_x - 30, 27), 239, true);
    phases.Skin("after-the-range", ScreenPoint(time_line, end_x + 30, 27), 239, true);
    phases.Varied("cut-start-time", ScreenBox(time_line, kestrin::TimeLineCutStartTimeBox(frame)), 2);
    phases.Varied("cut-end-time", ScreenBox(time_line, kestrin::TimeLineCutEndTimeBox(frame)), 2);
    phases.Skin("cut-view", ScreenPoint(time_line.GetDlgItem(kestrin::CTimeLineDlg::IDC_CUT_VIEW), 3, 3), 327,
                true);
    return phases.Shoot() ? 0 : 1;
}

} // namespace screens
