/*
 * Saves a window's screen image as a BMP file. SaveWindowToBitmap copies the window, frame
 * included, into a compatible bitmap, scaled if asked. BitmapToDib turns that bitmap into one
 * packed DIB block through two GetDIBits calls. WriteDibFile writes a file header and then the
 * block. Each function frees the GDI objects and handles it made before returning, and a failure
 * gives FALSE or null.
 */
#include "mapcontrol/map_bitmap.h"

#include "mapcontrol/model/dib_layout.h"

#include <vector>

namespace quillon {
namespace {

// Builds a logical palette from the first 255 system palette entries; 0x300 is the LOGPALETTE
// version Windows expects.
HPALETTE SystemPalette(HDC dc)
{
    constexpr int kEntries = 255;
    std::vector<BYTE> block(sizeof(LOGPALETTE) + kEntries * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = kEntries;
    GetSystemPaletteEntries(dc, 0, kEntries, palette->palPalEntry);
    return CreatePalette(palette);
}

DWORD PackedSize(const BITMAPINFOHEADER& header)
{
    // Header, then four bytes per colour table entry, then the pixels. A 40-byte header with n
    // entries and a 1000-byte image gives 1040 + 4n.
    return header.biSize + 4 * DibColourEntries(header.biBitCount) + header.biSizeImage;
}

} // namespace

BOOL SaveWindowToBitmap(int height, int width, const wchar_t* file, HWND window)
{
    HDC window_dc = GetWindowDC(window);
    if (!window_dc)
        return FALSE;
    HDC memory = CreateCompatibleDC(window_dc);
    RECT rect;
    GetWindowRect(window, &rect);
    const int own_width = rect.right - rect.left, own_height = rect.bottom - rect.top;
    // -1 keeps the window's own size; other values make StretchBlt scale the capture to them.
    if (width == -1)
        width = own_width;
    if (height == -1)
        height = own_height;
    HBITMAP bitmap = CreateCompatibleBitmap(window_dc, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    StretchBlt(memory, 0, 0, width, height, window_dc, 0, 0, own_width, own_height, SRCCOPY);
    HPALETTE palette =
        (GetDeviceCaps(window_dc, RASTERCAPS) & RC_PALETTE) ? SystemPalette(window_dc) : nullptr;
    // The bitmap is deselected before BitmapToDib because GetDIBits needs a bitmap that no DC
    // holds.
    SelectObject(memory, previous);
    HGLOBAL packed = BitmapToDib(bitmap, BI_RGB, palette);
    BOOL written = FALSE;
    if (packed) {
        written = WriteDibFile(packed, file);
        GlobalFree(packed);
    }
    if (palette)
        DeleteObject(palette);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, window_dc);
    return written;
}

HGLOBAL BitmapToDib(HBITMAP bitmap, DWORD compression, HPALETTE palette)
{
    if (!palette)
        palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    BITMAP info{};
    if (!GetObjectW(bitmap, sizeof info, &info))
        return nullptr;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = info.bmWidth;
    header.biHeight = info.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(16 * info.bmPlanes);
    header.biCompression = compression;
    const DWORD colours = DibColourEntries(header.biBitCount);

    HDC screen = GetDC(nullptr);
    // The palette is realised on the screen DC so that GetDIBits maps colours through it. done
    // restores the old palette and releases the DC on every exit.
    HPALETTE old_palette = SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
    auto done = [&](HGLOBAL block) {
        SelectPalette(screen, old_palette, FALSE);
        ReleaseDC(nullptr, screen);
        return block;
    };
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, header.biSize + 4 * colours);
    if (!block)
        return done(nullptr);
    auto* head = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    *head = header;
    // The first pass has no pixel buffer, so GetDIBits only completes the header, which is then
    // read back into header.
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(header.biHeight), nullptr,
              reinterpret_cast<BITMAPINFO*>(head), DIB_RGB_COLORS);
    header = *head;
    GlobalUnlock(block);
    // A zero image size is computed from the dimensions, so PackedSize still covers the pixels.
    if (header.biSizeImage == 0)
        header.biSizeImage =
            DibImageSize(header.biWidth, header.biHeight, header.biBitCount, compression != BI_RGB);
    // The block may move when it grows, so it is locked again and the header rewritten before the
    // second pass fills the pixels after the colour table.
    HGLOBAL grown = GlobalReAlloc(block, PackedSize(header), GMEM_MOVEABLE);
    if (!grown) {
        GlobalFree(block);
        return done(nullptr);
    }
    block = grown;
    head = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    *head = header;
    BYTE* pixels = reinterpret_cast<BYTE*>(head) + header.biSize + 4 * colours;
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(header.biHeight), pixels,
                               reinterpret_cast<BITMAPINFO*>(head), DIB_RGB_COLORS);
    GlobalUnlock(block);
    // Copying no rows counts as failure, and the block is freed here.
    if (rows == 0) {
        GlobalFree(block);
        return done(nullptr);
    }
    return done(block);
}

BOOL WriteDibFile(HGLOBAL packed, const wchar_t* file)
{
    HANDLE out = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return FALSE;
    const auto* head = static_cast<const BITMAPINFOHEADER*>(GlobalLock(packed));
    const DWORD size = PackedSize(*head);
    const auto file_header = BmpFileHeader(size, DibColourEntries(head->biBitCount));
    DWORD written_header = 0, written_image = 0;
    // Both writes must succeed and write every byte; && stops at the first failed write.
    const bool whole = WriteFile(out, file_header.data(), kBmpFileHeaderSize, &written_header, nullptr) &&
                       WriteFile(out, head, size, &written_image, nullptr) &&
                       written_header == kBmpFileHeaderSize && written_image == size;
    GlobalUnlock(packed);
    CloseHandle(out);
    if (!whole)
        DeleteFileW(file); // no half picture left behind
    return whole ? TRUE : FALSE;
}

} // namespace quillon
