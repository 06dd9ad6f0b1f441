// The map control's off-screen drawing context: paint into a bitmap of the
// rectangle, copied back to the target when the object goes. A printing
// target is drawn into directly.
#pragma once

#include "platform/ui/gdi.h"

namespace quillon {

class CMemDC : public ui::Dc
{
  public:
    // rect null: the target's clip box. copy_background: start from what the
    // target shows, else from its background colour.
    CMemDC(HDC target, const RECT* rect = nullptr, bool copy_background = false);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    const RECT& Rect() const { return rect_; }

  private:
    HDC target_;
    RECT rect_{};
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_bitmap_ = nullptr;
    bool off_screen_;
};

} // namespace quillon
