// The Window page's diagram of a pane layout: where each pane's label (with
// its channel combo to the right) stands inside the page's frame, and the
// one-pixel divider lines between the panes.
#pragma once

#include "app/core/common_dlg_geometry.h"

#include <vector>

namespace kestrin {

constexpr int kPaneLabelWidth = 80, kPaneLabelHeight = 20;
constexpr int kPaneComboWidth = 105, kPaneComboDropHeight = 300;

// The pane counts of the six layouts, in the order of the layout combo.
constexpr int kLayoutPaneCounts[] = {1, 4, 6, 8, 9, 16};
constexpr int kLayoutCount = 6;

struct LayoutDiagram
{
    std::vector<Box> labels; // pane 1 first
    std::vector<Box> lines;  // in the order of the page's line array
};

bool IsLayoutPaneCount(int panes);
// Nothing for a pane count that is not one of the six layouts.
LayoutDiagram PlaceLayout(int panes, const Box& frame);
// A pane's channel combo: right beside its label, 5 pixels higher, with the
// height of its drop-down list.
Box PaneComboBox(const Box& label);

} // namespace kestrin
