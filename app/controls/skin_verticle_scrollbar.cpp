/*
 * Gives the vertical bar its images, axis geometry and row-based scrolling; the press and repeat
 * handling comes from SkinScrollbar.
 */
#include "app/controls/skin_verticle_scrollbar.h"

#include "app/controls/bitmap_paint.h"
#include "app/controls/skin_bitmap_set.h"

namespace kestrin {

// The thumb starts with its top at 39, and images are drawn 23 wide until the list calls SetWidth.
CSkinVerticleScrollbar::CSkinVerticleScrollbar() : SkinScrollbar(39)
{
    m_nThickness = 23;
    LoadBitmapsInOrder({{&m_bmpUpArrow, 262},
                        {&m_bmpChannel, 263},
                        {&m_bmpDownArrow, 265},
                        {&m_bmpThumb, 264},
                        {&m_bmpTopEnd, 266},
                        {&m_bmpBottomEnd, 267}});
    // Each part's height is its loaded image's height, read after all images are loaded.
    m_nUpHeight = m_bmpUpArrow.GetSize().cy;
    m_nDownHeight = m_bmpDownArrow.GetSize().cy;
    m_nThumbHeight = m_bmpThumb.GetSize().cy;
    m_nTopEndHeight = m_bmpTopEnd.GetSize().cy;
    m_nBottomEndHeight = m_bmpBottomEnd.GetSize().cy;
}

ScrollAxis CSkinVerticleScrollbar::Axis() const
{
    return ScrollAxis{GetClientRect().bottom, m_nTopEndHeight, m_nUpHeight, m_nDownHeight,
                      m_nBottomEndHeight, m_nThumbHeight, m_nThickness};
}

void CSkinVerticleScrollbar::DrawImages(HDC dc, const RECT& client, bool thumb)
{
    const int left = client.left, top = client.top, bottom = client.bottom;
    BlitBitmap(dc, m_bmpTopEnd, left, top, m_nThickness, m_nTopEndHeight);
    BlitBitmap(dc, m_bmpUpArrow, left, top + m_nTopEndHeight, m_nThickness, m_nUpHeight);
    const int channel_top = top + m_nTopEndHeight + m_nUpHeight;
    // The channel fills what the ends and arrows leave: a client of 0..200 with 4-pixel ends and
    // 15-pixel arrows gives 19..181.
    StretchBitmap(dc, m_bmpChannel, left, channel_top, left + m_nThickness,
                  channel_top + bottom - m_nBottomEndHeight - m_nTopEndHeight - top - m_nDownHeight - m_nUpHeight);
    BlitBitmap(dc, m_bmpDownArrow, left, bottom - m_nBottomEndHeight - m_nDownHeight, m_nThickness, m_nDownHeight);
    BlitBitmap(dc, m_bmpBottomEnd, left, bottom - m_nBottomEndHeight, m_nThickness, m_nBottomEndHeight);
    if (thumb)
        BlitBitmap(dc, m_bmpThumb, left, m_nThumb + top, m_nThickness, m_nThumbHeight);
}

// The list scrolls in rows here: the row height times the rows to move.
void CSkinVerticleScrollbar::ScrollTo(int target, int pos)
{
    // The first row's bounds give the row height; LVIR_BOUNDS goes in left, as LVM_GETITEMRECT
    // expects.
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    m_pList->SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    // Example: with 23-pixel rows, target 12 and position 9, the list scrolls by 69 pixels, three
    // rows.
    m_pList->SendMessage(LVM_SCROLL, 0, (row.bottom - row.top) * (target - pos));
}

} // namespace kestrin
