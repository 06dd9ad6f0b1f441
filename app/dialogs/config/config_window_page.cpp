// The Window page: the layout combo, the diagram of the chosen layout with a
// channel combo per pane, the shared-channel check and the layouts' save.
#include "app/core/app_messages.h"
#include "app/core/info_box.h"
#include "app/core/pane_layout.h"
#include "app/dialogs/config/config_dlg.h"
#include "app/dialogs/config/config_host.h"
#include "app/dialogs/config/config_ini_store.h"
#include "app/dialogs/config/config_texts.h"
#include "app/dialogs/config/layout_diagram.h"

namespace kestrin {

namespace {

constexpr int kFrameInset = 10, kFrameTop = 40;
constexpr int kLayoutLabelLeft = 20, kLayoutLabelTop = 45, kLayoutLabelWidth = 90, kLayoutLabelHeight = 20;
constexpr int kLayoutComboWidth = 100, kDropHeight = 300;
// Six lines are enough for every layout: the 8-pane and 16-pane diagrams use six, the others
// fewer.
constexpr int kLineCount = 6;

// "<text> <number>" with the given end.
ui::WideString Numbered(const ui::WideString& text, int number, const wchar_t* end)
{
    ui::WideString item;
    item.Format(L"%s %d%s", text.c_str(), number, end);
    return item;
}

// "<number> <text>", an item of the layout combo.
ui::WideString LayoutItem(int panes, const ui::WideString& text)
{
    ui::WideString item;
    item.Format(L"%d %s", panes, text.c_str());
    return item;
}

} // namespace

bool CConfigDlg::CreateWindowPage()
{
    const ui::WideString channel_text = ConfigText(L"Channel"), window_text = ConfigText(L"Window");
    const RECT t = TabRect();
    const RECT frame{t.left + kFrameInset, t.top + kFrameTop, t.right - kFrameInset, t.bottom - kFrameInset};
    const RECT label{t.left + kLayoutLabelLeft, t.top + kLayoutLabelTop,
                     t.left + kLayoutLabelLeft + kLayoutLabelWidth,
                     t.top + kLayoutLabelTop + kLayoutLabelHeight};
    // The combo's rect height includes its 300-pixel drop-down list.
    const RECT combo{label.right, t.top + kFrameTop, label.right + kLayoutComboWidth,
                     t.top + kFrameTop + kDropHeight};
    // None of the page's controls gets WS_VISIBLE, so they are all created hidden.
    if (!m_frame.Create(L"", WS_CHILD | BS_GROUPBOX, frame, Handle(), static_cast<UINT>(-1)) ||
        !m_stLayout.Create(ConfigText(L"WinNum"), WS_CHILD | SS_RIGHT, label, Handle(), IDC_LAYOUT_LABEL) ||
        !m_cbLayout.Create(WS_CHILD | WS_TABSTOP | WS_VSCROLL, combo, Handle(), IDC_LAYOUT))
        return false;
    m_stLayout.SetFont(ConfigFont());
    m_cbLayout.SetFont(ConfigFont());
    const RECT none{0, 0, 0, 0};
    // Pane combos and labels start with an empty rect, and ShowLayout places and shows only those
    // the chosen layout needs. Combo IDs rise by pane from IDC_FIRST_CHANNEL, which
    // OnChannelSelChange turns back into a pane number.
    for (int pane = 1; pane <= kMaxPanes; ++pane) {
        auto channel = std::make_unique<CSimpleCombo>();
        auto pane_label = std::make_unique<ui::Static>();
        if (!channel->Create(WS_CHILD | WS_TABSTOP | WS_VSCROLL, none, Handle(),
                             IDC_FIRST_CHANNEL + pane - 1) ||
            !pane_label->Create(Numbered(window_text, pane, L":"), WS_CHILD | SS_RIGHT, none, Handle(),
                                IDC_FIRST_PANE_LABEL + pane - 1))
            return false;
        channel->SetFont(ConfigFont());
        pane_label->SetFont(ConfigFont());
        m_cbChannels.push_back(std::move(channel));
        m_stPanes.push_back(std::move(pane_label));
    }
    for (int i = 0; i < kLineCount; ++i) {
        auto line = std::make_unique<ui::Static>();
        if (!line->CreateEx(WS_EX_DLGMODALFRAME, L"STATIC", L"", WS_CHILD | SS_BLACKFRAME, RECT{0, 0, 1, 1},
                            Handle(), IDC_FIRST_LINE + i))
            return false;
        m_lines.push_back(std::move(line));
    }
    for (int panes : kLayoutPaneCounts)
        m_cbLayout.AddString(LayoutItem(panes, window_text));
    // A DefaultChannel value that names none of the six layouts gives 0. That matches no item, so
    // the combo is left without a selection.
    const int stored = LayoutOfName(GetConfigString(L"DefaultChannel", L"DefaultChannel", L""));
    for (int item = 0; item < kLayoutCount; ++item)
        if (kLayoutPaneCounts[item] == stored)
            m_cbLayout.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(item));
    // Item k of every channel combo (0-based) stands for channel k + 1.
    for (const auto& channel : m_cbChannels)
        for (int number = 1; number <= kChannelCount; ++number)
            channel->AddString(Numbered(channel_text, number, L""));
    // Every layout must load fully. A missing or 0 channel for any pane of any layout fails the
    // whole page.
    const ConfigIniStore config;
    for (int panes : kLayoutPaneCounts)
        if (!LoadLayout(config, panes, m_paneChannels))
            return false;
    return true;
}

