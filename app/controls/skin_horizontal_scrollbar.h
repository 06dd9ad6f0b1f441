// The bitmap scroll bar under a skinned list; it scrolls in pixels.
#pragma once

#include "app/controls/skin_scrollbar.h"
#include "platform/ui/gdi.h"

namespace kestrin {

class CSkinHorizontalScrollbar : public SkinScrollbar
{
  public:
    CSkinHorizontalScrollbar();
    // The drawing height of every image; the list sets it.
    void SetHeight(int height) { m_nThickness = height; }

  protected:
    int Bar() const override { return SB_HORZ; }
    ScrollAxis Axis() const override;
    int Along(POINT point) const override { return point.x; }
    int Across(POINT point) const override { return point.y; }
    void DrawImages(HDC dc, const RECT& client, bool thumb) override;
    void ScrollTo(int target, int pos) override;
    bool FollowsDuringPress() const override { return true; }
    bool ReleaseNeedsArrowPress() const override { return false; }

  private:
    ui::Bitmap m_bmpLeftArrow, m_bmpChannel, m_bmpRightArrow, m_bmpThumb;
    int m_nLeftWidth, m_nRightWidth, m_nThumbWidth;
};

} // namespace kestrin
