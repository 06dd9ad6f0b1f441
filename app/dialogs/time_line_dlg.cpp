/*
 * Holds the time line window: its bitmaps, an underlined time font, the range, the current value
 * and the cut range, each kept both as a value and as a pixel. Range, position and size changes
 * turn values into pixels through PlaceThumb and PlaceHandles; drags move pixels, and
 * SyncPositions(1) turns them back into values before the set-cut-point and cut view buttons use
 * them. Normal mode shows a thumb and the set-cut-point button; cut mode shows two handles, first
 * spanning the whole range, and the cut view button, which hands the owner the range's percents.
 */
#include "app/dialogs/time_line_dlg.h"

#include "app/controls/skin_slider.h"
#include "app/core/info_box.h"
#include "app/core/info_dlg.h"
#include "app/core/settings.h"
#include "platform/ui/date_time_value.h"

#include <windowsx.h>

namespace kestrin {

namespace {

constexpr int kButtonWidth = 53, kButtonHeight = 30, kButtonFromRight = 65;

// Midnight of a fixed day: the times show 00:00:00 until the main window sets them.
std::int64_t DefaultTime()
{
    std::time_t t = 0;
    // The conversion writes into t; the current time and both cut range times start from it.
    ui::DateTimeValue(2000, 1, 1, 0, 0, 0).GetAsTimeT(&t);
    return t;
}

} // namespace

// The cut range times copy m_currentTime, so it must be declared before them, as members
// initialise in declaration order.
CTimeLineDlg::CTimeLineDlg(TimeLineOwner* owner)
    : ui::Dialog(IDD), m_currentTime(DefaultTime()), m_cutRangeStartTime(m_currentTime),
      m_cutRangeEndTime(m_currentTime), m_pOwner(owner)
{
}

BOOL CTimeLineDlg::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    const struct
    {
        ui::Bitmap* bitmap;
        UINT id;
    } bitmaps[] = {{&m_bmpBackground, 134},
                   {&m_bmpFilled, 238},
                   {&m_bmpEmpty, 239},
                   {&m_bmpThumbMask, 243},
                   {&m_bmpThumb, 240},
                   {&m_bmpStartHandle, 241},
                   {&m_bmpEndHandle, 242},
                   {&m_bmpStartHandleMask, 245},
                   {&m_bmpEndHandleMask, 246},
                   {&m_bmpLowerMark, kLowerCutMarkBitmap},
                   {&m_bmpUpperMark, kUpperCutMarkBitmap}};
    // Each bitmap loads by resource id; the two marks use the ids PlaceCutMarks reports.
    for (const auto& b : bitmaps)
        b.bitmap->LoadBitmap(b.id);

    LOGFONTW font = {};
    // Copies the dialog's font, or the stock GUI font when it has none, then underlines it;
    // lfHeight -13 asks for a character height of 13 pixels.
    GetObjectW(GetFont() ? GetFont() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), sizeof font,
               &font);
    font.lfUnderline = TRUE;
    font.lfHeight = -13;
    font.lfWidth = -5;
    m_timeFont.CreateFontIndirect(font);
    m_hHand = LoadHandCursor();

    // Set before the buttons exist; OnSize at the end places the thumb and handles again for the
    // real client width.
    m_nMax = 100;
    m_nMin = 0;
    m_nValue = 50;
    m_nCutRangeStart = 0;
    m_nCutRangeEnd = 100;
    PlaceThumb();
    PlaceHandles();

    const RECT button = {0, 0, kButtonWidth, kButtonHeight};
    // The cut view button is created without WS_VISIBLE, as normal mode starts; both buttons sit
    // at the origin until OnSize moves them.
    if (!m_btnSetCutPoint.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, button, Handle(),
                                 IDC_SET_CUT_POINT) ||
        !m_btnCutView.Create(L"", WS_CHILD | BS_OWNERDRAW, button, Handle(), IDC_CUT_VIEW))
        return FALSE;
    m_btnSetCutPoint.SetSkin(288, 268, 285, 286, 0);
    m_btnSetCutPoint.SetToolTipText(LoadText(L"btnSetCutPt"));
    m_btnCutView.SetSkin(327, 326, 328, 329, 0);
    m_btnCutView.SetToolTipText(LoadText(L"btnCutView"));
    const RECT client = GetClientRect();
    OnSize(client.right, client.bottom);
    return TRUE;
}

TimeLineFrame CTimeLineDlg::Frame() const
{
    // Margins stay at the frame's defaults, 20 on the left and 80 on the right.
    return TimeLineFrame{GetClientRect().right, m_nMin, m_nMax};
}

RECT CTimeLineDlg::TrackRect() const
{
    const TimeLineFrame frame = Frame();
    // The track is as high as the filled bitmap.
    return RECT{frame.left_margin, kTimeLineTrackTop, frame.TrackRight(),
                kTimeLineTrackTop + m_bmpFilled.GetSize().cy};
}

void CTimeLineDlg::PlaceThumb()
{
    m_nThumbX = TimeLineValueToX(Frame(), m_nValue);
}

void CTimeLineDlg::PlaceHandles()
{
    const TimeLineFrame frame = Frame();
    m_nStartHandleX = TimeLineValueToX(frame, m_nCutRangeStart);
    m_nEndHandleX = TimeLineValueToX(frame, m_nCutRangeEnd);
}

