/*
 * Computes where the Window page places each pane's label and its one-pixel divider lines inside a
 * frame, for the six layouts. Grid spreads equal gaps around fixed-size label-and-combo pairs and
 * yields cell, block and line boxes. AddRows fills a regular grid, and AddBigPaneLayout builds one
 * big pane bordered by small ones. PlaceLayout picks the grid for a pane count and collects labels
 * in pane order and lines in the page's line order. PaneComboBox then puts each combo beside its
 * label.
 */
#include "app/dialogs/config/layout_diagram.h"

namespace kestrin {

namespace {

// Each cell holds a label and its combo side by side: 80 + 105 = 185 pixels.
constexpr int kPairWidth = kPaneLabelWidth + kPaneComboWidth;
constexpr int kComboLift = 5;
constexpr int kLineTopInset = 10;
constexpr int kLineRightInset = 2;

// A grid of k columns and r rows of small cells over the frame; every
// division is an integer one.
struct Grid
{
    // gx and gy are the equal gaps before, between and after the pairs. A frame 600 wide with 2
    // columns gives gx = (600 - 370) / 3 = 76, so the columns start at left + 76 and left + 337.
    Grid(const Box& frame, int columns, int rows)
        : f(frame), width(frame.right - frame.left), height(frame.bottom - frame.top),
          gx((width - kPairWidth * columns) / (columns + 1)),
          gy((height - kPaneLabelHeight * rows) / (rows + 1))
    {
    }

    Box Label(int x, int y) const { return Box{x, y, x + kPaneLabelWidth, y + kPaneLabelHeight}; }
    Box Cell(int column, int row) const
    {
        // The label sits 5 pixels below the cell top, and PaneComboBox lifts the combo by the same
        // 5, so the combo's top lines up with the cell's top.
        return Label(f.left + gx + column * (gx + kPairWidth),
                     f.top + gy + kComboLift + row * (gy + kPaneLabelHeight));
    }
    // The label centred in the top-left block of span by span cells of a
    // grid of `of` by `of`.
    Box Block(int span, int of) const
    {
        // Block(2, 3) on a frame 600 wide puts the label at left + (400 - 185) / 2 = left + 107.
        return Label(f.left + (span * width / of - kPairWidth) / 2,
                     f.top + (span * height / of - kPaneLabelHeight) / 2 + kComboLift);
    }
    // Between column j and j + 1, and between row i and i + 1 (from 1).
    int VerticalX(int j) const { return f.left + j * (gx + kPairWidth) + gx / 2; }
    int HorizontalY(int i) const { return f.top + i * (gy + kPaneLabelHeight) + gy / 2; }
    Box Vertical(int j, int top) const { return Box{VerticalX(j), top, VerticalX(j) + 1, f.bottom}; }
    Box Vertical(int j) const { return Vertical(j, f.top + kLineTopInset); }
    Box Horizontal(int i, int left) const
    {
        return Box{left, HorizontalY(i), f.left + width - kLineRightInset, HorizontalY(i) + 1};
    }
    Box Horizontal(int i) const { return Horizontal(i, f.left); }

    Box f;
    int width, height, gx, gy;
};

void AddRows(const Grid& grid, int columns, int rows, LayoutDiagram& diagram)
{
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            diagram.labels.push_back(grid.Cell(column, row));
}

// One big pane over the top-left (n - 1) by (n - 1) block, the others down
// the right column and along the bottom row.
void AddBigPaneLayout(const Grid& grid, int n, LayoutDiagram& diagram)
{
    // The labels number 1 + (n - 1) + n = 2n, so n = 3 gives the 6-pane layout and n = 4 the
    // 8-pane one.
    diagram.labels.push_back(grid.Block(n - 1, n));
    for (int row = 0; row < n - 1; ++row)
        diagram.labels.push_back(grid.Cell(n - 1, row));
    for (int column = 0; column < n; ++column)
        diagram.labels.push_back(grid.Cell(column, n - 1));
    diagram.lines.push_back(grid.Vertical(n - 1));
    diagram.lines.push_back(grid.Horizontal(n - 1));
    // The inner vertical lines start just below the bottom row's line, and the inner horizontal
    // lines start just right of the right column's line. They therefore split only the small panes
    // and never cross the big one.
    const int below_row_line = grid.HorizontalY(n - 1) + 1;
    for (int j = n - 2; j >= 1; --j)
        diagram.lines.push_back(grid.Vertical(j, below_row_line));
    const int right_of_column_line = grid.VerticalX(n - 1) + 1;
    for (int i = n - 2; i >= 1; --i)
        diagram.lines.push_back(grid.Horizontal(i, right_of_column_line));
}

} // namespace

bool IsLayoutPaneCount(int panes)
{
    for (int count : kLayoutPaneCounts)
        if (count == panes)
            return true;
    return false;
}

LayoutDiagram PlaceLayout(int panes, const Box& frame)
{
    LayoutDiagram diagram;
    // Any other count, 0 included, leaves the diagram empty, so ShowLayout places nothing.
    switch (panes) {
    case 1:
        diagram.labels.push_back(Grid(frame, 1, 1).Block(1, 1));
        break;
    case 4: {
        const Grid grid(frame, 2, 2);
        AddRows(grid, 2, 2, diagram);
        diagram.lines = {grid.Vertical(1), grid.Horizontal(1)};
        break;
    }
    case 6:
        AddBigPaneLayout(Grid(frame, 3, 3), 3, diagram);
        break;
    case 8:
        AddBigPaneLayout(Grid(frame, 4, 4), 4, diagram);
        break;
    case 9: {
        const Grid grid(frame, 3, 3);
        AddRows(grid, 3, 3, diagram);
        diagram.lines = {grid.Vertical(2), grid.Horizontal(2), grid.Vertical(1), grid.Horizontal(1)};
        break;
    }
    case 16: {
        const Grid grid(frame, 4, 4);
        AddRows(grid, 4, 4, diagram);
        diagram.lines = {grid.Vertical(3), grid.Horizontal(3), grid.Vertical(2),
                         grid.Vertical(1), grid.Horizontal(2), grid.Horizontal(1)};
        break;
    }
    default:
        break;
    }
    return diagram;
}

Box PaneComboBox(const Box& label)
{
    return Box{label.right, label.top - kComboLift, label.right + kPaneComboWidth,
               label.top - kComboLift + kPaneComboDropHeight};
}

} // namespace kestrin
