/*
 * A message hook on this thread records each device-state, list-progress and transfer-end message
 * as it is taken off the queue, into whichever PostedWatch is live through g_watch. The
 * constructor installs the hook and publishes itself, and the destructor unhooks and clears the
 * pointer, so a second watch would replace the first. Tests then query the recorded messages for
 * transfer ends and per-cell values. ReadDetailRows clicks a cell and lets a thread timer, firing
 * inside the detail dialog's modal loop, copy its rows and close it.
 */
#include "transfer_watch.h"

#include "app/core/app_messages.h"
#include "app/core/settings.h"
#include "main_window_support.h"

#include <commctrl.h>

namespace transfers_test {

namespace {

constexpr int kDetailRows = 1115;
constexpr int kDetailColumn = 3;

PostedWatch* g_watch = nullptr;

LRESULT CALLBACK RecordPosted(int code, WPARAM wp, LPARAM lp)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lp);
    // The hook also sees peeks that leave a message queued; keeping only PM_REMOVE records each
    // message once.
    if (code == HC_ACTION && wp == PM_REMOVE && g_watch &&
        (msg->message == kestrin::WM_DEVICE_STATE || msg->message == kestrin::WM_LIST_SET_PROGRESS ||
         msg->message == kestrin::WM_TRANSFER_DONE))
        g_watch->posted.push_back({msg->hwnd, msg->message, msg->wParam, msg->lParam});
    return CallNextHookEx(nullptr, code, wp, lp);
}

// The rows of the detail dialog, read from inside its modal loop, which
// then closes it.
std::vector<std::wstring> g_detail;

void CALLBACK ReadDetailDialog(HWND, UINT, UINT_PTR, DWORD)
{
    const std::wstring title = kestrin::GetLangString(L"DetailDLG", L"DetailTitle", L"").str();
    HWND window = FindWindowW(nullptr, title.c_str());
    // The timer ticks every 50 ms until it is killed; once rows were taken, later ticks do
    // nothing.
    if (!window || !g_detail.empty())
        return;
    const HWND rows = GetDlgItem(window, kDetailRows);
    for (int row = 0, count = static_cast<int>(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0)); row < count;
         ++row)
        g_detail.push_back(ItemText(rows, row, 0) + L"|" + ItemText(rows, row, 1));
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
}

} // namespace

PostedWatch::PostedWatch()
    : hook_(SetWindowsHookExW(WH_GETMESSAGE, &RecordPosted, nullptr, GetCurrentThreadId()))
{
    g_watch = this;
}

PostedWatch::~PostedWatch()
{
    UnhookWindowsHookEx(hook_);
    g_watch = nullptr;
}

bool PostedWatch::TransferDone(int kind) const
{
    for (const Posted& p : posted)
        if (p.message == kestrin::WM_TRANSFER_DONE && LOWORD(p.lp) == kind)
            return true;
    return false;
}

std::vector<int> PostedWatch::ColumnValues(int row, int column, HWND* list_window) const
{
    std::vector<int> values;
    for (const Posted& p : posted)
        if (p.message == kestrin::WM_LIST_SET_PROGRESS && LOWORD(p.wp) == row && HIWORD(p.wp) == column) {
            // The low word is read as signed so a posted -1 (0xFFFF) stays -1 rather than 65535.
            values.push_back(static_cast<short>(LOWORD(p.lp))); // the value, without the list's run
            if (list_window)
                *list_window = p.window;
        }
    return values;
}

std::wstring ItemText(HWND list, int row, int column)
{
    wchar_t text[260] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 260;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

std::vector<std::wstring> ReadDetailRows(HWND list, int row)
{
    RECT cell{};
    // On input LVM_GETSUBITEMRECT reads the subitem index from top and the rectangle kind from
    // left.
    cell.top = kDetailColumn;
    cell.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
    g_detail.clear();
    // With no window, the timer callback runs from any loop on this thread, including the dialog's
    // modal one.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &ReadDetailDialog);
    const POINT at{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    main_window_test::PumpUntil([] { return !g_detail.empty(); });
    KillTimer(nullptr, timer);
    return g_detail;
}

} // namespace transfers_test
