// The map window: a pop-up that follows the vehicle on the vector map or on
// the web map (the active map; the other stays loaded but hidden), with the
// Clear-path button and the "MapActive"/"CarActive" choice below the map.
// Its GPS track rules are GpsTrack's; this class is their window, timer and
// maps.
#pragma once

#include "app/controls/skin_button.h"
#include "app/core/common_dlg.h"
#include "app/dialogs/belvashctrl1.h"
#include "app/dialogs/map_track/city_table.h"
#include "app/dialogs/map_track/gps_track.h"
#include "app/dialogs/quillonctrl1.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_sink.h"

namespace kestrin {

class CMapDlg : public CCommonDlg, private TrackWindow, private TrackTimer
{
  public:
    enum : UINT {
        IDD = 110,
        IDC_WEB_MAP = 1003,
        IDC_VECTOR_MAP = 1012,
        IDC_CLEAR_PATH = 1032,
        IDC_CAR_ACTIVE = 1147,
        IDC_MAP_ACTIVE = 1148,
    };

    explicit CMapDlg(HWND parent = nullptr);

    // Set by the main window right after creation on the start-preview map.
    void SetStartPreview(bool start_preview) { m_track.SetStartPreview(start_preview); }
    int AddGpsPoint(double longitude, double latitude) { return m_track.AddGpsPoint(longitude, latitude); }
    int ClearGpsPoints() { return m_track.ClearGpsPoints(); }

  protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnClose() override;
    // Enter and Esc leave the window as it is; closing hides it.
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }

  private:
    // TrackWindow and TrackTimer.
    bool IsVisible() override { return IsWindowVisible(); }
    bool MapActiveChecked() override;
    int MapTrackSetting() override;
    bool VectorMapActive() override { return m_pActiveMap == &m_vectorMap; }
    TrackMap& VectorMap() override { return m_vectorMap; }
    TrackMap& WebMap() override { return m_webMap; }
    void Set(int id, unsigned period_ms) override { SetTimer(id, period_ms); }
    void Kill(int id) override { KillTimer(id); }

    bool CreateControls();
    void LoadCityTable();
    // Shows the map of the type (0 vector, 1 web) and sets the title; other
    // types leave both maps as they are, with no active map.
    void ActivateMapType(int map_type);
    void LoadWebPage();
    void LayOut();
    void OnConfigChanged(WPARAM what);
    // Loads [Map] map_path into the vector map.
    void LoadVectorMap();
    // The file that the vector map loaded at set-up opens for reading.
    bool LoadedMapOpens() const;
    LRESULT OnCtlColor(HDC dc, HWND control);
    void OnClearPath();
    void OnGMHtmlinitfinishedBelvashctrl1(const ui::EventCall& call);
    void OnGMHtmlErrorBelvashctrl1(const ui::EventCall& call);
    static const ui::EventSinkEntry<CMapDlg> kEvents[2];

    CxSkinButton m_btnClearPath;
    ui::Button m_radioMapActive;
    ui::Button m_radioCarActive;
    ui::WideString m_strExeDir;
    // The vector map's file, empty when the load found none: a map path
    // changed later (a change declined in the settings) loads nothing.
    ui::WideString m_strLoadedMap;
    CGMapErrorCorrectCity m_cityTable;
    CBelvashctrl1 m_webMap;
    CQuillonctrl1 m_vectorMap;
    CMapCtrlWrapper* m_pActiveMap = nullptr;
    GpsTrack m_track;
    int m_bClosedByUser = 1;
    int m_bReloadPage = 0;
    // The show under way is refused: its map file does not open.
    bool m_bRefuseShow = false;
    ui::EventSinkMap m_events;
};

} // namespace kestrin
