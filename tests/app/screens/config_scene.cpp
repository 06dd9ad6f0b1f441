// The settings dialog in English on each of its pages: the Path page's
// labels, edits and Browse buttons, the Window page's 16-pane and 6-pane
// diagrams with their labels, combos and divider lines, and the Other
// page's group boxes, radios and map file line.
#include "app/core/language.h"
#include "app/dialogs/config/config_dlg.h"
#include "scenes.h"

namespace screens {

namespace {

// Presses and releases at x page * 100 + 50, y 15 (x 150 for page 1). It then pumps 300 ms so the
// new page is drawn before any probe.
void ClickTab(kestrin::CConfigDlg& dialog, int page)
{
    const LPARAM at = MAKELPARAM(page * 100 + 50, 15);
    dialog.m_tab.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    dialog.m_tab.SendMessage(WM_LBUTTONUP, 0, at);
    Pump(300);
}

// A width by height rectangle from the window's top-left corner, in screen coordinates.
RECT Around(HWND window, int width, int height)
{
    const POINT at = ScreenPoint(window, 0, 0);
    return RECT{at.x, at.y, at.x + width, at.y + height};
}

void ProbePanes(Phases& phases, kestrin::CConfigDlg& dialog, int panes)
{
    // Only the first pane and the last one are probed. Names count panes from 1, so 16 panes give
    // "16-1" and "16-16".
    for (int pane : {0, panes - 1}) {
        const std::string n = std::to_string(panes) + "-" + std::to_string(pane + 1);
        phases.Varied("pane-label-" + n, Around(*dialog.m_stPanes[static_cast<std::size_t>(pane)], 80, 16),
                      2);
        phases.Varied("pane-combo-" + n, Around(*dialog.m_cbChannels[static_cast<std::size_t>(pane)], 80, 18),
                      2);
    }
}

} // namespace

int ConfigScene(Phases& phases)
{
    // The language is set before the dialog is created.
    kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
    kestrin::CConfigDlg dialog;
    if (!dialog.Create())
        return 2;
    // Moves and shows the dialog only, keeping its own size.
    dialog.SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    Pump(500);
    phases.Varied("path-labels", Around(dialog.m_stPicture, 60, 90), 2);
    phases.Skin("browse-skin", ScreenPoint(dialog.m_btnPicture, 6, 6), 250, true);
    phases.Varied("type-radios", Around(dialog.m_rdoAvi, 80, 20), 2);
    phases.Varied("tab-texts", Around(dialog.m_tab, 300, 30), 3);
    if (!phases.Shoot())
        return 1;

    ClickTab(dialog, kestrin::CConfigDlg::kWindowPage);
    phases.Varied("layout-combo", Around(dialog.m_cbLayout, 90, 18), 2);
    ProbePanes(phases, dialog, 16);
    if (!phases.Shoot())
        return 1;

    // CB_SETCURSEL sends no CBN_SELCHANGE, so the dialog gets that notice by hand. The Window page
    // then shows 6 panes.
    dialog.m_cbLayout.SendMessage(CB_SETCURSEL, 2);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(kestrin::CConfigDlg::IDC_LAYOUT, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(dialog.m_cbLayout.Handle()));
    Pump(300);
    ProbePanes(phases, dialog, 6);
    if (!phases.Shoot())
        return 1;

    ClickTab(dialog, kestrin::CConfigDlg::kOtherPage);
    phases.Varied("map-radios", Around(dialog.m_rdoVectorMap, 130, 20), 2);
    phases.Varied("language-radios", Around(dialog.m_rdoEnglish, 130, 20), 2);
    phases.Skin("map-browse-skin", ScreenPoint(dialog.m_btnMapFile, 6, 6), 250, true);
    return phases.Shoot() ? 0 : 1;
}

} // namespace screens
