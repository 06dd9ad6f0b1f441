// The panels' side of the main window with the two map windows and the play
// bar built: map calls go to the live map and the start-preview map, play
// state and mode to the play bar; the other panels are still plain.
#pragma once

#include "app/core/app_messages.h"
#include "app/core/main_window/plain_panel_calls.h"
#include "app/dialogs/map_dlg.h"
#include "app/dialogs/play_bar_dlg.h"

namespace kestrin {

class MapPanelCalls : public PlainPanelCalls
{
  public:
    MapPanelCalls(CMapDlg& live, CMapDlg& preview, CPlayBarDlg& play_bar)
        : m_live(live), m_preview(preview), m_playBar(play_bar)
    {
    }

    void ClearGpsPoints(int map) override { Map(map).ClearGpsPoints(); }
    void ClearMapControl(int map) override
    {
        Map(map).SendMessage(WM_MAP_DELETE_ALL_TRAILS);
        Map(map).SendMessage(WM_MAP_DELETE_ALL_POINTS);
    }
    void AddGpsPoint(int map, double longitude, double latitude) override
    {
        Map(map).AddGpsPoint(longitude, latitude);
    }
    void ShowPreviewMap() override { m_preview.ShowWindow(SW_SHOW); }
    void SetPlayState(int playing) override { m_playBar.SetPlayState(playing); }
    void SetPlayBarMode(int mode) override { m_playBar.SetPlayMode(mode); }
    int PlayBarMode() override { return m_playBar.PlayMode(); }

  private:
    CMapDlg& Map(int map) { return map == kPreviewMap ? m_preview : m_live; }
    CMapDlg& m_live;
    CMapDlg& m_preview;
    CPlayBarDlg& m_playBar;
};

} // namespace kestrin
