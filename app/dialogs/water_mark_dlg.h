// The watermark check's list: one row per file with its percent, its
// verdict and a Detail cell that opens the file's failures.
#pragma once

#include "app/controls/skin_button.h"
#include "app/dialogs/transfer_list.h"

#include <atomic>
#include <functional>

namespace kestrin {

class CWaterMarkCheck;

class CWaterMarkDlg : public CTransferListDlg
{
  public:
    enum : UINT {
        IDD = 114,
        IDC_LIST = 1114,
    };
    CWaterMarkDlg(HWND parent, const CWaterMarkCheck& check);

    // Stops the running check.
    void SetStopCheck(std::function<void()> stop) { m_stopCheck = std::move(stop); }

    CxSkinButton m_btnOK, m_btnCancel;
    std::atomic<int> m_bClosed{0};

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    void OnClose() override;
    void OnShowWindow(BOOL show, UINT status) override;

  private:
    bool CreateButtons();
    void SetProgress(int row, int column, int value) override;
    // The last file ended: Cancel is disabled and OK enabled.
    void OnTransferEnded() override;
    void OnListClick(POINT point);

    const CWaterMarkCheck& m_check;
    std::function<void()> m_stopCheck;
};

} // namespace kestrin
