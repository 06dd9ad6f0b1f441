/*
 * Cuts a rectangle out of a bitmap into a new bitmap compatible with the desktop window's DC,
 * copying through two memory DCs. The result replaces the destination only after the copy has run.
 */
#include "app/controls/copy_bitmap_rect.h"

namespace kestrin {

BOOL CopyBitmapRect(ui::Bitmap& destination, const ui::Bitmap& source, int left, int top, int right, int bottom)
{
    if (source.IsEmpty())
        return FALSE;
    ui::ClientDc screen(GetDesktopWindow());
    if (!screen.Handle())
        return FALSE;
    ui::Bitmap cell;
    // A rectangle with no width or height fails here, before anything is copied.
    if (!cell.CreateCompatibleBitmap(screen, right - left, bottom - top))
        return FALSE;
    {
        ui::MemoryDc from(screen);
        ui::MemoryDc to(screen);
        ui::SelectScope select_from(from, source.Handle());
        ui::SelectScope select_to(to, cell.Handle());
        // The inner block releases both selections and both memory DCs before the cell is moved
        // out.
        to.BitBlt(0, 0, right - left, bottom - top, from, left, top);
    }
    destination = std::move(cell);
    return TRUE;
}

} // namespace kestrin