int CConfigDlg::ChosenPaneCount() const
{
    const int item = m_cbLayout.GetCurSel();
    // Returns 0 when the combo has no selection.
    return item >= 0 && item < kLayoutCount ? kLayoutPaneCounts[item] : 0;
}

void CConfigDlg::OnLayoutSelChange()
{
    if (!m_cbLayout.Handle())
        return;
    // With nothing selected, item 1, the 4-pane layout, is chosen.
    if (m_cbLayout.GetCurSel() < 0)
        m_cbLayout.SendMessage(CB_SETCURSEL, 1);
    ShowLayout(ChosenPaneCount());
}

void CConfigDlg::ShowLayout(int panes)
{
    // Everything is hidden first, so leaving the Window page or switching to fewer panes leaves no
    // stale controls on screen.
    for (std::size_t i = 0; i < m_cbChannels.size(); ++i) {
        m_cbChannels[i]->ShowWindow(SW_HIDE);
        m_stPanes[i]->ShowWindow(SW_HIDE);
    }
    for (const auto& line : m_lines)
        line->ShowWindow(SW_HIDE);
    if (m_tab.GetCurSel() != kWindowPage)
        return;
    const RECT f = ChildRect(m_frame);
    const LayoutDiagram diagram = PlaceLayout(panes, Box{f.left, f.top, f.right, f.bottom});
    for (std::size_t i = 0; i < diagram.labels.size() && i < m_cbChannels.size(); ++i) {
        const Box& label = diagram.labels[i];
        const Box combo = PaneComboBox(label);
        m_stPanes[i]->MoveWindow(label.left, label.top, label.right - label.left, label.bottom - label.top);
        m_cbChannels[i]->MoveWindow(combo.left, combo.top, combo.right - combo.left,
                                    combo.bottom - combo.top);
        // A pane without a stored channel gives Get 0, so index -1 is sent, which clears the
        // combo's selection.
        m_cbChannels[i]->SendMessage(
            CB_SETCURSEL, static_cast<WPARAM>(m_paneChannels.Get(panes, static_cast<int>(i) + 1) - 1));
        m_cbChannels[i]->Invalidate();
        m_stPanes[i]->Invalidate();
        m_cbChannels[i]->ShowWindow(SW_SHOW);
        m_stPanes[i]->ShowWindow(SW_SHOW);
    }
    for (std::size_t i = 0; i < diagram.lines.size() && i < m_lines.size(); ++i) {
        const Box& line = diagram.lines[i];
        m_lines[i]->MoveWindow(line.left, line.top, line.right - line.left, line.bottom - line.top);
        m_lines[i]->ShowWindow(SW_SHOW);
    }
}

void CConfigDlg::OnChannelSelChange(int id)
{
    const int pane = id - IDC_FIRST_CHANNEL + 1;
    const int panes = ChosenPaneCount();
    // A page without a layout, or a hidden combo beyond the chosen layout's panes, changes
    // nothing.
    if (panes == 0 || pane > panes)
        return;
    // A combo without a selection stores 0, since GetCurSel returns -1 and 1 is added.
    m_paneChannels.Set(panes, pane, m_cbChannels[static_cast<std::size_t>(pane - 1)]->GetCurSel() + 1);
}

bool CConfigDlg::CheckLayoutChannels(int panes)
{
    const SharedChannel shared = FindSharedChannel(m_paneChannels, panes);
    if (shared.first == 0)
        return true;
    ShowInfoBox(Handle(), SharedChannelText(GetLangString(L"Strings", L"ResetChanel", L""), panes, shared),
                LoadText(L"Info"), 0, nullptr, nullptr, 80);
    return false;
}

void CConfigDlg::SaveLayouts()
{
    ConfigIniStore config;
    const int chosen = ChosenPaneCount();
    // The comparison must run before WriteLayouts. Afterwards config.ini already holds the new
    // channels, and nothing would differ.
    const bool changed = IsLayoutChanged(config, chosen, m_paneChannels);
    WriteLayouts(config, m_paneChannels, chosen);
    if (changed && m_pHost)
        ::PostMessageW(m_pHost->ConfigMainWindow(), WM_LAYOUT_CHANGED, 0, 0);
}

} // namespace kestrin
