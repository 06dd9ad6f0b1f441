// The time line's mouse: a click on the track seeks there, a press on the
// thumb or a handle drags it with the mouse captured.
#include "app/dialogs/time_line_dlg.h"

namespace kestrin {

namespace {

// Half-open on the right and bottom, as PtInRect is, so a point on a part's right edge is outside
// it.
bool Inside(const TimeLineRect& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT ToRect(const TimeLineRect& r)
{
    return RECT{r.left, r.top, r.right, r.bottom};
}

RECT Union(RECT a, const TimeLineRect& b)
{
    const RECT r = ToRect(b);
    UnionRect(&a, &a, &r);
    return a;
}

} // namespace

// Sets the hand only over the track or the current mode's draggable parts, and only once the
// cursor is loaded; elsewhere the cursor is left as it is.
void CTimeLineDlg::ShowHandOver(POINT point) const
{
    const RECT track = TrackRect();
    bool over = PtInRect(&track, point) != FALSE;
    if (m_nMode == kNormalMode)
        over = over || Inside(TimeLineThumbRect(m_nThumbX), point);
    else
        over = over || Inside(TimeLineStartHandleRect(m_nStartHandleX), point) ||
               Inside(TimeLineEndHandleRect(m_nEndHandleX), point);
    if (over && m_hHand)
        SetCursor(m_hHand);
}

// The thumb or handles are tested before the track, so a press on them drags rather than seeks.
// Where the two handles overlap, the start handle wins. In cut mode a press on the bare track does
// nothing.
void CTimeLineDlg::OnLButtonDown(POINT point)
{
    ShowHandOver(point);
    int target = kNoDrag;
    if (m_nMode == kNormalMode && Inside(TimeLineThumbRect(m_nThumbX), point))
        target = kThumbDrag;
    else if (m_nMode == kCutMode && Inside(TimeLineStartHandleRect(m_nStartHandleX), point))
        target = kStartHandleDrag;
    else if (m_nMode == kCutMode && Inside(TimeLineEndHandleRect(m_nEndHandleX), point))
        target = kEndHandleDrag;
    if (target != kNoDrag) {
        m_nDragTarget = target;
        m_nDragX = point.x;
        m_bDragging = true;
        // Capture keeps moves and the button-up coming while the mouse is outside the dialog, so
        // the drag always ends in OnLButtonUp.
        SetCapture(Handle());
        return;
    }
    const RECT track = TrackRect();
    if (m_nMode == kNormalMode && PtInRect(&track, point))
        SeekAt(point.x);
}

// Centres the thumb on the pressed x, repaints its old and new areas, then seeks the owner to the
// new value. The live map's track is cleared because playback jumped.
void CTimeLineDlg::SeekAt(int x)
{
    const TimeLineFrame frame = Frame();
    if (!frame.HasTrack())
        return;
    // Taken before the move, so the old place is repainted as well.
    const RECT before = DragArea();
    m_nThumbX = x;
    InvalidateFrom(before);
    m_nValue = TimeLineThumbValue(frame, m_nThumbX);
    if (m_pOwner) {
        m_pOwner->SeekToPosition(m_nValue);
        m_pOwner->ClearLiveMapTrack();
    }
}

void CTimeLineDlg::OnMouseMove(POINT point)
{
    ShowHandOver(point);
    if (!m_bDragging)
        return;
    // Moves go by deltas, so the grab offset inside the thumb is kept: a press at 100 then a move
    // to 107 gives dx 7.
    const int dx = point.x - m_nDragX;
    m_nDragX = point.x;
    DragBy(dx);
}

void CTimeLineDlg::OnLButtonUp(POINT point)
{
    ShowHandOver(point);
    // A button-up after a seek click, with no drag, only updates the cursor.
    if (!m_bDragging)
        return;
    m_bDragging = false;
    m_nDragTarget = kNoDrag;
    ReleaseCapture();
}

RECT CTimeLineDlg::DragArea() const
{
    const TimeLineFrame frame = Frame();
    // A seek runs with no drag target, so it falls through to the thumb's area.
    if (m_nDragTarget == kStartHandleDrag)
        return Union(ToRect(TimeLineStartHandleRect(m_nStartHandleX)), TimeLineCutStartTimeBox(frame));
    if (m_nDragTarget == kEndHandleDrag)
        return Union(ToRect(TimeLineEndHandleRect(m_nEndHandleX)), TimeLineCutEndTimeBox(frame));
    const TimeLineRect thumb = TimeLineThumbRect(m_nThumbX);
    return Union(ToRect(thumb), TimeLineCurrentTimeBox(frame, thumb));
}

// One box over both places also covers the strip that filled or emptied
// between them.
void CTimeLineDlg::InvalidateFrom(const RECT& before)
{
    RECT area = before;
    const RECT after = DragArea();
    UnionRect(&area, &area, &after);
    InvalidateRect(&area, false);
}

// The moved part's new x comes from the geometry's drag function; a handle's function also gets
// the other handle's x. The thumb seeks on every move, even one that leaves it in place, but
// repainting happens only when the x changed.
void CTimeLineDlg::DragBy(int dx)
{
    const TimeLineFrame frame = Frame();
    if (!frame.HasTrack())
        return;
    const RECT before = DragArea();
    bool moved = false;
    switch (m_nDragTarget) {
    case kThumbDrag: {
        const int x = TimeLineDragThumb(frame, m_nThumbX, dx);
        moved = x != m_nThumbX;
        m_nThumbX = x;
        m_nValue = TimeLineThumbValue(frame, m_nThumbX);
        if (m_pOwner) {
            m_pOwner->SeekToPosition(m_nValue);
            m_pOwner->ClearLiveMapTrack();
        }
        break;
    }
    case kStartHandleDrag: {
        const int x = TimeLineDragStartHandle(frame, m_nStartHandleX, dx, m_nEndHandleX);
        moved = x != m_nStartHandleX;
        m_nStartHandleX = x;
        m_nCutRangeStart = TimeLineHandleValue(frame, m_nStartHandleX);
        if (m_pOwner)
            m_pOwner->SetCutStart(m_nCutRangeStart);
        break;
    }
    case kEndHandleDrag: {
        const int x = TimeLineDragEndHandle(frame, m_nEndHandleX, dx, m_nStartHandleX);
        moved = x != m_nEndHandleX;
        m_nEndHandleX = x;
        m_nCutRangeEnd = TimeLineHandleValue(frame, m_nEndHandleX);
        if (m_pOwner)
            m_pOwner->SetCutEnd(m_nCutRangeEnd);
        break;
    }
    default:
        // No drag target: nothing moves and nothing is repainted.
        return;
    }
    if (moved)
        InvalidateFrom(before);
}

} // namespace kestrin
