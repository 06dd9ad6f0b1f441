/*
 * Hosts one month calendar control in a pop-up that it resizes to the calendar's client area and
 * never paints itself. Its owner receives each day selection through the calendar's MCN_SELECT
 * notification, which OnNotify catches and OnSelect passes on. The window hides after a choice and
 * whenever it is deactivated.
 */
#include "app/dialogs/pop_month_cal_dlg.h"

#include <commctrl.h>

namespace kestrin {

CPopMonthCalDlg::CPopMonthCalDlg() : Dialog(IDD, nullptr)
{
}

BOOL CPopMonthCalDlg::OnInitDialog()
{
    Dialog::OnInitDialog();
    ModifyStyle(0, WS_CLIPCHILDREN);
    // The calendar is created at a placeholder rectangle. The dialog is then resized to whatever
    // client size the calendar has.
    if (!m_calendar.Create(RECT{0, 0, 120, 24}, Handle()))
        return FALSE;
    const RECT size = m_calendar.GetClientRect();
    SetWindowPos(nullptr, 0, 0, size.right, size.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

LRESULT CPopMonthCalDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT:
        ValidateRect(Handle(), nullptr); // the calendar covers the window
        return 0;
    case WM_NCACTIVATE:
        // A WM_NCACTIVATE with wp of zero means the window is losing activation, so it hides
        // before the default handling runs.
        if (IsWindow() && !wp)
            ShowWindow(SW_HIDE);
        return Default();
    default:
        return Dialog::WindowProc(message, wp, lp);
    }
}

bool CPopMonthCalDlg::OnNotify(NMHDR* header, LRESULT* result)
{
    // Only the selection notification from the calendar's own id is handled here; all other
    // notifications go to the base dialog.
    if (header->idFrom == CSimpleMonthCalCtrl::kControlId && header->code == static_cast<UINT>(MCN_SELECT)) {
        OnSelect(header, result);
        return true;
    }
    return Dialog::OnNotify(header, result);
}

// The owner reads the chosen day before the calendar hides: the record goes
// on unchanged, sent.
void CPopMonthCalDlg::OnSelect(NMHDR* header, LRESULT* result)
{
    // SendMessageW returns only after the owner has handled the notification, so the owner reads
    // the date while the calendar is still shown.
    SendMessageW(GetParent(), WM_NOTIFY, CSimpleMonthCalCtrl::kControlId, reinterpret_cast<LPARAM>(header));
    ShowWindow(SW_HIDE);
    *result = 0;
}

} // namespace kestrin
