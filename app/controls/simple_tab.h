// The tab control with fixed-width tabs drawn from one strip and a coloured
// body; items and selection stay the system control's.
#pragma once

#include "platform/ui/bar_controls.h"

namespace kestrin {

class CSimpleTab : public ui::TabCtrl
{
  public:
    // Set by the owner before the window is created.
    COLORREF m_crBack = 0;
    COLORREF m_crBody = 0;
    int m_nTabWidth = 0;
    int m_nTabHeight = 0;

  protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

  private:
    void OnPaint();
};

} // namespace kestrin
