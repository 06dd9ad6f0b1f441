/*
 * Paints a progress control itself: the done strip is stretched over the left part, the rest strip
 * over the right, a black line closes each side, and the percentage is centred in white over both.
 * The strips come from LoadSkin, while range and position stay the system control's.
 */
#include "app/controls/simple_progress.h"

#include "app/controls/bitmap_paint.h"
#include "app/controls/mem_dc.h"
#include "app/controls/progress_geometry.h"

namespace kestrin {

namespace {

constexpr UINT kDoneBitmap = 238;
constexpr UINT kRestBitmap = 239;

} // namespace

void CSimpleProgress::LoadSkin()
{
    // Both strips are deleted first, so a second call starts from empty objects.
    m_bmpDone.DeleteObject();
    m_bmpRest.DeleteObject();
    m_bmpRest.LoadBitmap(kRestBitmap);
    m_bmpDone.LoadBitmap(kDoneBitmap);
}

void CSimpleProgress::PreSubclassWindow()
{
    // With the border and static edge removed, the drawing reaches the window's edges.
    ModifyStyle(WS_BORDER, 0);
    ModifyStyleEx(WS_EX_STATICEDGE, 0);
}

LRESULT CSimpleProgress::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_ERASEBKGND:
        return FALSE;
    case WM_PAINT:
        OnPaint();
        return 0;
    default:
        return ProgressCtrl::WindowProc(message, wp, lp);
    }
}

void CSimpleProgress::OnPaint()
{
    ui::PaintDc paint(Handle());
    const RECT r = GetClientRect();
    CMemDC dc(paint, r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    int lower = 0, upper = 0;
    GetRange(&lower, &upper);
    // SplitProgress turns the range, the position and the client width into the width of the done
    // part and the percentage shown.
    const ProgressSplit split = SplitProgress(lower, upper, GetPos(), width);
    StretchBitmap(dc, m_bmpDone, 0, 0, split.done_width, height);
    // The rest strip starts where the done strip ends and runs to the right edge.
    StretchBitmap(dc, m_bmpRest, split.done_width, 0, width, height);

    ui::Pen black(PS_SOLID, 1, RGB(0, 0, 0));
    ui::SelectScope pen(dc, black);
    dc.MoveTo(r.left, r.top);
    dc.LineTo(r.left, r.bottom - 1);
    dc.MoveTo(r.right - 1, r.top);
    dc.LineTo(r.right - 1, r.bottom - 1);

    ui::WideString text;
    text.Format(L"%d%%", split.percent);
    ui::SelectScope font(dc, GetStockObject(DEFAULT_GUI_FONT));
    dc.SetTextColor(RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    RECT box = r;
    dc.DrawText(text.c_str(), text.GetLength(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace kestrin
