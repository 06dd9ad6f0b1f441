/*
 * Draws the list's header itself from three strips. Its height is taken from the list's row height
 * and forced through HDM_LAYOUT. Column 0 acts as a check-all box whose image index, 0 or 1, holds
 * the state. A click on item 0 reaches OnReflectedNotify, which flips the image and passes the new
 * state to the list's SetCheck with row -1, while the list's UpdateCheckAll sets the image back
 * from its rows. Size changes of an empty list's header are widened through WidenEmptyListHeader.
 */
#include "app/controls/skin_header_ctrl.h"

#include "app/controls/bitmap_paint.h"
#include "app/controls/list_geometry.h"
#include "app/controls/mem_dc.h"
#include "app/controls/skin_list_ctrl.h"

#include <windowsx.h>

namespace kestrin {

namespace {

constexpr int kEdgeWidth = 2;

} // namespace

CSkinHeaderCtrl::CSkinHeaderCtrl()
{
    m_bmpFirstEdge.LoadBitmap(256);
    m_bmpItem.LoadBitmap(255);
    m_bmpEdge.LoadBitmap(257);
}

CSkinListCtrl* CSkinHeaderCtrl::List() const
{
    // The result is null when the parent is not a CSkinListCtrl; every caller checks it.
    return dynamic_cast<CSkinListCtrl*>(FromHandle(GetParent()));
}

void CSkinHeaderCtrl::PreSubclassWindow()
{
    if (CSkinListCtrl* list = List())
        m_nHeight = list->m_nRowHeight;
}

BOOL CSkinHeaderCtrl::EnableCheckAll()
{
    // The header shares the list's state image list, so its images 0 and 1 look like the list's
    // unchecked and checked boxes.
    if (CSkinListCtrl* list = List())
        SendMessage(HDM_SETIMAGELIST, HDSIL_NORMAL, reinterpret_cast<LPARAM>(list->GetImageList(LVSIL_STATE)));
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    // The present format is read first, so adding HDF_IMAGE keeps its other flags.
    GetItem(0, &item);
    item.mask = HDI_FORMAT | HDI_IMAGE;
    item.fmt |= HDF_IMAGE;
    item.iImage = 0;
    SetItem(0, item);
    return TRUE;
}

LRESULT CSkinHeaderCtrl::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return FALSE;
    case HDM_LAYOUT: {
        // The default layout runs first, and then its height is replaced: the header window gets
        // m_nHeight, and the area left for rows starts at m_nHeight.
        const LRESULT result = Default();
        auto* layout = reinterpret_cast<HDLAYOUT*>(lp);
        layout->pwpos->cy = m_nHeight;
        layout->prc->top = m_nHeight;
        return result;
    }
    case WM_LBUTTONDOWN: {
        const RECT first = GetItemRect(0);
        const POINT point{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        if (GetItemCount() > 0 && PtInRect(&first, point))
            m_bFirstPressed = true;
        return Default();
    }
    case WM_LBUTTONUP:
        if (m_bFirstPressed) {
            m_bFirstPressed = false;
            const RECT first = GetItemRect(0);
            // Item 0 is drawn again, so its text goes back to its place.
            InvalidateRect(&first, true);
        }
        return Default();
    case WM_WINDOWPOSCHANGING:
        OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lp));
        return Default();
    default:
        return HeaderCtrl::WindowProc(message, wp, lp);
    }
}

// The header of an empty list spans at least the list's client width from 0,
// so the dark area under it never shows beside it.
void CSkinHeaderCtrl::OnWindowPosChanging(WINDOWPOS* pos)
{
    CSkinListCtrl* list = List();
    if (!list || list->GetItemCount() > 0)
        return;
    int items_width = 0;
    for (int i = 0, count = GetItemCount(); i < count; ++i) {
        const RECT r = GetItemRect(i);
        items_width += r.right - r.left;
    }
    // The sum of the item widths goes in with the present x and width and with the list's client
    // width.
    const HeaderSpan span = WidenEmptyListHeader({pos->x, pos->cx}, items_width, list->GetClientRect().right);
    pos->x = span.x;
    pos->cx = span.width;
}

// The notification ends here: the list never turns a header click into a
// column click for its parent.
bool CSkinHeaderCtrl::OnReflectedNotify(NMHDR* header, LRESULT* result)
{
    // Only item clicks are handled; every other code goes on.
    if (header->code != HDN_ITEMCLICKW)
        return false;
    if (reinterpret_cast<NMHEADERW*>(header)->iItem == 0)
        ToggleCheckAll();
    *result = 0;
    return true;
}

void CSkinHeaderCtrl::ToggleCheckAll()
{
    // Image 0 becomes 1, and any other image becomes 0.
    const int image = GetItemImage(0) == 0 ? 1 : 0;
    SetItemImage(0, image);
    if (CSkinListCtrl* list = List())
        list->SetCheck(-1, image == 1);
}

void CSkinHeaderCtrl::OnPaint()
{
    ui::PaintDc paint(Handle());
    const RECT client = GetClientRect();
    CMemDC dc(paint, client);
    LOGFONTW face{};
    face.lfHeight = 13;
    lstrcpynW(face.lfFaceName, L"Sevenet 7", LF_FACESIZE);
    ui::Font font;
    font.CreateFontIndirect(face);
    ui::SelectScope select_font(dc, font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));

    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE | HDI_ORDER;
        item.pszText = text;
        item.cchTextMax = 256;
        GetItem(i, &item);
        RECT r = GetItemRect(i);
        // Each item starts with a 2-pixel edge, using the first-edge image for the column shown
        // leftmost (order 0), followed by the item strip stretched to the item's right.
        BlitBitmap(dc, item.iOrder == 0 ? m_bmpFirstEdge : m_bmpEdge, r.left, r.top, kEdgeWidth, m_nHeight);
        StretchBitmap(dc, m_bmpItem, r.left + kEdgeWidth, r.top, r.right, r.top + m_nHeight);
        // After the last item, the space to the client's right gets an edge at the item's right
        // and the strip from 2 pixels further on.
        if (i == count - 1 && r.right < client.right) {
            StretchBitmap(dc, m_bmpItem, r.right + kEdgeWidth, r.top, client.right, r.top + m_nHeight);
            BlitBitmap(dc, m_bmpEdge, r.right, r.top, kEdgeWidth, m_nHeight);
        }
        // Text sits 2 pixels inside the item on every side and is cut with an ellipsis when too
        // long.
        InflateRect(&r, -2, -2);
        if (m_bFirstPressed)
            OffsetRect(&r, 1, 1);
        dc.DrawText(text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

} // namespace kestrin
