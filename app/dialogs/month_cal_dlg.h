// The month calendar panel (template 105): the system month calendar between
// two skinned arrow buttons that do nothing. The recording list panel makes
// it hidden below the list; nothing shows or reads it.
#pragma once

#include "app/controls/skin_button.h"
#include "platform/ui/dialog.h"

namespace kestrin {

class CMonthCalDlg : public ui::Dialog
{
  public:
    enum : UINT {
        IDD = 105,
        IDC_PREVIOUS = 1055,
        IDC_NEXT = 1056,
        IDC_MONTH_CALENDAR = 1013,
    };

    CMonthCalDlg();

    CxSkinButton m_btnPrevious;
    CxSkinButton m_btnNext;
    ui::Window m_monthCalendar;

  protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnCommand(int id, int code, HWND control) override;

  private:
    void OnSize(int width, int height);
    void OnPaint();
};

} // namespace kestrin
