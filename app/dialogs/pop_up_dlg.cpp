/*
 * Skips background erasing, hides the pop-up when it loses activation, and passes the app's
 * slider-moved message to OnSliderMoved with the slider's window and the low word of lp as the
 * position; everything else reaches the base dialog.
 */
#include "app/dialogs/pop_up_dlg.h"

#include "app/core/app_messages.h"

namespace kestrin {

LRESULT CPopUpDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_ERASEBKGND:
        return TRUE;
    case WM_NCACTIVATE:
        if (!wp && IsWindow())
            ShowWindow(SW_HIDE);
        break;
    default:
        if (message == kSliderPosChangedMessage) {
            OnSliderMoved(reinterpret_cast<HWND>(wp), LOWORD(lp));
            return 0;
        }
        break;
    }
    return ui::Dialog::WindowProc(message, wp, lp);
}

} // namespace kestrin
