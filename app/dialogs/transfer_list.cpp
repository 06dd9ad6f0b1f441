/*
 * Shared plumbing of the transfer dialogs: list creation with percent-sized columns, row messages,
 * check cells, and run-tagged message routing. Each run's number is packed into the high word of a
 * cell's lParam and carried in the end message's wParam. WindowProc drops messages whose run is
 * not the current one, so late posts from an older worker do not touch a dialog reopened for a new
 * run.
 */
#include "app/dialogs/transfer_list.h"

#include "app/core/app_messages.h"
#include "app/core/settings.h"
#include "app/core/window_placement.h"

namespace kestrin {

namespace {

// Only the low 16 bits are compared; run 65537 matches 1.
bool IsOfRun(LPARAM progress, unsigned run)
{
    return HIWORD(progress) == static_cast<WORD>(run);
}

} // namespace

bool CreateTransferList(CSkinListCtrl& list, HWND parent, UINT id, const RECT& rect, const wchar_t* section,
                        const ListColumn* columns, int count)
{
    if (!list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, rect, parent,
                     id))
        return false;
    list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    // The scroll bar's width is taken off first. For a 420-pixel list with a 20-pixel bar, a 25
    // percent column gets 400 * 25 / 100 = 100 pixels.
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
        // wParam is the row index and lParam points to the row's text.
        list.InsertItem(static_cast<int>(wp), reinterpret_cast<const wchar_t*>(lp));
        return true;
    case WM_LIST_CLEAR:
        list.SendMessage(LVM_DELETEALLITEMS);
        return true;
    default:
        return false;
    }
}

// Value 0 gives "Unjuggled" and any other gives "Juggled". Column 0 and columns above 3 get an
// empty text.
void SetCheckCell(CSkinListCtrl& list, const wchar_t* section, int row, int column, int value)
{
    ui::WideString text;
    if (column == 1)
        text.Format(L"%d%%", value);
    else if (column == 2)
        text = GetLangString(section, value == 0 ? L"Unjuggled" : L"Juggled", L"");
    else if (column == 3)
        text = GetLangString(section, L"Detail", L"");
    list.SetItemText(row, column, text);
    ::RedrawWindow(list.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

bool CTransferListDlg::SetUpFrame(int width, int height, const wchar_t* section, const wchar_t* title_key)
{
    // Returns false if the base dialog's set-up fails, before any size or title is set.
    if (!CCommonDlg::OnInitDialog())
        return false;
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CentreWindowOn(Handle(), parent_);
    SetWindowText(GetLangString(section, title_key, L""));
    return true;
}

void CTransferListDlg::PostCell(unsigned row, int column, int value)
{
    // Posted to this dialog's queue, so the cell is set on its own thread; the run is read and
    // tagged at posting time.
    PostMessage(WM_LIST_SET_PROGRESS, MAKEWPARAM(row, column), ProgressOfRun(value, m_nRun));
}

LRESULT CTransferListDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    if (HandleListRowMessage(m_list, message, wp, lp))
        return 0;
    switch (message) {
    case WM_LIST_SET_PROGRESS:
        // The value's word goes through short, so -1 (0xFFFF) arrives as -1 and not 65535.
        if (IsOfRun(lp, m_nRun))
            SetProgress(LOWORD(wp), HIWORD(wp), static_cast<short>(LOWORD(lp)));
        return 0;
    case kTransferEndedMessage:
        // The end message carries the whole run in wParam, so this compares all 32 bits, unlike
        // the cell messages.
        if (static_cast<unsigned>(wp) == m_nRun)
            OnTransferEnded();
        return 0;
    default:
        return CCommonDlg::WindowProc(message, wp, lp);
    }
}

} // namespace kestrin
