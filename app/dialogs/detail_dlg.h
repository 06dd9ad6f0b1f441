// The failures the watermark check found in one file: each failure's kind
// and the time of its frame. Shown modally over the watermark list.
#pragma once

#include "app/core/transfers/water_mark_check.h"
#include "app/dialogs/transfer_list.h"

namespace kestrin {

class CDetailDlg : public CTransferListDlg
{
  public:
    enum : UINT {
        IDD = 115,
        IDC_LIST = 1115,
    };

    // The failures are not copied: they outlive the dialog.
    CDetailDlg(const WaterMarkFailures& failures, HWND parent);

  protected:
    BOOL OnInitDialog() override;

  private:
    const WaterMarkFailures& m_failures;
};

} // namespace kestrin
