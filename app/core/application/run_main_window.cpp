// The program's main window: CKestrinDlg, whose destruction carries out a
// restart asked for by the settings.
#include "app/core/application/kestrin_app.h"
#include "app/core/application/restart.h"
#include "app/core/main_window/kestrin_dlg.h"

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
    CKestrinDlg dialog;
    dialog.SetDestroyHook(&RestartWhenAsked);
    dialog.SetUpdateThreadProc(&CKestrinDlg::UpdateThread);
    app.m_pMainWnd = &dialog;
    const INT_PTR result = dialog.DoModal();
    app.m_pMainWnd = nullptr;
    return result;
}

} // namespace kestrin
