/*
 * Draws the horizontal skin scroll bar under the list. It loads the arrow, channel and thumb
 * images, gives the shared SkinScrollbar code the bar's measures from the client width and the
 * image widths, draws the images in a row, and turns a move to a new position into an LVM_SCROLL
 * of the list.
 */
#include "app/controls/skin_horizontal_scrollbar.h"

#include "app/controls/bitmap_paint.h"
#include "app/controls/skin_bitmap_set.h"

namespace kestrin {

CSkinHorizontalScrollbar::CSkinHorizontalScrollbar() : SkinScrollbar(25)
{
    m_nThickness = 23;
    // The images load in order, so a failed one leaves the images after it empty; the widths are
    // read from what loaded.
    LoadBitmapsInOrder({{&m_bmpLeftArrow, 261}, {&m_bmpChannel, 260}, {&m_bmpRightArrow, 259}, {&m_bmpThumb, 258}});
    m_nLeftWidth = m_bmpLeftArrow.GetSize().cx;
    m_nRightWidth = m_bmpRightArrow.GetSize().cx;
    m_nThumbWidth = m_bmpThumb.GetSize().cx;
}

ScrollAxis CSkinHorizontalScrollbar::Axis() const
{
    return ScrollAxis{GetClientRect().right, 0, m_nLeftWidth, m_nRightWidth, 0, m_nThumbWidth, m_nThickness};
}

void CSkinHorizontalScrollbar::DrawImages(HDC dc, const RECT& client, bool thumb)
{
    const int width = client.right - client.left;
    BlitBitmap(dc, m_bmpLeftArrow, client.left, client.top, m_nLeftWidth, m_nThickness);
    // The channel is stretched between the two arrows.
    StretchBitmap(dc, m_bmpChannel, client.left + m_nLeftWidth, client.top, client.right - m_nRightWidth,
                  client.top + m_nThickness);
    BlitBitmap(dc, m_bmpRightArrow, width - m_nRightWidth, client.top, m_nRightWidth, m_nThickness);
    if (thumb)
        BlitBitmap(dc, m_bmpThumb, m_nThumb + client.left, client.top, m_nThumbWidth, m_nThickness);
}

void CSkinHorizontalScrollbar::ScrollTo(int target, int pos)
{
    // The difference is the scroll: target 120 from position 40 scrolls the list 80 pixels right,
    // and a negative difference scrolls it left.
    m_pList->SendMessage(LVM_SCROLL, static_cast<WPARAM>(target - pos), 0);
}

} // namespace kestrin
