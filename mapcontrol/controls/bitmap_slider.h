// The map control's bitmap slider: a static that draws a channel bitmap and
// a thumb bitmap (both transparent by their top-left colour), moved by the
// mouse and the keys. It posts kSliderMovingMessage while the thumb is
// dragged and kSliderMovedMessage when a drag ends or a key moved it.
#pragma once

#include "mapcontrol/controls/transparent_bitmap.h"
#include "mapcontrol/model/slider_model.h"
#include "platform/ui/controls.h"

namespace quillon {

class CBitmapSlider : public ui::Static
{
  public:
    void SetRange(int minimum, int maximum) { model_.SetRange(minimum, maximum); }
    // Clamped; repaints.
    void SetPos(int position);
    int GetPos() const { return model_.Position(); }
    void SetVertical(bool vertical);
    // The control takes the channel bitmap's size.
    bool SetBitmapChannel(UINT id);
    bool SetBitmapThumb(UINT id);

  protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

  private:
    void UpdateAxis();
    int AxisOf(LPARAM lp) const;
    POINT ThumbTopLeft() const;
    void PaintSiblingsBeneath();
    void OnPaint();
    void Post(std::optional<SliderNotice> notice);

    SliderModel model_;
    bool vertical_ = false;
    SIZE control_{0, 0};
    TransparentBitmap channel_;
    TransparentBitmap thumb_;
    ui::Bitmap thumb_background_;
    POINT saved_at_{-1, -1};
    bool has_focus_ = false;
    bool draw_focus_rect_ = true;
};

} // namespace quillon
