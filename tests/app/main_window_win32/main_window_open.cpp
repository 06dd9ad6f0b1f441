/*
 * Creates the main window, using the given panel calls when any are passed, and shows it; closing
 * destroys it, drops the object and pumps what the close posted.
 */
#include "main_window_open.h"

#include "main_window_support.h"

namespace main_window_test {

std::unique_ptr<kestrin::CKestrinDlg> OpenMainWindow(kestrin::MainPanelCalls* panels)
{
    std::unique_ptr<kestrin::CKestrinDlg> dialog(new kestrin::CKestrinDlg);
    // This is set before Create so that panels made during creation already use these calls.
    if (panels)
        dialog->SetPanelCalls(panels);
    if (!dialog->Create(nullptr))
        return nullptr;
    dialog->ShowWindow(SW_SHOW);
    return dialog;
}

void CloseMainWindow(std::unique_ptr<kestrin::CKestrinDlg>& dialog)
{
    if (!dialog)
        return;
    if (dialog->IsWindow()) {
        if (dialog->IsWindowVisible()) // not closed by the test itself
            dialog->SendMessage(WM_CLOSE);
        dialog->DestroyWindow();
    }
    dialog.reset();
    Pump(20);
}

} // namespace main_window_test
