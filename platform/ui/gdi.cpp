/*
 * Out-of-line members of the GDI wrappers: a solid fill, text measurement, and bitmap loading or
 * creation. The bitmap members hand each new handle to the owning base, which deletes any earlier
 * bitmap first.
 */
#include "platform/ui/gdi.h"

#include "platform/ui/resources.h"

namespace ui {

void Dc::FillSolidRect(const RECT& rect, COLORREF colour)
{
    // ExtTextOut with ETO_OPAQUE and no text paints the rectangle in the background colour, so
    // that colour is swapped in and the previous one put back.
    const COLORREF previous = ::SetBkColor(dc_, colour);
    ::ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(dc_, previous);
}

TEXTMETRICW Dc::GetTextMetrics() const
{
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc_, &metrics);
    return metrics;
}

SIZE Dc::GetTextExtent(const wchar_t* text, int length) const
{
    SIZE size{};
    GetTextExtentPoint32W(dc_, text, length, &size);
    return size;
}

bool Bitmap::LoadBitmap(UINT id)
{
    // A failed load gives a null handle, so the object ends empty and any bitmap it held before is
    // already deleted.
    Attach(::LoadBitmapW(ResourceModule(), MAKEINTRESOURCEW(id)));
    return !IsEmpty();
}

bool Bitmap::CreateCompatibleBitmap(HDC dc, int width, int height)
{
    Attach(::CreateCompatibleBitmap(dc, width, height));
    return !IsEmpty();
}

SIZE Bitmap::GetSize() const
{
    BITMAP info{};
    // GetObjectW also fails for a handle that is no bitmap, and that gives (0, 0) as well.
    if (IsEmpty() || !GetObjectW(Handle(), sizeof info, &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

} // namespace ui
