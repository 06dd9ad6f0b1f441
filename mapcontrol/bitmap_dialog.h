// A dialog painted with a background bitmap whose window shape can be cut
// out of that bitmap: pixels of the key colour are left out of the region.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/gdi.h"

namespace quillon {

class CBitmapDialog : public ui::Dialog
{
  public:
    explicit CBitmapDialog(UINT template_id) : Dialog(template_id) {}

    // Loads the background, moves the window to (0, 0) at its size and
    // rebuilds the region; false (and no background) when it is missing.
    bool SetBitmap(UINT id);
    bool HasBitmap() const { return bitmap_valid_; }
    void SetRegionFromBitmap(bool on) { region_from_bitmap_ = on; }
    void SetKeyColour(COLORREF colour) { key_colour_ = colour; }
    void SetTransparentStatics(bool on) { transparent_statics_ = on; }
    void SetDragByBody(bool on) { drag_by_body_ = on; }
    // Run while the window stands at the screen origin.
    void MakeRegion();

  protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

  private:
    bool region_from_bitmap_ = false;
    bool transparent_statics_ = true;
    COLORREF key_colour_ = RGB(255, 255, 255);
    bool drag_by_body_ = false;
    bool bitmap_valid_ = false;
    ui::Bitmap background_;
};

} // namespace quillon
