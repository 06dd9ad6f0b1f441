// The drawn drop-down list combo box: a flat field with a bitmap drop button
// and owner-drawn list items. Combo boxes made in code get the owner-drawn
// drop-down list style; template ones must carry it themselves.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/gdi.h"

namespace kestrin {

class CSimpleCombo : public ui::ComboBox
{
  public:
    CSimpleCombo();

  protected:
    bool PreCreateWindow(CREATESTRUCTW& cs) override;
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool DrawItem(DRAWITEMSTRUCT* item) override;
    bool MeasureItem(MEASUREITEMSTRUCT* item) override;

  private:
    void OnPaint();
    ui::WideString ItemText(int index) const;

    ui::Bitmap m_bmpStrip;
    ui::Bitmap m_bmpButton[4];
    int m_nButtonState = 0;
    RECT m_rcButton{0, 0, 18, 20};
    ui::Brush m_brBack;
    ui::Brush m_brFocus;
    ui::Brush m_brFrameOuter;
    ui::Brush m_brFrameInner;
    ui::Pen m_penSep;
};

} // namespace kestrin
