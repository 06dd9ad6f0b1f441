/*
 * Gives a dialog a background bitmap that is blitted in place of the erased background and can
 * also shape the window. SetBitmap loads the picture, sizes the window to it and calls MakeRegion.
 * MakeRegion builds the region from the non-client frame plus every run of pixels in a row that
 * differ from the key colour. bitmap_valid_ gates both shaping and painting.
 */
#include "mapcontrol/bitmap_dialog.h"

#include <algorithm>
#include <vector>

namespace quillon {

bool CBitmapDialog::SetBitmap(UINT id)
{
    // Cleared first so that a failed load leaves no background, and painting falls back to the
    // default erase.
    bitmap_valid_ = false;
    if (!background_.LoadBitmap(id))
        return false;
    const SIZE size = background_.GetSize();
    MoveWindow(0, 0, size.cx, size.cy);
    bitmap_valid_ = true;
    MakeRegion();
    return true;
}

void CBitmapDialog::MakeRegion()
{
    const RECT window = GetWindowRect();
    const int width = window.right - window.left, height = window.bottom - window.top;
    // Without shaping or a bitmap, the window gets a plain rectangle of its own size.
    if (!region_from_bitmap_ || !bitmap_valid_) {
        SetWindowRgn(Handle(), CreateRectRgn(0, 0, width, height), TRUE);
        return;
    }
    // The non-client frame (none for a borderless pop-up), then the runs of
    // the bitmap that are not the key colour.
    const RECT client = GetClientRect();
    HRGN region = CreateRectRgn(0, 0, width, height);
    HRGN inner = CreateRectRgn(0, 0, client.right, client.bottom);
    // XOR of the full window rectangle with the client rectangle leaves just the frame; with no
    // frame the region starts empty.
    CombineRgn(region, region, inner, RGN_XOR);
    DeleteObject(inner);
    const SIZE size = background_.GetSize();
    // Only the part of the bitmap inside the client area is scanned; client pixels beyond the
    // bitmap stay out of the region.
    const int rows = std::min<int>(size.cy, client.bottom), columns = std::min<int>(size.cx, client.right);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<DWORD> pixels(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
    ui::ClientDc screen(nullptr);
    GetDIBits(screen, background_, 0, static_cast<UINT>(size.cy), pixels.data(), &info, DIB_RGB_COLORS);
    // GetDIBits yields 32-bit pixels laid out as 0x00RRGGBB, while a COLORREF keeps red in its low
    // byte, so the key is rebuilt in pixel order: RGB(255, 0, 128) becomes 0xFF0080. The top byte
    // of each pixel is masked off before comparing.
    const DWORD key = static_cast<DWORD>(GetRValue(key_colour_)) << 16 | GetGValue(key_colour_) << 8 |
                      GetBValue(key_colour_);
    for (int y = 0; y < rows; ++y) {
        const DWORD* row = &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.cx)];
        for (int x = 0; x < columns;) {
            if ((row[x] & 0xFFFFFF) == key) {
                ++x;
                continue;
            }
            // Each run of non-key pixels adds one rectangle one row tall: a 10-pixel row keyed
            // only at x 3 and 4 adds [0,3) and [5,10).
            const int start = x;
            while (x < columns && (row[x] & 0xFFFFFF) != key)
                ++x;
            HRGN run = CreateRectRgn(start, y, x, y + 1);
            CombineRgn(region, region, run, RGN_OR);
            DeleteObject(run);
        }
    }
    // The system owns the region once SetWindowRgn takes it, so it is not deleted here.
    SetWindowRgn(Handle(), region, TRUE);
}

LRESULT CBitmapDialog::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_ERASEBKGND: {
        if (!bitmap_valid_)
            break;
        // The blit covers only the overlap of the bitmap and the client area; returning TRUE tells
        // the system the background is done.
        const RECT client = GetClientRect();
        const SIZE size = background_.GetSize();
        ui::MemoryDc source(reinterpret_cast<HDC>(wp));
        ui::SelectScope scope(source, background_);
        BitBlt(reinterpret_cast<HDC>(wp), 0, 0, std::min<int>(size.cx, client.right),
               std::min<int>(size.cy, client.bottom), source, 0, 0, SRCCOPY);
        return TRUE;
    }
    case WM_LBUTTONDOWN: {
        // The dialog handles the press first; posting a caption hit afterwards makes the system
        // move the window as if its title bar were dragged.
        const LRESULT result = Dialog::WindowProc(message, wp, lp);
        if (drag_by_body_)
            PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, lp);
        return result;
    }
    case WM_CTLCOLORSTATIC: {
        wchar_t name[32] = {};
        GetClassNameW(reinterpret_cast<HWND>(lp), name, 32);
        // Trackbars keep the default handling; other statics draw on a transparent background with
        // a null brush, so the bitmap shows through.
        if (!transparent_statics_ || lstrcmpiW(name, L"msctls_trackbar32") == 0)
            break;
        SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    default:
        break;
    }
    return Dialog::WindowProc(message, wp, lp);
}

} // namespace quillon
