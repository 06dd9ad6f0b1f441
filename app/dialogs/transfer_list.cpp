#include "app/dialogs/transfer_list.h"

#include "app/core/app_messages.h"
#include "app/core/settings.h"

namespace kestrin {

bool CreateTransferList(CSkinListCtrl& list, HWND parent, UINT id, const RECT& rect, const wchar_t* section,
                        const ListColumn* columns, int count)
{
    if (!list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, rect, parent,
                     id))
        return false;
    list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    const int width = rect.right - rect.left - list.m_nVScrollWidth;
    for (int i = 0; i < count; ++i)
        list.InsertColumn(i, GetLangString(section, columns[i].key, L""), LVCFMT_LEFT,
                          width * columns[i].percent / 100);
    list.MoveWithScrollBars(rect);
    return true;
}

bool HandleListRowMessage(CSkinListCtrl& list, UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_LIST_ADD_ROW:
        list.InsertItem(static_cast<int>(wp), reinterpret_cast<const wchar_t*>(lp));
        return true;
    case WM_LIST_CLEAR:
        list.SendMessage(LVM_DELETEALLITEMS);
        return true;
    default:
        return false;
    }
}

} // namespace kestrin
