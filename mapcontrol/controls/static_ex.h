// A painted static text: its own colours and font, centred when it fits,
// drawn without erasing so that changes do not flicker.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/gdi.h"

#include <string>

namespace quillon {

class CStaticEx : public ui::Static
{
  public:
    // Stores the text and repaints without erasing.
    void SetText(const std::wstring& text);
    void SetTextColor(COLORREF colour);
    // A background colour makes the text opaque.
    void SetBackColor(COLORREF colour);
    // The static keeps its own copy of the font.
    void SetFontCopy(HFONT font);

  protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

  private:
    void OnPaint();

    std::wstring text_;
    COLORREF text_colour_ = RGB(0, 0, 0);
    COLORREF back_colour_ = RGB(255, 255, 255);
    bool opaque_ = false;
    ui::Font font_;
};

} // namespace quillon
