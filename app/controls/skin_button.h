// The owner-drawn push button of the main program: four state bitmaps
// stretched over the button, hover tracking, an optional rounded two-tone
// frame, an optional tooltip and a caption of its own (the window text is
// not drawn). Its parent must be a window object of the class layer, which
// reflects WM_DRAWITEM back to it.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/gdi.h"

namespace kestrin {

class CxSkinButton : public ui::Button
{
  public:
    CxSkinButton();

    // Loads the four state images; a radius above 0 gives the window a
    // rounded region over its present client rectangle.
    void SetSkin(UINT normal, UINT down, UINT over, UINT disabled, int radius);
    void SetToolTipText(const wchar_t* text);
    // The caller repaints when it wants the change seen.
    void SetText(const wchar_t* text) { m_strText = text; }

    // Set by owners directly.
    HCURSOR m_hCursor = nullptr;
    ui::WideString m_strText;
    UINT m_nTextAlign = TA_CENTER;
    int m_nTextOffsetX = 0;
    COLORREF m_crText;

  protected:
    void PreSubclassWindow() override;
    bool DrawItem(DRAWITEMSTRUCT* item) override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

  private:
    void OnLButtonDown();
    void OnMouseMove(WPARAM flags, POINT point);
    bool FollowPressTracking();
    bool IsPushed() const { return (GetState() & BST_PUSHED) != 0; }
    bool UnderCursor(POINT screen_point) const { return WindowFromPoint(screen_point) == Handle(); }

    bool m_bHover = false;
    bool m_bPressTracking = false;
    ui::ToolTipCtrl m_ToolTip;
    ui::Bitmap m_bmpNormal, m_bmpDown, m_bmpDisabled, m_bmpOver;
    int m_nRadius = 0;
    ui::Brush m_brFrameOuter, m_brFrameInner;
};

} // namespace kestrin
