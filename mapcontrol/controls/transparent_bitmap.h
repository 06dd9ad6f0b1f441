// A bitmap drawn without the colour of its top-left pixel: the colour
// picture with those pixels black, and a monochrome mask that marks them.
#pragma once

#include "platform/ui/gdi.h"

namespace quillon {

class TransparentBitmap
{
  public:
    // From the resource module; false when there is no such bitmap.
    bool Load(UINT id);
    bool IsEmpty() const { return picture_.IsEmpty(); }
    SIZE Size() const { return picture_.GetSize(); }
    // Mask with SRCAND, then the picture with SRCPAINT.
    void Draw(HDC dc, int x, int y) const;
    void Clear();

  private:
    ui::Bitmap picture_;
    ui::Bitmap mask_;
};

} // namespace quillon
