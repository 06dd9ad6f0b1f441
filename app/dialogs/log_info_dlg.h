// The recorder's device log: one row per item of the library's log list, in
// the order of the log's index, with its time, type, event, user and detail.
#pragma once

#include "app/controls/skin_button.h"
#include "app/dialogs/transfer_list.h"
#include "diskaccess/dornick_api.h"

namespace kestrin {

class CLogInfoDlg : public CTransferListDlg
{
  public:
    enum : UINT {
        IDD = 121,
        IDC_LIST = 1031,
    };

    // The list stays the library's; it outlives the dialog.
    CLogInfoDlg(HWND parent, const LogList& log);

    CxSkinButton m_btnOK;

  protected:
    BOOL OnInitDialog() override;

  private:
    bool CreateOkButton();
    void FillRows();
    void SetProgress(int row, int column, int value) override;

    const LogList& m_log;
};

// The title bar's device log: reads the log afresh into *list (freeing the
// previous one) and shows it over owner, or the "NO Log" box when nothing
// was read.
void ShowDeviceLog(HWND owner, LogList** list);

} // namespace kestrin
