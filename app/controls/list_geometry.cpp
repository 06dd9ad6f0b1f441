/*
 * Computes the skinned list's check-image box and the placement of an empty list's header from
 * plain numbers.
 */
#include "app/controls/list_geometry.h"

#include <algorithm>

namespace kestrin {

ListBox CheckImageBox(int cell_left, int label_top, int label_bottom, int image_width, int image_height)
{
    const int left = cell_left + 8;
    // For example, cell_left 10, label 0..20 and a 13x13 image give the box {18, 3, 31, 16}.
    const int top = label_top + (label_bottom - label_top - image_height) / 2;
    return {left, top, left + image_width, top + image_height};
}

HeaderSpan WidenEmptyListHeader(HeaderSpan next, int items_width, int client_width)
{
    // If the header would end short of the client's right edge, it is pulled right so that it ends
    // there. For example, items 300 wide at x -50 end at 250 < 400, so x becomes 100.
    if (items_width + next.x < client_width) {
        next.x = client_width - items_width;
        next.width = items_width;
    }
    // A header starting right of 0 is then put at 0, at least client-wide. Continuing the example,
    // x 100 becomes 0 and the width becomes max(300, 400) = 400.
    if (next.x > 0) {
        next.x = 0;
        next.width = std::max(next.width, client_width);
    }
    return next;
}

} // namespace kestrin
