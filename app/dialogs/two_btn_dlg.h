// The bar under the recording list: back up the checked recordings of the
// vehicle disk, and find recordings in the search result by the filter
// dialog's choice.
#pragma once

#include "app/controls/skin_button.h"
#include "app/dialogs/file_list_host.h"
#include "app/dialogs/video_filter_choice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi.h"

namespace kestrin {

class CFileListDlg;

class CTwoBtnDlg : public ui::Dialog
{
  public:
    enum : UINT {
        IDD = 113,
        IDC_BACK_UP = 1027,
        IDC_FIND = 1028,
    };

    CTwoBtnDlg(FileListHost& host, CFileListDlg& list);

    // The find button's work once the filter dialog said OK.
    void FindRecordings(const VideoFilterChoice& choice);

    ui::Bitmap m_bmpBackground;
    CxSkinButton m_btnBackUp, m_btnFind;

  protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnCommand(int id, int code, HWND control) override;
    // Esc and Enter in a panel must not end it.
    void OnOK() override {}
    void OnCancel() override {}

  private:
    void LayOut(int width, int height);
    void OnPaint();
    void OnBackUp();
    void OnFind();

    FileListHost& m_host;
    CFileListDlg& m_list;
};

} // namespace kestrin
