// The time line above the play bar. In normal mode a thumb shows the play
// position with the current time beside it; a click or a drag seeks, and
// the set-cut-point button marks a range for the play bar's cut menu. In cut
// mode two handles bound a range of a slice preview, with their times, and
// the cut-view button shows thumbnails of it. It draws itself off-screen and
// reports every change to its owner, the main window.
#pragma once

#include "app/controls/skin_button.h"
#include "app/dialogs/time_line/time_line_geometry.h"
#include "app/dialogs/time_line_owner.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi.h"

#include <cstdint>

namespace kestrin {

class CTimeLineDlg : public ui::Dialog
{
  public:
    explicit CTimeLineDlg(TimeLineOwner* owner = nullptr);

    enum : UINT {
        IDD = 106,
        IDC_SET_CUT_POINT = 1069,
        IDC_CUT_VIEW = 1142,
    };
    enum Mode {
        kNormalMode = 0,
        kCutMode = 1,
    };

    // Range minimum..maximum with minimum 0; the old maximum.
    int SetRange(int maximum);
    // The play position; the old one.
    int SetPos(int value);
    // 1: the thumb's (or the handles') pixels become the values; 0: they
    // are placed at the values.
    void SyncPositions(int to_values);
    // Handles at both ends of the range and the cut-view button.
    void EnterCutMode();
    // Normal mode with the set-cut-point button, as playback starts.
    void LeaveCutMode();
    // The marks of the play bar's cut (-1: none); cleared after a cut.
    int CutStart() const { return m_marks.start; }
    int CutEnd() const { return m_marks.end; }
    void ClearCutMarks();

    int Mode() const { return m_nMode; }
    int Value() const { return m_nValue; }
    int CutRangeStart() const { return m_nCutRangeStart; }
    int CutRangeEnd() const { return m_nCutRangeEnd; }
    // Client pixels: the thumb's centre, the start handle's right edge and
    // the end handle's left edge.
    int ThumbX() const { return m_nThumbX; }
    int StartHandleX() const { return m_nStartHandleX; }
    int EndHandleX() const { return m_nEndHandleX; }
    RECT TrackRect() const;

    // Back to the default, shown as 00:00:00.
    void ClearCurrentTime();

    // Written by the main window directly; shown in local time.
    std::int64_t m_currentTime;
    std::int64_t m_cutRangeStartTime;
    std::int64_t m_cutRangeEndTime;

  protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnCommand(int id, int code, HWND control) override;
    // Esc and Enter in a panel must not end it.
    void OnOK() override {}
    void OnCancel() override {}

  private:
    enum DragTarget {
        kNoDrag = 0,
        kThumbDrag = 1,
        kStartHandleDrag = 2,
        kEndHandleDrag = 3,
    };

    TimeLineFrame Frame() const;
    void PlaceThumb();
    void PlaceHandles();
    void OnSize(int cx, int cy);
    void OnSetCutPoint();
    void OnCutView();

    // Mouse (time_line_mouse.cpp).
    void OnLButtonDown(POINT point);
    void OnMouseMove(POINT point);
    void OnLButtonUp(POINT point);
    void SeekAt(int x);
    void DragBy(int dx);
    void ShowHandOver(POINT point) const;
    // The area the moving part and its time text cover.
    RECT DragArea() const;
    // Repaints that area and the one it had before a move.
    void InvalidateFrom(const RECT& before);

    // Painting (time_line_paint.cpp).
    void OnPaint();
    void PaintNormalMode(HDC dc) const;
    void PaintCutMode(HDC dc) const;
    void PaintTime(HDC dc, std::int64_t time, const TimeLineRect& box) const;
    void InvalidateMarks();

    TimeLineOwner* m_pOwner;
    ui::Bitmap m_bmpBackground, m_bmpFilled, m_bmpEmpty, m_bmpThumbMask, m_bmpThumb, m_bmpStartHandle,
        m_bmpEndHandle, m_bmpStartHandleMask, m_bmpEndHandleMask, m_bmpLowerMark, m_bmpUpperMark;
    int m_nMax = 100;
    int m_nMin = 0;
    int m_nCutRangeStart = 0;
    int m_nCutRangeEnd = 100;
    int m_nValue = 50;
    CutMarks m_marks;
    int m_nThumbX = 0, m_nStartHandleX = 0, m_nEndHandleX = 0;
    int m_nMode = kNormalMode;
    bool m_bDragging = false;
    int m_nDragX = 0;
    int m_nDragTarget = kNoDrag;
    CxSkinButton m_btnSetCutPoint, m_btnCutView;
    ui::Font m_timeFont;
    HCURSOR m_hHand = nullptr;
};

} // namespace kestrin
