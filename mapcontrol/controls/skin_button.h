// The map control's own bitmap button (owner-drawn): normal, down, over and
// disabled pictures copied from bitmap resources. This control carries no
// mask bitmap, so the button keeps its shape and the size its owner gave it.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/critical_section.h"
#include "platform/ui/gdi.h"

#include <string>

namespace quillon {

class CxSkinButton : public ui::Button
{
  public:
    enum DrawMode { kCopy = 0, kStretch = 1, kTile = 2 };
    enum ForcedState { kNotForced = 0, kForcedDown = 1, kForcedOver = 2, kForcedDisabled = 3 };

    // Resource ids; disabled 0: the normal picture.
    void SetSkin(UINT normal, UINT down, UINT over, UINT disabled = 0);
    void SetTextColor(COLORREF colour) { text_colour_ = colour; }
    void SetForcedState(ForcedState state) { forced_ = state; }
    void SetButtonCursor(HCURSOR cursor) { cursor_ = cursor; }

  protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool DrawItem(DRAWITEMSTRUCT* item) override;

  private:
    void DrawBitmap(HDC dc, const ui::Bitmap& bitmap, const RECT& rect) const;
    bool CursorOver() const;
    void OnMouseMove();

    ui::CriticalSection skin_lock_;
    ui::Bitmap normal_, down_, over_, disabled_, mask_;
    COLORREF text_colour_ = GetSysColor(COLOR_BTNTEXT);
    DrawMode draw_mode_ = kStretch;
    bool border_ = true;
    int focus_margin_ = 0;
    ForcedState forced_ = kNotForced;
    bool hover_ = false;
    bool button_down_ = false;
    HCURSOR cursor_ = nullptr;
};

} // namespace quillon
