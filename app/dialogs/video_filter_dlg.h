// The search filter dialog (template 119): a channel, a recording type and,
// when ticked, a start and end date-time; OK keeps the four results for the
// caller, who hands them to the recording filter.
#pragma once

#include "app/controls/simple_combo.h"
#include "app/controls/simple_date_time_ctrl.h"
#include "app/controls/skin_button.h"
#include "app/core/common_dlg.h"
#include "app/dialogs/pop_month_cal_dlg.h"
#include "app/dialogs/video_filter_choice.h"

namespace kestrin {

class CVideoFilterDlg : public CCommonDlg
{
  public:
    enum : UINT {
        IDD = 119,
        IDC_TYPE = 1018,
        IDC_CHANNEL = 1019,
        IDC_START_DATE = 1020,
        IDC_END_TIME = 1021,
        IDC_START_TIME = 1022,
        IDC_END_DATE = 1023,
        IDC_CHANNEL_LABEL = 1024,
        IDC_TYPE_LABEL = 1025,
        IDC_START_LABEL = 1026,
        IDC_END_LABEL = 1027,
        IDC_TIME_CHECK = 1030,
    };

    // Owned by the main window.
    CVideoFilterDlg();

    CxSkinButton m_btnOK, m_btnCancel;
    CSimpleCombo m_cbChannel;
    CSimpleCombo m_cbType;
    CPopMonthCalDlg m_popCalendar;
    CSimpleDateTimeCtrl m_dtStartDate, m_dtStartTime, m_dtEndDate, m_dtEndTime;
    // The results; as constructed until OK.
    VideoFilterChoice m_choice;

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;

  private:
    bool CreateControls();
    void SetTexts();
    void OnTimeCheck();
    void OnStartChange();
    void OnDateDropDown(CSimpleDateTimeCtrl& field);
    void OnCalendarSelect(const NMSELCHANGE& select);
    bool IsTimeTicked() const;
};

// Runs the dialog; true, with the results, after OK while the main window
// still runs.
bool AskVideoFilter(VideoFilterChoice* choice);

} // namespace kestrin
