// The transfer list: one row per file of a running download or clip cut
// with its state. The main window keeps one per mode, shows it for each
// transfer and hides it in between; Cancel stops the transfer.
#pragma once

#include "app/controls/skin_button.h"
#include "app/dialogs/transfer_list.h"

#include <atomic>
#include <functional>

namespace kestrin {

class CDownLoadDlg : public CTransferListDlg
{
  public:
    enum : UINT {
        IDD = 117,
        IDC_LIST = 1129,
    };
    enum : int {
        kModeDownload = 1,
        kModeCut = 2,
    };
    explicit CDownLoadDlg(HWND parent);

    // Stops the running transfer of the dialog's mode; true when one was
    // stopped.
    void SetStopTransfer(std::function<bool()> stop) { m_stopTransfer = std::move(stop); }

    // Set from worker threads as well as this one.
    std::atomic<int> m_bClosed{0};
    std::atomic<int> m_bDownloadFinished{0};
    std::atomic<int> m_bCutFinished{0};
    CxSkinButton m_btnCancel;
    int m_nMode = kModeDownload;

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnShowWindow(BOOL show, UINT status) override;

  private:
    void OnCancelTransfer();
    void SetProgress(int row, int column, int value) override;
    // The transfer ended whole: the list hides and counts as closed.
    void OnTransferEnded() override;

    std::function<bool()> m_stopTransfer;
};

} // namespace kestrin
