// The play bar's pop-ups: a solid background of their own colour, hidden
// when they lose activation, and told of their sliders' moves.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/gdi.h"

namespace kestrin {

constexpr COLORREF kPopUpColour = 0xFFDBC9;

class CPopUpDlg : public ui::Dialog
{
  public:
    explicit CPopUpDlg(UINT template_id) : ui::Dialog(template_id), m_brush(kPopUpColour) {}

    ui::Brush m_brush;

  protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    virtual void OnSliderMoved(HWND slider, int position) = 0;
};

} // namespace kestrin
