/*
 * Out-of-line list-view and tooltip methods. Each fills a zeroed LVCOLUMNW, LVITEMW or TOOLINFOW
 * with only the fields its message reads and sends it to the control. It then hands back the
 * control's reply as an int, a bool or a string. The const_casts exist because these structs take
 * non-const text pointers; the insert and set messages only read them. Tool builds the one
 * TOOLINFOW shape that AddTool and UpdateTipText both use, so both name the same tool.
 */
#include "platform/ui/controls.h"

#include <vector>

namespace ui {
namespace {

// Buffer length in wchar_t for GetItemText, including the terminator, so longer item text comes
// back cut to 259 characters.
constexpr int kTextCapacity = 260;

} // namespace

int ListCtrl::InsertColumn(int index, const wchar_t* heading, int format, int width)
{
    // Zeroed so that every field and mask bit not set below is 0.
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    column.fmt = format;
    column.cx = width;
    column.pszText = const_cast<wchar_t*>(heading);
    // The control replies with the new column's index, or -1 when the insert fails.
    return static_cast<int>(
        SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)));
}

int ListCtrl::InsertItem(int index, const wchar_t* text)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<wchar_t*>(text);
    // Replies with the new item's index, or -1 on failure; in a sorted list the index can differ
    // from the one requested.
    return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

bool ListCtrl::SetItemText(int item_index, int sub_item, const wchar_t* text)
{
    // No mask is needed: LVM_SETITEMTEXTW takes the item in wParam and reads only iSubItem and
    // pszText; sub-item 0 is the item's label.
    LVITEMW item{};
    item.iSubItem = sub_item;
    item.pszText = const_cast<wchar_t*>(text);
    return SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(item_index), reinterpret_cast<LPARAM>(&item)) != 0;
}

WideString ListCtrl::GetItemText(int item_index, int sub_item) const
{
    // Zeroed so that when the message copies nothing (no such item) the result is an empty string.
    wchar_t text[kTextCapacity] = {};
    LVITEMW item{};
    item.iSubItem = sub_item;
    item.pszText = text;
    item.cchTextMax = kTextCapacity;
    SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(item_index), reinterpret_cast<LPARAM>(&item));
    return WideString(text);
}

bool ListCtrl::SetItemState(int item_index, UINT state, UINT mask)
{
    // Only the bits set in mask change; SetCheck relies on this to touch just the state-image
    // bits, and an item index of -1 applies the change to every item.
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    return SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item_index), reinterpret_cast<LPARAM>(&item)) != 0;
}

LPARAM ListCtrl::GetItemData(int item_index) const
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = item_index;
    SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.lParam;
}

bool ListCtrl::SetItemData(int item_index, LPARAM data)
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = item_index;
    item.lParam = data;
    return SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != 0;
}

// width is written only when the column exists; on false it keeps whatever the caller had.
bool ListCtrl::GetColumnWidth(int column_index, int* width) const
{
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    if (!SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(column_index), reinterpret_cast<LPARAM>(&column)))
        return false;
    *width = column.cx;
    return true;
}

TOOLINFOW ToolTipCtrl::Tool(HWND tool, const wchar_t* text) const
{
    TOOLINFOW info{};
    // The size every version of the control accepts.
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    // With TTF_IDISHWND, uId holds the tool's own window handle, so the tip covers that whole
    // window and needs no rectangle.
    info.uFlags = TTF_IDISHWND;
    // The tool is keyed by its parent, or by itself when it has none; AddTool and UpdateTipText
    // must both go through here so the hwnd and uId pair matches.
    info.hwnd = ::GetParent(tool) ? ::GetParent(tool) : tool;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = const_cast<wchar_t*>(text);
    return info;
}

bool ToolTipCtrl::Create(HWND owner)
{
    // A default rectangle, since a tooltip sizes and places itself when it shows.
    const RECT none{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    // TTS_ALWAYSTIP shows tips even while the owner's window is not active.
    if (!CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, none, owner, 0))
        return false;
    // Puts the new tooltip at the top of the z-order again, without moving, sizing or activating
    // it.
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

bool ToolTipCtrl::AddTool(HWND tool, const wchar_t* text)
{
    TOOLINFOW info = Tool(tool, text);
    return SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

void ToolTipCtrl::UpdateTipText(HWND tool, const wchar_t* text)
{
    TOOLINFOW info = Tool(tool, text);
    // The control finds the tool by the same hwnd and uId that AddTool registered and gives no
    // reply.
    SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

} // namespace ui
