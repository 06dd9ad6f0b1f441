// The skinned list's and header's arithmetic that does not need a window.
#pragma once

namespace kestrin {

struct ListBox
{
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Where a row's check image stands: 8 pixels into its cell, centred in
// the height of the label.
ListBox CheckImageBox(int cell_left, int label_top, int label_bottom, int image_width, int image_height);

struct HeaderSpan
{
    int x, width;
};

// The header of an empty list, moving to x with width: it keeps its items
// (items_width together) inside the list's client width and starts at 0
// there, at least as wide as the client area.
HeaderSpan WidenEmptyListHeader(HeaderSpan next, int items_width, int client_width);

} // namespace kestrin
