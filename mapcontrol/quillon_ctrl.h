// The vector-map control: the GM dispatch interface over the MapX map that
// its map host page holds. The page covers the whole control; the control
// itself draws nothing.
#pragma once

#include "mapcontrol/mapx/map_x.h"
#include "mapcontrol/model/map_records.h"
#include "mapcontrol/model/map_vehicle.h"
#include "mapcontrol/model/measure_state.h"
#include "mapcontrol/object_safety.h"
#include "mapcontrol/quillon_prop_page.h"
#include "platform/com/control.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace quillon {

class CQuillonCtrl final : public com::Control
{
  public:
    static com::Control* Create();

    // The map once the page made it, else null: map calls then do nothing.
    CMapX* Map() const { return map_; }
    CQuillonPropPage& Page() { return page_; }
    // The in-memory layer of vehicles and drawn points, or none.
    CMapXLayer CarsLayer() const;
    long PointShowLevel() const { return point_show_level_; }
    // The info pop-up for the object of the Cars layer at the position.
    void ShowFeatureTip(double longitude, double latitude);

    // Vehicles, monitoring, playback and the map tools.
    using Vehicle = MapVehicle_Control<CMapXFeature>;
    CMapXLayer TracksLayer() const;
    CMapXLayer TrailsLayer() const;
    // The sample vehicle of the simulate tool at the position.
    void DrawSampleVehicle(double longitude, double latitude);
    void OnFrameSelect(double x1, double y1, double x2, double y2);
    void OnPointFrameSelect(double x1, double y1, double x2, double y2);
    void OnMeasureToolUsed(double longitude, double latitude);
    void OnDoubleClickPoint();
    // The names of the map's own layers' features near the position:
    // region name and comma, line name and comma, symbol name.
    std::wstring FindGeographyAt(double longitude, double latitude);
    void CloseDrawTrail();

  private:
    CQuillonCtrl();
    ~CQuillonCtrl() override;

    HWND CreateControlWindow(HWND parent, const RECT& rect) override;
    IObjectSafety* ObjectSafety() override { return &safety_; }
    com::PageList PropertyPages() const override;

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
    int OnCreate(HWND hwnd);
    void OnSize(int width, int height);
    // Takes the two heap texts of a pop-up link click.
    void OnTipLinkMessage(wchar_t* link, wchar_t* kind);
    // Keeps the pop-up while its anchor stays where it was shown.
    void OnTimer(UINT_PTR id);
    bool FillPointTip(long feature_id, TipFill* fill);

    // Dispatch members (quillon_members.cpp): each answers its result or,
    // until its behaviour is there, its default.
    static const com::Member kMembers[];
    static const std::size_t kMemberCount;
    template <DISPID Id>
    static HRESULT Answer(com::Control& control, const com::CallArgs& args, VARIANT* result);
    HRESULT Run(DISPID id, const com::CallArgs& args, VARIANT* result);

    // Vehicles (quillon_vehicles.cpp), monitoring (quillon_monitoring.cpp),
    // playback (quillon_playback.cpp) and tools (quillon_tools.cpp): each
    // answers its own dispids and gives false for any other.
    struct VehicleReport;
    bool RunVehicles(DISPID id, const com::CallArgs& args, VARIANT* result);
    bool RunMonitoring(DISPID id, const com::CallArgs& args, VARIANT* result);
    bool RunPlayback(DISPID id, const com::CallArgs& args, VARIANT* result);
    bool RunTools(DISPID id, const com::CallArgs& args, VARIANT* result);
    short DrawVehicle(const VehicleReport& report);
    // The vehicle under the device id as the map keeps it, or null.
    Vehicle* FindVehicle(const wchar_t* device_id);
    bool AddNewVehicle(const VehicleReport& report);
    void MoveVehicle(Vehicle& vehicle, const VehicleReport& report);
    // A feature of the map's style for a symbol or a line, not yet added.
    CMapXFeature NewSymbol(const wchar_t* bitmap, long size, double longitude, double latitude);
    CMapXFeature NewLine(double x1, double y1, double x2, double y2);
    CMapXFeature NewMeasuringLine(const LngLat& from, const LngLat& to);
    void SetVehicleArea(Vehicle& vehicle, const wchar_t* id, const wchar_t* name, const wchar_t* points);
    void SetVehicleTrack(Vehicle& vehicle, const wchar_t* id, const wchar_t* name, const wchar_t* points);
    void ReportAreaState(Vehicle& vehicle);
    void ReportTrackState(Vehicle& vehicle);
    void TrimVehicleHistory(Vehicle& vehicle);
    void ClearVehicleHistory(Vehicle& vehicle);
    void CentreOnVehicle(Vehicle& vehicle, short follow);
    // Deletes the position's marker and segment, hiding a pop-up that shows
    // it, and frees the position.
    void RemovePosition(std::unique_ptr<VehiclePosition> position);
    // Hides the pop-up when it belongs to the marker or object feature.
    void ReleasePopUpOf(long feature_id);
    void HideToolTip();
    void RemoveVehicle(Vehicle& vehicle);
    void RemoveAllVehicles();
    class PlaybackOnMap;
    void PlayBackTrack(const com::CallArgs& args);
    void StopPlayback();
    bool FillMarkerTip(long feature_id, TipFill* fill);
    bool FillVehicleTip(long feature_id, TipFill* fill);
    void ShowStatusText(const std::wstring& text);

    XObjectSafety safety_;
    std::int32_t follow_points_ = 50;
    std::int32_t track_distance_ = 100; // metres
    POINT popup_screen_{0, 0};
    double popup_longitude_ = 0;
    double popup_latitude_ = 0;
    long popup_object_feature_ = 0;
    long popup_marker_feature_ = 0;
    unsigned long popup_playback_index_ = 0;
    std::int32_t playback_index_ = 0;
    std::wstring popup_object_id_;
    CQuillonPropPage page_;
    CMapX* map_ = nullptr;
    // Cars, the dataset made from Cars, Tracks, (empty), Trails, (empty).
    MapxObject layer_holders_[6];
    std::map<std::wstring, MapPointRecord<CMapXFeature>> points_;
    long point_show_level_ = 0;
    std::map<std::wstring, std::unique_ptr<Vehicle>> vehicles_;
    Vehicle scratch_vehicle_; // the replayed route
    MeasureState measure_;
};

} // namespace quillon
