// The picture pop-up over the play bar: brightness, contrast, hue and
// saturation of the selected pane's channel on four sliders, each move
// applied at once through its owner, and a Reset to the neutral 64. It
// hides itself when it loses activation.
#pragma once

#include "app/controls/skin_button.h"
#include "app/controls/skin_slider.h"
#include "app/dialogs/pop_up_dlg.h"
#include "app/dialogs/video_property_layout.h"
#include "platform/ui/controls.h"

#include <functional>

namespace kestrin {

class CVideoPropertyDlg : public CPopUpDlg
{
  public:
    enum : UINT {
        IDD = 116,
        IDC_RESET = 1146,
    };

    // Applies one picture value (PictureValue, 0..128) to the selected channel.
    using ApplyColour = std::function<void(int value_type, int value)>;
    explicit CVideoPropertyDlg(ApplyColour apply);

    // Shows the values on their rows; applies nothing. A value outside
    // 0..128 is shown as text while its slider stays.
    void SetValues(int brightness, int contrast, int hue, int saturation);

    ui::Static m_label[kPictureRows];
    ui::Static m_valueText[kPictureRows];
    ui::Bitmap m_icon[kPictureRows];
    RECT m_iconRect[kPictureRows] = {};
    CxSkinButton m_btnReset;
    CSkinSlider m_slider[kPictureRows];

  protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnCommand(int id, int code, HWND control) override;

  private:
    bool CreateRow(int row);
    void LayOut();
    void OnPaint();
    void OnSliderMoved(HWND slider, int position) override;
    void OnReset();
    void ShowValue(int row, int value);
    bool IsRowText(HWND control) const;

    ApplyColour m_apply;
};

} // namespace kestrin
