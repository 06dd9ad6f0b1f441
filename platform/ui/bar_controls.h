// Thin window objects for the progress bar, the tab control and the header
// control: each creates its control class and wraps the messages the
// program sends it.
#pragma once

#include "platform/ui/window.h"

#include <commctrl.h>

namespace ui {

class ProgressCtrl : public Window
{
  public:
    bool Create(DWORD style, const RECT& rect, HWND parent, UINT id)
    {
        return CreateEx(0, PROGRESS_CLASSW, L"", style, rect, parent, id);
    }
    // PBM_SETRANGE32 takes full 32-bit limits in wParam and lParam, unlike the 16-bit pair of
    // PBM_SETRANGE.
    void SetRange(int lower, int upper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    void GetRange(int* lower, int* upper) const
    {
        PBRANGE range{};
        // wParam TRUE asks for the low limit as the return value; the PBRANGE it fills gives both
        // limits.
        SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
        *lower = range.iLow;
        *upper = range.iHigh;
    }
    // Returns the previous position.
    int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
};

class TabCtrl : public Window
{
  public:
    bool Create(DWORD style, const RECT& rect, HWND parent, UINT id)
    {
        return CreateEx(0, WC_TABCONTROLW, L"", style, rect, parent, id);
    }
    int InsertItem(int index, const wchar_t* text);
    int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
    // -1 when no tab is selected.
    int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    // Returns the previously selected index, or -1.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index))); }
    // Cut to 259 characters.
    WideString GetItemText(int index) const;
};

// Declares no Create of its own, unlike the other two wrappers.
class HeaderCtrl : public Window
{
  public:
    int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
    // The caller sets item->mask to choose the fields filled in; false when the message fails.
    bool GetItem(int index, HDITEMW* item) const
    {
        return SendMessage(HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)) != 0;
    }
    bool SetItem(int index, const HDITEMW& item)
    {
        return SendMessage(HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != 0;
    }
    // All zero when HDM_GETITEMRECT fails, as for an index past the last item.
    RECT GetItemRect(int index) const
    {
        RECT rect{};
        SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    // -1 when there is no such item.
    int GetItemImage(int index) const;
    void SetItemImage(int index, int image);
};

} // namespace ui
