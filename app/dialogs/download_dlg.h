// The transfer list: one row per file of a running download or clip cut
// with its state. The main window keeps one per mode, shows it for each
// transfer and hides it in between; Cancel stops the transfer.
#pragma once

#include "app/controls/skin_button.h"
#include "app/controls/skin_list_ctrl.h"
#include "app/core/common_dlg.h"

#include <atomic>
#include <functional>

namespace kestrin {

class CDownLoadDlg : public CCommonDlg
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
    // Posted from a worker's thread when its transfer ended whole: the
    // list hides and counts as closed.
    static constexpr UINT kTransferEndedMessage = WM_APP + 1;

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
    CSkinListCtrl m_list;

  protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnShowWindow(BOOL show, UINT status) override;

  private:
    void OnCancelTransfer();
    void SetProgress(int row, int column, int value);

    std::function<bool()> m_stopTransfer;
};

} // namespace kestrin
