// What the play bar reaches of the main window.
#include "app/core/main_window/kestrin_dlg.h"
#include "app/core/video_file_manager.h"
#include "app/dialogs/video_group_dlg.h"

namespace kestrin {

RecordStore& CKestrinDlg::BarSections()
{
    return *m_pStore;
}

VideoWindowControl& CKestrinDlg::BarVideoWindow()
{
    return m_videoGroup->VideoWindow();
}

bool CKestrinDlg::IsSlicePreviewShown()
{
    return m_pSliceUp && m_bThumbnails;
}

} // namespace kestrin
