// Thin window objects for the system's controls: each creates its control
// class and wraps the messages the program sends it.
#pragma once

#include "platform/ui/window.h"

#include <commctrl.h>

namespace ui {

class Button : public Window
{
  public:
    bool Create(const wchar_t* text, DWORD style, const RECT& rect, HWND parent, UINT id)
    {
        return CreateEx(0, L"BUTTON", text, style, rect, parent, id);
    }
    // BM_GETSTATE returns a set of state flags, not just pushed or not.
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    // BM_SETSTATE only draws the button pushed or released; it sends no click.
    void SetState(bool pushed) { SendMessage(BM_SETSTATE, pushed); }
};

class Static : public Window
{
  public:
    bool Create(const wchar_t* text, DWORD style, const RECT& rect, HWND parent, UINT id = 0xFFFF)
    {
        return CreateEx(0, L"STATIC", text, style, rect, parent, id);
    }
};

class Edit : public Window
{
  public:
    bool Create(DWORD style, const RECT& rect, HWND parent, UINT id)
    {
        // Created with empty text; the text is set through the window afterwards.
        return CreateEx(0, L"EDIT", L"", style, rect, parent, id);
    }
    void GetSel(int* start, int* end) const
    {
        DWORD s = 0, e = 0;
        // EM_GETSEL writes the start and end as DWORDs through the two pointers; end is the
        // position just after the last selected character.
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        *start = static_cast<int>(s);
        *end = static_cast<int>(e);
    }
    // Start 0 with end -1 selects all the text; start -1 removes the selection.
    void SetSel(int start, int end) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
};

class ComboBox : public Window
{
  public:
    bool Create(DWORD style, const RECT& rect, HWND parent, UINT id)
    {
        return CreateEx(0, L"COMBOBOX", L"", style, rect, parent, id);
    }
    int AddString(const wchar_t* text)
    {
        // Replies with the zero-based index of the new string, or a negative error code; in a
        // sorted box the string goes into its sorted place.
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // -1 (CB_ERR) when nothing is selected.
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
};

class ListCtrl : public Window
{
  public:
    bool Create(DWORD style, const RECT& rect, HWND parent, UINT id)
    {
        return CreateEx(0, WC_LISTVIEWW, L"", style, rect, parent, id);
    }
    int InsertColumn(int index, const wchar_t* heading, int format, int width);
    int InsertItem(int index, const wchar_t* text);
    bool SetItemText(int item, int sub_item, const wchar_t* text);
    WideString GetItemText(int item, int sub_item) const;
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    bool SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const
    {
        // Only the bits in mask come back; the rest are 0.
        return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(item), mask));
    }
    // The check box state: 1 unchecked, 2 checked (state image 0 or 1).
    bool GetCheck(int item) const { return GetItemState(item, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2); }
    // Item -1: every item.
    bool SetCheck(int item, bool check)
    {
        // Has a visible effect only on a list that shows check boxes, for example one with the
        // LVS_EX_CHECKBOXES extended style.
        return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
    }
    LPARAM GetItemData(int item) const;
    bool SetItemData(int item, LPARAM data);
    // False when there is no such column.
    bool GetColumnWidth(int column, int* width) const;
    bool GetSubItemRect(int item, int sub_item, int code, RECT* rect) const
    {
        // LVM_GETSUBITEMRECT reads its inputs from the rectangle: top is the sub-item, left the
        // LVIR_ portion code. On success it overwrites the whole rectangle with client
        // coordinates.
        rect->top = sub_item;
        rect->left = code;
        return SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)) != 0;
    }
    bool GetItemRect(int item, int code, RECT* rect) const
    {
        // The portion code goes in left, and the message replaces the rectangle with the item's
        // bounds.
        rect->left = code;
        return SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)) != 0;
    }
    HWND GetHeaderCtrl() const { return reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)); }
    HIMAGELIST GetImageList(int which) const
    {
        // which selects the normal, small or state image list (LVSIL_ values).
        return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(which)));
    }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    // Index of the topmost visible item in list or report view; 0 in the icon views.
    int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
};

// A tooltip whose tools are whole windows.
class ToolTipCtrl : public Window
{
  public:
    bool Create(HWND owner);
    bool AddTool(HWND tool, const wchar_t* text);
    void UpdateTipText(HWND tool, const wchar_t* text);
    void Activate(bool active) { SendMessage(TTM_ACTIVATE, active); }
    // ms goes into the low word of the LPARAM, so a delay above 65535 ms is cut to 16 bits.
    void SetInitialDelay(int ms) { SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(ms, 0)); }
    // Tools are added without TTF_SUBCLASS, so the tooltip learns of mouse movement over them only
    // through the messages passed here.
    void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }

  private:
    TOOLINFOW Tool(HWND tool, const wchar_t* text) const;
};

} // namespace ui
