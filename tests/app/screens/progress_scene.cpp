// The update's progress dialog in English at 40 %: the wrapped text, the
// bar and the Cancel button.
#include "app/core/app_messages.h"
#include "app/core/language.h"
#include "app/core/settings.h"
#include "app/dialogs/progress_dlg.h"
#include "scenes.h"

namespace screens {

// Returns 2 when the dialog cannot be created, 1 when no screenshot arrives, and 0 otherwise.
int ProgressScene(Phases& phases)
{
    kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
    kestrin::CProgressDlg dialog;
    if (!dialog.Create())
        return 2;
    dialog.SetWindowPos(nullptr, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // 1000 is the total here, so the position 400 posted below gives the 40 % shown. The appended
    // sentence makes the text long enough to wrap.
    dialog.ShowForDownload(1000,
                           kestrin::LoadText(L"NewVersionDownloading") +
                               L" The installer starts by itself once it has arrived whole.",
                           kestrin::LoadText(L"Info"));
    // Posted, not sent, so it is handled while Shoot pumps messages, before the screenshot is
    // taken.
    PostMessageW(dialog.Handle(), kestrin::WM_PROGRESS_SETPOS, 400, 0);
    const POINT text = ScreenPoint(dialog, 20, 49);
    phases.Varied("text", RECT{text.x, text.y, text.x + 200, text.y + 12}, 3);
    const POINT bar = ScreenPoint(dialog.m_progress, 0, 0);
    phases.Varied("bar", RECT{bar.x, bar.y, bar.x + 290, bar.y + 18}, 3);
    // Skin 250's top half inside the Cancel button.
    phases.Skin("cancel-skin", ScreenPoint(dialog.m_btnCancel, 6, 6), 250, true);
    const POINT cancel = ScreenPoint(dialog.m_btnCancel, 20, 5);
    phases.Varied("cancel-text", RECT{cancel.x, cancel.y, cancel.x + 40, cancel.y + 14}, 3);
    return phases.Shoot() ? 0 : 1;
}

} // namespace screens
