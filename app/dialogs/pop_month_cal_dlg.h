// The drop-down calendar of the date fields: a caption-less pop-up over the
// empty template 111 holding one month calendar (id 1145). Its owner creates
// it hidden, places and shows it under a date field, and gets the chosen day
// as the calendar's own MCN_SELECT; the window hides after a choice and when
// it loses activation.
#pragma once

#include "app/controls/simple_month_cal_ctrl.h"
#include "platform/ui/dialog.h"

#include <cstdint>

namespace kestrin {

class CPopMonthCalDlg : public ui::Dialog
{
  public:
    enum : UINT {
        IDD = 111,
    };

    CPopMonthCalDlg();

    // The date field that opened the calendar; kept for the owner.
    std::int32_t m_nOpenerId = 0;
    CSimpleMonthCalCtrl m_calendar;

  protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;

  private:
    void OnSelect(NMHDR* header, LRESULT* result);
};

} // namespace kestrin
