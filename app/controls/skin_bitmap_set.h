// Loads a bar's images in order; one that fails to load leaves itself and
// the ones after it empty.
#pragma once

#include "platform/ui/gdi.h"

#include <initializer_list>
#include <utility>

namespace kestrin {

inline void LoadBitmapsInOrder(std::initializer_list<std::pair<ui::Bitmap*, UINT>> bitmaps)
{
    for (const auto& [bitmap, id] : bitmaps)
        if (!bitmap->LoadBitmap(id))
            return;
}

} // namespace kestrin
