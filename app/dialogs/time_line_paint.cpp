// The time line's painting: everything into a memory bitmap, then one copy
// to the window.
#include "app/controls/bitmap_paint.h"
#include "app/controls/mem_dc.h"
#include "app/dialogs/time_line_dlg.h"
#include "platform/ui/date_time_value.h"

namespace kestrin {

namespace {

constexpr COLORREF kLineColour = RGB(30, 40, 50);
constexpr COLORREF kTimeColour = RGB(0, 0, 255);

// The image where its mask is black, the background where it is white.
void DrawMasked(HDC dc, const ui::Bitmap& image, const ui::Bitmap& mask, const TimeLineRect& at)
{
    // With no image or no mask, nothing is drawn. Both bitmaps are read from 0,0 over the size of
    // at.
    if (image.IsEmpty() || mask.IsEmpty())
        return;
    ui::MemoryDc source(dc);
    const int width = at.right - at.left, height = at.bottom - at.top;
    ui::SelectScope selected(source, image);
    // XOR, AND with the mask, XOR again. Where the mask is 0, (dst^img)&0 gives 0 and the second
    // XOR leaves img. Where the mask is all ones, (dst^img)^img gives dst back.
    BitBlt(dc, at.left, at.top, width, height, source, 0, 0, SRCINVERT);
    SelectObject(source, mask);
    BitBlt(dc, at.left, at.top, width, height, source, 0, 0, SRCAND);
    SelectObject(source, image);
    BitBlt(dc, at.left, at.top, width, height, source, 0, 0, SRCINVERT);
}

} // namespace

// Background first, then the empty track, the track's end lines, and last the mode's parts, so
// later layers cover earlier ones.
void CTimeLineDlg::OnPaint()
{
    ui::PaintDc paint(Handle());
    const RECT client = GetClientRect();
    CMemDC dc(paint, client);
    StretchBitmap(dc, m_bmpBackground, client.left, client.top, client.right, client.bottom);
    const RECT track = TrackRect();
    StretchBitmap(dc, m_bmpEmpty, track.left, track.top, track.right, track.bottom);

    ui::Pen pen(PS_SOLID, 2, kLineColour);
    {
        ui::SelectScope with_pen(dc, pen);
        for (int x : {track.left, track.right}) {
            // Each end line starts 10 pixels above the track and stops 2 pixels above its bottom.
            dc.MoveTo(x, track.top - 10);
            dc.LineTo(x, track.bottom - 2);
        }
    }
    // The font and blue text are set here for PaintTime. Transparent mode lets the time text sit
    // over the background bitmap.
    ui::SelectScope with_font(dc, m_timeFont);
    dc.SetTextColor(kTimeColour);
    dc.SetBkMode(TRANSPARENT);
    if (m_nMode == kNormalMode)
        PaintNormalMode(dc);
    else
        PaintCutMode(dc);
}

void CTimeLineDlg::PaintNormalMode(HDC dc) const
{
    const RECT track = TrackRect();
    // The filled part runs from the track's left edge to the thumb's centre.
    StretchBitmap(dc, m_bmpFilled, track.left, track.top, m_nThumbX, track.bottom);
    const TimeLineRect thumb = TimeLineThumbRect(m_nThumbX);
    DrawMasked(dc, m_bmpThumb, m_bmpThumbMask, thumb);
    PaintTime(dc, m_currentTime, TimeLineCurrentTimeBox(Frame(), thumb));
    const CutMarkPlaces marks = PlaceCutMarks(Frame(), m_marks);
    for (const CutMarkPlace& mark : {marks.start, marks.end}) {
        // A bitmap value of zero means that mark has no place and is skipped.
        if (mark.bitmap)
            BlitBitmap(dc, mark.bitmap == kLowerCutMarkBitmap ? m_bmpLowerMark : m_bmpUpperMark,
                       mark.rect.left, mark.rect.top);
    }
}

void CTimeLineDlg::PaintCutMode(HDC dc) const
{
    const RECT track = TrackRect();
    // Filled between the start handle's right edge and the end handle's left edge, which is the
    // chosen range.
    StretchBitmap(dc, m_bmpFilled, m_nStartHandleX, track.top, m_nEndHandleX, track.bottom);
    DrawMasked(dc, m_bmpStartHandle, m_bmpStartHandleMask, TimeLineStartHandleRect(m_nStartHandleX));
    DrawMasked(dc, m_bmpEndHandle, m_bmpEndHandleMask, TimeLineEndHandleRect(m_nEndHandleX));
    PaintTime(dc, m_cutRangeStartTime, TimeLineCutStartTimeBox(Frame()));
    PaintTime(dc, m_cutRangeEndTime, TimeLineCutEndTimeBox(Frame()));
}

void CTimeLineDlg::PaintTime(HDC dc, std::int64_t time, const TimeLineRect& box) const
{
    // The value is read as a time_t and converted to local time. Only the hour, minute and second
    // are shown, so the date is dropped.
    const ui::DateTimeValue local = ui::DateTimeValue::FromTimeT(static_cast<std::time_t>(time));
    ui::WideString text;
    text.Format(L"%02d:%02d:%02d", local.GetHour(), local.GetMinute(), local.GetSecond());
    RECT r = {box.left, box.top, box.right, box.bottom};
    // DT_VCENTER takes effect only with DT_SINGLELINE, which centres the text in the box both
    // ways.
    DrawTextW(dc, text.c_str(), text.GetLength(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace kestrin
