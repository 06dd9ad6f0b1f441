/*
 * Builds a see-through image from a bitmap resource. Load makes a mask keyed on the colour of the
 * top-left pixel and blackens those pixels in the picture. Draw then combines both onto a DC in
 * two raster operations. Clear deletes both bitmaps, and Load calls it first.
 */
#include "mapcontrol/controls/transparent_bitmap.h"

namespace quillon {

bool TransparentBitmap::Load(UINT id)
{
    Clear();
    if (!picture_.LoadBitmap(id))
        return false;
    const SIZE size = picture_.GetSize();
    mask_.Attach(CreateBitmap(size.cx, size.cy, 1, 1, nullptr));
    ui::ClientDc screen(nullptr);
    ui::MemoryDc colour(screen), mono(screen);
    ui::SelectScope colour_scope(colour, picture_);
    ui::SelectScope mono_scope(mono, mask_);
    // Pixels of the key colour become 1 in the mask...
    SetBkColor(colour, GetPixel(colour, 0, 0));
    // Colour to monochrome turns pixels equal to the background colour into 1 and all others into
    // 0.
    BitBlt(mono, 0, 0, size.cx, size.cy, colour, 0, 0, SRCCOPY);
    // ...and black in the picture, so that SRCPAINT leaves them alone.
    SetBkColor(colour, RGB(0, 0, 0));
    SetTextColor(colour, RGB(255, 255, 255));
    // Monochrome to colour maps 1 to the background colour (black) and 0 to the text colour
    // (white), so the AND blackens only key pixels.
    BitBlt(colour, 0, 0, size.cx, size.cy, mono, 0, 0, SRCAND);
    return true;
}

void TransparentBitmap::Draw(HDC dc, int x, int y) const
{
    if (IsEmpty())
        return;
    const SIZE size = picture_.GetSize();
    ui::MemoryDc source(dc);
    const COLORREF old_back = SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF old_text = SetTextColor(dc, RGB(0, 0, 0));
    {
        ui::SelectScope scope(source, mask_);
        // With the DC's background white and text black, the mask paints black where the picture
        // shows and leaves key pixels untouched. The OR then adds the picture, whose key pixels
        // are black.
        BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, SRCAND);
    }
    {
        ui::SelectScope scope(source, picture_);
        BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, SRCPAINT);
    }
    SetBkColor(dc, old_back);
    SetTextColor(dc, old_text);
}

void TransparentBitmap::Clear()
{
    picture_.DeleteObject();
    mask_.DeleteObject();
}

} // namespace quillon
