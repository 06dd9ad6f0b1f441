// The volume pop-up over the play bar: one vertical slider whose every move
// sets the volume of all sixteen playback ports. It hides itself when it
// loses activation and keeps its position between showings.
#pragma once

#include "app/controls/skin_slider.h"
#include "app/dialogs/pop_up_dlg.h"

namespace kestrin {

class CPlayer;

class CVolumeAdjustDlg : public CPopUpDlg
{
  public:
    enum : UINT {
        IDD = 118,
        IDC_VOLUME_SLIDER = 1011,
    };

    CVolumeAdjustDlg();

    // The player that keeps the volume for the channels it starts later.
    void SetPlayer(CPlayer* player) { m_pPlayer = player; }

    CSkinSlider m_slider;

  protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

  private:
    void OnPaint();
    void OnSliderMoved(HWND slider, int position) override;

    CPlayer* m_pPlayer = nullptr;
};

} // namespace kestrin
