// The program's main window: CKestrinDlg, whose destruction carries out a
// restart asked for by the settings. A window whose update thread outlived
// its close is left to the process end: the thread still uses it.
#include "app/core/application/kestrin_app.h"
#include "app/core/application/restart.h"
#include "app/core/main_window/kestrin_dlg.h"

#include <memory>

namespace kestrin {

namespace {

void RestartWhenAsked(BOOL restart)
{
    if (restart)
        RestartProgram(theApp);
}

} // namespace

INT_PTR RunMainWindow(CKestrinApp& app)
{
    std::unique_ptr<CKestrinDlg> dialog(new CKestrinDlg);
    dialog->SetDestroyHook(&RestartWhenAsked);
    dialog->SetUpdateThreadProc(&CKestrinDlg::UpdateThread);
    app.m_pMainWnd = dialog.get();
    const INT_PTR result = dialog->DoModal();
    app.m_pMainWnd = nullptr;
    if (dialog->UpdateThreadLeft())
        dialog.release();
    return result;
}

} // namespace kestrin
