// The quick locate dialog: one date and one time to jump to in the found
// recordings; the caller reads the chosen date-time after OK.
#pragma once

#include "app/controls/simple_date_time_ctrl.h"
#include "app/controls/skin_button.h"
#include "app/core/common_dlg.h"
#include "app/dialogs/pop_month_cal_dlg.h"
#include "platform/ui/controls.h"
#include "platform/ui/date_time_value.h"

namespace kestrin {

class CPlayer;
class RecordStore;
class VideoWindowControl;

class CQuickPositionDlg : public CCommonDlg
{
  public:
    enum : UINT {
        IDD = 111,
        IDC_DATE = 1038,
        IDC_TIME = 1039,
    };

    // Owned by the main window.
    CQuickPositionDlg();
    ~CQuickPositionDlg();

    // Set by OK: the date field's day at the time field's time; invalid
    // when either field is.
    ui::DateTimeValue m_dtChosen;

    CxSkinButton m_btnOK, m_btnCancel;
    CSimpleDateTimeCtrl m_date, m_time;
    CPopMonthCalDlg m_popCalendar;
    ui::Button m_frame;

  protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    void OnOK() override;

  private:
    bool CreateControls();
    void OnDateDropDown();
    void OnCalendarSelect(const NMSELCHANGE* selection);

    HBRUSH m_brush;
};

// What quick locate works on: the main window's player, sections, video
// grid and play bar.
class QuickLocateHost
{
  public:
    virtual ~QuickLocateHost() = default;
    virtual CPlayer& BarPlayer() = 0;
    virtual RecordStore& BarSections() = 0;
    virtual VideoWindowControl& BarVideoWindow() = 0;
    virtual bool IsSlicePreviewShown() = 0;
    // A search runs whose result replaces the sections: nothing is located.
    virtual bool IsSearching() = 0;
    virtual void SetPlayBarPlaying() = 0;
    virtual void SetCurrentMode(int mode) = 0;
};

// The title bar's quick locate: asks for a date and time, then plays it.
void RunQuickLocate(QuickLocateHost& host, HWND box_parent);
// Plays the section that holds `when` from that time. With none, a "No
// Video" box over box_parent, and the playing section goes on as it was.
// Nothing while a search runs.
void PlayLocatedTime(QuickLocateHost& host, const ui::DateTimeValue& when, HWND box_parent);

} // namespace kestrin
