// The failures the watermark check found in one file: each failure's kind
// and the time of its frame. Shown modally over the watermark list.
#pragma once

#include "app/controls/skin_list_ctrl.h"
#include "app/core/common_dlg.h"
#include "app/core/transfers/water_mark_check.h"

namespace kestrin {

class CDetailDlg : public CCommonDlg
{
  public:
    enum : UINT {
        IDD = 115,
        IDC_LIST = 1115,
    };

    // The failures are not copied: they outlive the dialog.
    CDetailDlg(const WaterMarkFailures& failures, HWND parent);

    CSkinListCtrl m_list;

  protected:
    BOOL OnInitDialog() override;

  private:
    const WaterMarkFailures& m_failures;
};

} // namespace kestrin
