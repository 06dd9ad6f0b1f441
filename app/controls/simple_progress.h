// The progress bar drawn from two stretched strips, the done part and the
// rest, with the percentage written over them in white.
#pragma once

#include "platform/ui/bar_controls.h"
#include "platform/ui/gdi.h"

namespace kestrin {

class CSimpleProgress : public ui::ProgressCtrl
{
  public:
    // Loads the two strips again; range and position are the control's own.
    void LoadSkin();

  protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

  private:
    void OnPaint();

    ui::Bitmap m_bmpDone;
    ui::Bitmap m_bmpRest;
};

} // namespace kestrin
