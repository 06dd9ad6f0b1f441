// The play bar's menus and pop-ups: the speed menus, the cut menu, the
// picture pop-up and the volume pop-up.
#include "app/core/info_box.h"
#include "app/core/language.h"
#include "app/core/player.h"
#include "app/core/settings.h"
#include "app/core/video_window_control.h"
#include "app/dialogs/play_bar_dlg.h"
#include "app/dialogs/video_property_dlg.h"
#include "engine/core/api/play_api.h"
#include "platform/ui/drawn_menu.h"

namespace kestrin {

void CPlayBarDlg::OnSpeedMenu(int button_id)
{
    // The entries and index readiness are read once before the menu is built. Each entry's command
    // id is its play mode, so the choice Track returns can be used directly as a mode.
    const std::vector<SpeedMenuEntry> entries = SpeedMenuEntries(button_id);
    const bool indexes_ready = m_host.BarPlayer().AllIndexesReady();
    ui::DrawnMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    for (const SpeedMenuEntry& entry : entries) {
        const UINT id = static_cast<UINT>(entry.mode);
        menu.AppendItem(id, entry.text);
        // Only the entry equal to the bar's current mode is checked.
        menu.CheckItem(id, entry.mode == m_playMode);
        if (!indexes_ready && SpeedEntryNeedsIndexes(button_id, entry.mode))
            menu.EnableItem(id, false);
    }
    const RECT button = ButtonScreenRect(button_id);
    // The menu opens upward from the button by one system menu bar height per entry.
    const int top = MenuTopAbove(button.top, static_cast<int>(entries.size()), GetSystemMetrics(SM_CYMENU));
    const MainWindowWatch watch;
    const int chosen = static_cast<int>(menu.Track(Handle(), button.left, top));
    // Track returns 0 when the menu is dismissed. If the watch taken before tracking reports
    // Closed, nothing further runs.
    if (chosen == 0 || watch.Closed())
        return;
    m_playMode = chosen;
    m_host.BarPlayer().SetPlayMode(chosen);
    // Backward play leaves the track behind the car.
    if (button_id == IDC_BACKWARD)
        m_host.ClearLiveMapTrack();
}

// The time line marks are read before the menu opens. Both items are disabled when the marks do
// not form a valid range.
void CPlayBarDlg::OnCut()
{
    const CutRange range = MarkedCutRange(m_host.TimeLineCutStart(), m_host.TimeLineCutEnd());
    ui::DrawnMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    menu.AppendItem(ID_CUT_ALL_CHANNELS, LoadText(L"menuAllChannel"));
    menu.AppendItem(ID_CUT_SINGLE_CHANNEL, LoadText(L"menuSingleChannel"));
    if (!range.valid) {
        menu.EnableItem(ID_CUT_ALL_CHANNELS, false);
        menu.EnableItem(ID_CUT_SINGLE_CHANNEL, false);
    }
    const RECT button = ButtonScreenRect(IDC_CUT);
    const RECT bar = GetWindowRect();
    const int left =
        CutMenuLeft(button.right, CurrentLanguage() == kLanguageEnglish, m_host.IsMaximised(), bar.right);
    const int top = MenuTopAbove(button.top, 2, GetSystemMetrics(SM_CYMENU));
    const MainWindowWatch watch;
    const UINT chosen = menu.Track(Handle(), left, top, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
    // The cut skin is restored after every tracking, whatever was chosen.
    RestoreCutSkin();
    if ((chosen != ID_CUT_ALL_CHANNELS && chosen != ID_CUT_SINGLE_CHANNEL) || watch.Closed())
        return;
    // The cut uses the ordered range from MarkedCutRange. The all-channels item passes TRUE. The
    // marks are cleared afterwards.
    m_host.CutSelected(range.start, range.end, chosen == ID_CUT_ALL_CHANNELS);
    m_host.ClearTimeLineCutMarks();
}

void CPlayBarDlg::OnPicture()
{
    // The selected pane must map to a channel in the range 0 to kPlayerChannels - 1. If it does
    // not, or the engine cannot report that port's colours, the pop-up is not shown.
    const int channel = GetWindowChannel(m_host.BarVideoWindow().GetSelectedPane());
    if (channel < 0 || channel >= kPlayerChannels)
        return;
    std::uint32_t brightness = 0, contrast = 0, saturation = 0, hue = 0;
    if (!PLAY_GetColor(PORT_CHANNEL_BASE + static_cast<std::uint32_t>(channel), 0, &brightness, &contrast,
                       &saturation, &hue))
        return;
    CVideoPropertyDlg& pop_up = m_host.PicturePopUp();
    const RECT button = ButtonScreenRect(IDC_VIDEO_ADJUST);
    const RECT window = pop_up.GetWindowRect();
    const PopUpPlace place = PopUpAboveButton(button.left, button.top, button.right - button.left,
                                              window.right - window.left, window.bottom - window.top, true);
    // The picture pop-up keeps its size, is centred above the video-adjust button and is raised to
    // the top.
    pop_up.SetWindowPos(HWND_TOP, place.x, place.y, 0, 0, SWP_NOSIZE);
    // The engine's four raw colour values are converted into slider values before they are shown.
    const std::array<int, kPictureRows> values = PictureRowValues(brightness, contrast, saturation, hue);
    pop_up.SetValues(values[0], values[1], values[2], values[3]);
    pop_up.ShowWindow(SW_SHOW);
}

void CPlayBarDlg::OnVolume()
{
    const RECT button = ButtonScreenRect(IDC_VOLUME);
    const RECT window = m_volumeDlg.GetWindowRect();
    // The volume pop-up is left-aligned with the volume button and keeps its size and its z-order.
    const PopUpPlace place = PopUpAboveButton(button.left, button.top, button.right - button.left,
                                              window.right - window.left, window.bottom - window.top, false);
    m_volumeDlg.SetWindowPos(nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_volumeDlg.ShowWindow(SW_SHOW);
}

} // namespace kestrin
