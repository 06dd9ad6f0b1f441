// The bitmap scroll bar right of a skinned list; it scrolls in rows, and
// its bottom end fills the corner beside the horizontal bar.
#pragma once

#include "app/controls/skin_scrollbar.h"
#include "platform/ui/gdi.h"

namespace kestrin {

class CSkinVerticleScrollbar : public SkinScrollbar
{
  public:
    CSkinVerticleScrollbar();
    // The drawing width of every image; the list sets it.
    void SetWidth(int width) { m_nThickness = width; }

  protected:
    int Bar() const override { return SB_VERT; }
    ScrollAxis Axis() const override;
    int Along(POINT point) const override { return point.y; }
    int Across(POINT point) const override { return point.x; }
    void DrawImages(HDC dc, const RECT& client, bool thumb) override;
    void ScrollTo(int target, int pos) override;
    bool FollowsDuringPress() const override { return false; }
    bool ReleaseNeedsArrowPress() const override { return true; }

  private:
    ui::Bitmap m_bmpUpArrow, m_bmpChannel, m_bmpDownArrow, m_bmpThumb, m_bmpTopEnd, m_bmpBottomEnd;
    int m_nUpHeight, m_nDownHeight, m_nThumbHeight, m_nTopEndHeight, m_nBottomEndHeight;
};

} // namespace kestrin
