/*
 * Out-of-line members of the tab and header wrappers. Each fills a TCITEMW or HDITEMW with only
 * the mask it needs and sends the matching message through the window's SendMessage.
 */
#include "platform/ui/bar_controls.h"

namespace ui {
namespace {

constexpr int kTextCapacity = 260;

} // namespace

int TabCtrl::InsertItem(int index, const wchar_t* text)
{
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(text);
    return static_cast<int>(SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

WideString TabCtrl::GetItemText(int index) const
{
    // The buffer is zeroed, so a failed TCM_GETITEMW returns an empty string; longer text is cut
    // to 259 characters plus the terminator.
    wchar_t text[kTextCapacity] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = kTextCapacity;
    SendMessage(TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return WideString(text);
}

int HeaderCtrl::GetItemImage(int index) const
{
    HDITEMW item{};
    item.mask = HDI_IMAGE;
    // A failed HDM_GETITEMW, as for an index with no item, gives -1.
    if (!GetItem(index, &item))
        return -1;
    return item.iImage;
}

void HeaderCtrl::SetItemImage(int index, int image)
{
    HDITEMW item{};
    item.mask = HDI_IMAGE;
    item.iImage = image;
    SetItem(index, item);
}

} // namespace ui
