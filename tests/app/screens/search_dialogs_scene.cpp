// The search filter dialog with its time range ticked and the search source
// dialog beside it, in English: labels, combos, date-time fields, the edit
// with the vehicle disk's text and the skinned buttons.
#include "app/core/language.h"
#include "app/dialogs/serch_dlg.h"
#include "app/dialogs/video_filter_dlg.h"
#include "scenes.h"

namespace screens {

int SearchDialogsScene(Phases& phases)
{
    kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
    kestrin::CVideoFilterDlg filter;
    kestrin::CSerchDlg source;
    if (!filter.Create() || !source.Create())
        return 2;
    filter.SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    source.SetWindowPos(nullptr, 480, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    SendMessageW(filter.GetDlgItem(kestrin::CVideoFilterDlg::IDC_TIME_CHECK), BM_CLICK, 0, 0);
    const POINT label = ScreenPoint(filter, 60, 50);
    phases.Varied("filter-labels", RECT{label.x, label.y, label.x + 90, label.y + 14}, 2);
    phases.Skin("find-skin", ScreenPoint(filter.m_btnOK, 6, 6), 250, true);
    const POINT edit = ScreenPoint(source.m_edtSource, 2, 2);
    phases.Varied("source-text", RECT{edit.x, edit.y, edit.x + 60, edit.y + 14}, 2);
    return phases.Shoot() ? 0 : 1;
}

} // namespace screens
