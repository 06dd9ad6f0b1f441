// What the transfer dialogs share: their report lists with columns sized in
// percents of the list, and the row messages the main window sends them.
#pragma once

#include "app/controls/skin_list_ctrl.h"

#include <windows.h>

namespace kestrin {

struct ListColumn
{
    const wchar_t* key; // of the dialog's language section
    int percent;        // of the list's width less its scroll bar
};

// Makes the list in rect (with its bars) and its columns.
bool CreateTransferList(CSkinListCtrl& list, HWND parent, UINT id, const RECT& rect, const wchar_t* section,
                        const ListColumn* columns, int count);
// WM_LIST_ADD_ROW and WM_LIST_CLEAR; true when the message was one.
bool HandleListRowMessage(CSkinListCtrl& list, UINT message, WPARAM wp, LPARAM lp);
// A posted WM_LIST_SET_PROGRESS: the row and the column.
inline int ProgressRow(WPARAM wp)
{
    return LOWORD(wp);
}
inline int ProgressColumn(WPARAM wp)
{
    return HIWORD(wp);
}

} // namespace kestrin
