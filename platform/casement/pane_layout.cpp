/*
 * Computes where each of the 16 panes sits for a given pane count, using a fixed table of
 * square-grid layouts, and places the buttons along a pane's title strip. LayoutPanes looks the
 * count up through FindLayout, then scales each cell's grid coordinates to pixels. IsLayoutCount
 * uses the same lookup, so it accepts only counts that have a table entry. Panes outside the
 * layout keep zeroed, empty rectangles.
 */
#include "platform/casement/pane_layout.h"

#include <cstddef>

namespace casement {
namespace {

struct Cell
{
    // A cell covers span columns and span rows from (column, row), so a span of 2 in a 3-cell grid
    // is a 2x2 block.
    int column, row, span;
};

struct Layout
{
    int count;
    int grid; // cells per side
    std::array<Cell, kPaneCount> cells;
};

// Cells in pane order; a layout's unnamed entries are never read.
constexpr Layout kLayouts[] = {
    {1, 1, {{{0, 0, 1}}}},
    {4, 2, {{{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}}},
    {6, 3, {{{0, 0, 2}, {2, 0, 1}, {2, 1, 1}, {0, 2, 1}, {1, 2, 1}, {2, 2, 1}}}},
    {8, 4, {{{0, 0, 3}, {3, 0, 1}, {3, 1, 1}, {3, 2, 1}, {0, 3, 1}, {1, 3, 1}, {2, 3, 1}, {3, 3, 1}}}},
    {9, 3, {{{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {0, 2, 1}, {1, 2, 1}, {2, 2, 1}}}},
    {16, 4, {{{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1},
             {0, 2, 1}, {1, 2, 1}, {2, 2, 1}, {3, 2, 1}, {0, 3, 1}, {1, 3, 1}, {2, 3, 1}, {3, 3, 1}}}},
};

// Linear search over the table; any count without an entry, such as 5, gives null.
const Layout* FindLayout(int count)
{
    for (const Layout& layout : kLayouts)
        if (layout.count == count)
            return &layout;
    return nullptr;
}

} // namespace

PaneRect StripButtonRect(int index, int strip_width)
{
    constexpr int width = 18, height = 16, gap = 2;
    // Buttons step 20 px leftwards from a 2 px right margin, with index 3 nearest the end: for
    // strip_width 200, index 3 gives right 198 (rect 180..198) and index 0 gives right 138 (rect
    // 120..138).
    const int right = strip_width - gap - (3 - index) * (width + gap);
    return PaneRect{right - width, gap, right, gap + height};
}

bool IsLayoutCount(int count)
{
    return FindLayout(count) != nullptr;
}

std::array<PaneRect, kPaneCount> LayoutPanes(int count, bool single, int selected, int width, int height)
{
    std::array<PaneRect, kPaneCount> rects{};
    if (single) {
        // An out-of-range selection leaves every rectangle empty.
        if (selected >= 0 && selected < kPaneCount)
            rects[static_cast<std::size_t>(selected)] = {0, 0, width, height};
        return rects;
    }
    const Layout* layout = FindLayout(count);
    if (!layout)
        return rects;
    // Cell edges at i * size / grid, so the cells fill the area exactly.
    const auto x = [&](int i) { return i * width / layout->grid; };
    const auto y = [&](int i) { return i * height / layout->grid; };
    for (int pane = 0; pane < layout->count; ++pane) {
        const Cell& cell = layout->cells[static_cast<std::size_t>(pane)];
        // With count 6, width 300 and grid 3, pane 0 (cell 0,0 with span 2) spans x(0)=0 to
        // x(2)=200. With width 100 the edges fall at 0, 33, 66 and 100, so neighbouring cells
        // share edges and differ by at most a pixel.
        rects[static_cast<std::size_t>(pane)] = {x(cell.column), y(cell.row), x(cell.column + cell.span),
                                                 y(cell.row + cell.span)};
    }
    return rects;
}

} // namespace casement
