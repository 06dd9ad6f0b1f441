// The map saved as a picture: a window's screen image as a packed 16-bit
// device-independent bitmap, written as a BMP file.
#pragma once

#include <windows.h>

namespace quillon {

// Captures the window with its frame (-1: its own width or height) and
// writes it to file; 1 when the file was written, else 0.
BOOL SaveWindowToBitmap(int height, int width, const wchar_t* file, HWND window);
// The bitmap as a packed image (header, colour table, bottom-up pixels) in
// one global block that the caller frees, or null.
HGLOBAL BitmapToDib(HBITMAP bitmap, DWORD compression, HPALETTE palette);
// The 14-byte file header, then the packed image; 0 (and no file) when it
// cannot be written whole.
BOOL WriteDibFile(HGLOBAL packed, const wchar_t* file);

} // namespace quillon
