// Progress bars at the lower end, half way, the upper end and with a range
// of zero width; tab controls without tabs and with three (one selected,
// one with a text longer than its tab).
#include "app/controls/simple_progress.h"
#include "app/controls/simple_tab.h"
#include "scenes.h"

namespace screens {
namespace {

// Colours the probes expect: the filled and unfilled parts of a bar, and the tab control's back,
// body and strip. MakeTab sets kBack and kBody itself, so the tabs draw these values.
constexpr COLORREF kDone = RGB(0x4A, 0x8C, 0xDC), kRest = RGB(0x5A, 0x64, 0x78);
constexpr COLORREF kBack = RGB(200, 210, 230), kBody = RGB(166, 196, 234), kTabStrip = RGB(0xEC, 0xF2, 0xFA);

// Creates a 200 by 14 bar at x 20 and the given top, loads its skin, then sets range and position.
// Returns false only when Create fails.
bool MakeProgress(kestrin::CSimpleProgress& bar, HWND panel, int top, int lower, int upper, int pos)
{
    if (!bar.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{20, top, 220, top + 14}, panel, 0))
        return false;
    bar.LoadSkin();
    bar.SetRange(lower, upper);
    bar.SetPos(pos);
    return true;
}

// Colours and tab size go into the members before Create. Each tab is 100 by 30 inside a 320 by
// 200 control.
bool MakeTab(kestrin::CSimpleTab& tab, HWND panel, int left)
{
    tab.m_crBack = kBack;
    tab.m_crBody = kBody;
    tab.m_nTabWidth = 100;
    tab.m_nTabHeight = 30;
    return tab.Create(WS_CHILD | WS_VISIBLE, RECT{left, 140, left + 320, 340}, panel, 0);
}

} // namespace

int BarScene(Phases& phases)
{
    ScenePanel panel;
    if (!panel.Create(L"bars", RECT{100, 100, 800, 500}))
        return 2;
    kestrin::CSimpleProgress empty, half, full, none;
    // The fourth bar has lower equal to upper, 50 to 50, a range of zero width. Its probes expect
    // the rest colour at both ends.
    if (!MakeProgress(empty, panel, 20, 0, 100, 0) || !MakeProgress(half, panel, 45, 0, 100, 50) ||
        !MakeProgress(full, panel, 70, 0, 100, 100) || !MakeProgress(none, panel, 95, 50, 50, 50))
        return 2;
    kestrin::CSimpleTab bare, tabs;
    if (!MakeTab(bare, panel, 20) || !MakeTab(tabs, panel, 360))
        return 2;
    // Three 100-wide tabs cover x 0 to 300 of the 320-pixel control, leaving x 310 to show the
    // back colour.
    tabs.InsertItem(0, L"Window");
    tabs.InsertItem(1, L"Record");
    tabs.InsertItem(2, L"A text much longer than its tab");
    tabs.SetCurSel(1);

    phases.Colour("empty-rest", ScreenPoint(empty, 10, 2), kRest);
    phases.Colour("empty-frame", ScreenPoint(empty, 0, 2), RGB(0, 0, 0));
    // The middle of the empty bar, x 85 to 115 across its full height, is checked for variation
    // rather than for one colour.
    phases.Varied("empty-text", RECT{ScreenPoint(empty, 85, 0).x, ScreenPoint(empty, 85, 0).y,
                                     ScreenPoint(empty, 115, 14).x, ScreenPoint(empty, 115, 14).y}, 2);
    // At half way, x 60 of 200 is filled and x 140 is not. The full bar is filled even at x 190.
    phases.Colour("half-done", ScreenPoint(half, 60, 2), kDone);
    phases.Colour("half-rest", ScreenPoint(half, 140, 2), kRest);
    phases.Colour("full-done", ScreenPoint(full, 190, 2), kDone);
    phases.Colour("zero-range-rest", ScreenPoint(none, 10, 2), kRest);
    phases.Colour("zero-range-rest-end", ScreenPoint(none, 190, 2), kRest);
    // With no tabs, the control shows its back above y 30 and its body below, with a black frame
    // at y 30 and at x 0.
    phases.Colour("bare-back", ScreenPoint(bare, 50, 10), kBack);
    phases.Colour("bare-body", ScreenPoint(bare, 50, 100), kBody);
    phases.Colour("bare-frame-top", ScreenPoint(bare, 50, 30), RGB(0, 0, 0));
    phases.Colour("bare-frame-left", ScreenPoint(bare, 0, 100), RGB(0, 0, 0));
    phases.Colour("tab-0", ScreenPoint(tabs, 10, 5), kTabStrip);
    // The selected tab, x 100 to 200, takes the body colour and covers the frame line at x 150. At
    // x 50, under unselected tab 0, the frame stays black.
    phases.Colour("tab-1-selected", ScreenPoint(tabs, 110, 5), kBody);
    phases.Colour("tab-1-over-frame", ScreenPoint(tabs, 150, 30), kBody);
    phases.Colour("tab-0-under-frame", ScreenPoint(tabs, 50, 30), RGB(0, 0, 0));
    phases.Colour("tab-line-top", ScreenPoint(tabs, 250, 0), RGB(0, 0, 0));
    phases.Colour("right-of-tabs", ScreenPoint(tabs, 310, 10), kBack);
    return phases.Shoot() ? 0 : 1;
}

} // namespace screens
