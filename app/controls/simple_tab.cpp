/*
 * Draws a tab control itself over the system control's items and selection. The client is filled
 * with the back colour and the body below the tab row with the body colour inside a black frame.
 * Each tab then gets the strip image unless it is selected, black edge lines and its centred text.
 * WM_CREATE sets the system control's own item size to 100 by 33, but where tabs are drawn depends
 * only on m_nTabWidth and m_nTabHeight.
 */
#include "app/controls/simple_tab.h"

#include "app/controls/mem_dc.h"

namespace kestrin {

namespace {

constexpr UINT kTabBitmap = 255;
constexpr int kItemWidth = 100, kItemHeight = 33;

} // namespace

LRESULT CSimpleTab::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CREATE:
        // Default creation runs first; -1 means it failed, and that result is passed on without
        // sending the size messages.
        if (Default() == -1)
            return -1;
        SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(kItemWidth, kItemHeight));
        SendMessage(TCM_SETMINTABWIDTH, 0, kItemWidth);
        return 0;
    default:
        return TabCtrl::WindowProc(message, wp, lp);
    }
}

// Every tab is placed at i * m_nTabWidth; the control's own tab rectangles
// are not asked.
void CSimpleTab::OnPaint()
{
    ui::PaintDc paint(Handle());
    const RECT client = GetClientRect();
    CMemDC dc(paint, client);
    dc.FillSolidRect(client, m_crBack);
    RECT body = client;
    body.top = m_nTabHeight;
    dc.FillSolidRect(body, m_crBody);
    ui::Brush frame(RGB(0, 0, 0));
    dc.FrameRect(body, frame);

    ui::Pen black(PS_SOLID, 1, RGB(0, 0, 0));
    ui::SelectScope pen(dc, black);
    ui::SelectScope font(dc, GetStockObject(DEFAULT_GUI_FONT));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    ui::Bitmap strip;
    // The strip is loaded again on every paint.
    strip.LoadBitmap(kTabBitmap);
    const SIZE strip_size = strip.GetSize();
    ui::MemoryDc source(dc);
    ui::SelectScope select(source, strip.Handle());

    const int count = GetItemCount(), selected = GetCurSel();
    for (int i = 0; i < count; ++i) {
        // With m_nTabWidth 80, tab 2 spans x 160 to 240, and its right edge line is drawn at x
        // 239.
        RECT tab{i * m_nTabWidth, 0, i * m_nTabWidth + m_nTabWidth, m_nTabHeight};
        if (i == selected) {
            // Down over the body frame's top edge, so the tab merges with the body.
            dc.FillSolidRect(RECT{tab.left, tab.top, tab.right, m_nTabHeight + 2}, m_crBody);
        } else if (!strip.IsEmpty()) {
            // The strip's last row is left out of the stretch.
            dc.StretchBlt(tab.left, tab.top, m_nTabWidth, m_nTabHeight, source, 0, 0, strip_size.cx,
                          strip_size.cy - 1);
        }
        // Only the first tab draws a left edge; for every later tab, the line just left of it is
        // the previous tab's right edge.
        if (i == 0) {
            dc.MoveTo(tab.left, 0);
            dc.LineTo(tab.left, m_nTabHeight + 2);
        }
        dc.MoveTo(tab.left, 0);
        dc.LineTo(tab.right, 0);
        dc.MoveTo(tab.right - 1, 0);
        dc.LineTo(tab.right - 1, m_nTabHeight);
        const ui::WideString text = GetItemText(i);
        dc.DrawText(text.c_str(), text.GetLength(), &tab, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}

} // namespace kestrin
