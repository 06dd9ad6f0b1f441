// An off-screen DC that collects a whole paint and copies it to the target
// in one step when it goes, so that a control does not flicker.
#pragma once

#include "platform/ui/gdi.h"

namespace kestrin {

class CMemDC : public ui::Dc
{
  public:
    // Drawing coordinates are the target's within the rectangle.
    CMemDC(HDC target, const RECT& rect);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

  private:
    ui::Bitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    HDC target_;
    RECT rect_;
};

} // namespace kestrin