// Resets the minimum to 0 and places the thumb but not the handles; returns the old maximum.
int CTimeLineDlg::SetRange(int maximum)
{
    const int old = m_nMax;
    m_nMax = maximum;
    m_nMin = 0;
    PlaceThumb();
    return old;
}

int CTimeLineDlg::SetPos(int value)
{
    const int old = m_nValue;
    m_nValue = value;
    PlaceThumb();
    return old;
}

// A nonzero argument turns pixels into values, zero turns values into pixels; normal mode touches
// only the thumb, cut mode only the handles.
void CTimeLineDlg::SyncPositions(int to_values)
{
    const TimeLineFrame frame = Frame();
    if (m_nMode == kNormalMode) {
        if (to_values)
            m_nValue = TimeLineThumbValue(frame, m_nThumbX);
        else
            PlaceThumb();
        return;
    }
    if (to_values) {
        m_nCutRangeStart = TimeLineHandleValue(frame, m_nStartHandleX);
        m_nCutRangeEnd = TimeLineHandleValue(frame, m_nEndHandleX);
    } else {
        PlaceHandles();
    }
}

void CTimeLineDlg::EnterCutMode()
{
    m_btnCutView.ShowWindow(SW_SHOW);
    m_btnSetCutPoint.ShowWindow(SW_HIDE);
    m_nMode = kCutMode;
    // Cut mode always starts with the handles at both ends of the range.
    m_nCutRangeStart = m_nMin;
    m_nCutRangeEnd = m_nMax;
    PlaceHandles();
    Invalidate(false);
}

void CTimeLineDlg::LeaveCutMode()
{
    m_btnCutView.ShowWindow(SW_HIDE);
    m_btnSetCutPoint.ShowWindow(SW_SHOW);
    m_nMode = kNormalMode;
    Invalidate(false);
}

void CTimeLineDlg::ClearCurrentTime()
{
    // Only the current time returns to the default; the cut range times are kept.
    m_currentTime = DefaultTime();
}

void CTimeLineDlg::ClearCutMarks()
{
    // Invalidated before the clear, while the old places can still be computed, so the next paint
    // erases the marks.
    InvalidateMarks();
    m_marks = CutMarks{};
}

void CTimeLineDlg::InvalidateMarks()
{
    const CutMarkPlaces places = PlaceCutMarks(Frame(), m_marks);
    for (const CutMarkPlace& mark : {places.start, places.end}) {
        if (!mark.bitmap)
            continue;
        const RECT r = {mark.rect.left, mark.rect.top, mark.rect.right, mark.rect.bottom};
        InvalidateRect(&r, false);
    }
}

void CTimeLineDlg::OnSetCutPoint()
{
    if (m_nMode != kNormalMode)
        return;
    // Invalidating before and after the change repaints both the old and the new mark places; the
    // sync first makes m_nValue follow a dragged thumb.
    InvalidateMarks();
    SyncPositions(1);
    m_marks = SetCutPoint(m_marks, m_nValue);
    InvalidateMarks();
}

void CTimeLineDlg::OnCutView()
{
    if (m_nMode != kCutMode)
        return;
    SyncPositions(1);
    // Uses the handle values just synced from their pixels.
    const CutViewPercents range = CutViewRange(m_nMin, m_nMax, m_nCutRangeStart, m_nCutRangeEnd);
    if (range.reset) {
        // Handles that meet show the info box and the owner is not called.
        ShowKeyInfoBox(Handle(), L"ResetCurPt");
        return;
    }
    // A null owner leaves the click with no effect.
    if (m_pOwner)
        m_pOwner->ShowCutThumbnails(range.begin, range.end);
}

void CTimeLineDlg::OnSize(int cx, int cy)
{
    // Buttons stand 65 pixels from the right edge, centred vertically, and move only once they
    // exist.
    const int x = cx - kButtonFromRight, y = (cy - kButtonHeight) / 2;
    for (CxSkinButton* button : {&m_btnSetCutPoint, &m_btnCutView})
        if (button->IsWindow())
            button->MoveWindow(x, y, kButtonWidth, kButtonHeight);
    // The track width changed, so pixels are placed again from values; a drag not yet synced lands
    // on its last value's pixel.
    PlaceThumb();
    PlaceHandles();
    Invalidate(false);
}

bool CTimeLineDlg::OnCommand(int id, int code, HWND control)
{
    if (code == BN_CLICKED && id == IDC_SET_CUT_POINT) {
        OnSetCutPoint();
        return true;
    }
    if (code == BN_CLICKED && id == IDC_CUT_VIEW) {
        OnCutView();
        return true;
    }
    return ui::Dialog::OnCommand(id, code, control);
}

LRESULT CTimeLineDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, so nothing is cleared before OnPaint.
        return TRUE;
    case WM_SIZE:
        // The low and high words of lp are the new client width and height.
        OnSize(LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_LBUTTONDOWN:
        // The signed macros keep positions left of or above the window negative.
        OnLButtonDown(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_CAPTURECHANGED:
        // A drag ends with the capture, however it was lost.
        m_bDragging = false;
        m_nDragTarget = kNoDrag;
        return 0;
    default:
        return ui::Dialog::WindowProc(message, wp, lp);
    }
}

} // namespace kestrin
