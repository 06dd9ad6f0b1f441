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
#include <string_view>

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
    // The in-memory layers of track segments and of lines, areas and
    // trails, or none.
    CMapXLayer TracksLayer() const;
    CMapXLayer TrailsLayer() const;
    long PointShowLevel() const { return point_show_level_; }
    // The info pop-up for the object of the Cars layer at the position.
    void ShowFeatureTip(double longitude, double latitude);

    // Points, lines and areas (quillon_shapes.cpp).
    struct PointDrawing
    {
        std::wstring_view id;
        std::wstring_view name;
        double longitude = 0;
        double latitude = 0;
        std::wstring_view description;
        std::wstring_view link_label;
        std::wstring_view links;
        std::wstring_view symbol; // empty: the pin
        bool centre = false;
    };
    // Draws a new point or moves the one of the same id.
    void DrawPoint(const PointDrawing& point);
    void DeletePoint(std::wstring_view id);
    // The id of the point the host's point tool draws and deletes.
    static constexpr wchar_t kToolPointId[] = L"画点工具";

    // Vehicles, monitoring, playback and the map tools.
    using Vehicle = MapVehicle_Control<CMapXFeature>;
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

    // Holds the control while a message runs; no exception leaves it.
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
    int OnCreate(HWND hwnd);
    void OnSize(int width, int height);
    // A pop-up link click: the two texts the link line posted to the
    // window; anything else that arrives as this message is ignored.
    void OnTipLinkMessage(HWND hwnd, WPARAM wp, LPARAM lp);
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

    // Points, lines and areas (quillon_shapes.cpp); false for another
    // method's id.
    bool RunShapes(DISPID id, const com::CallArgs& args, VARIANT* result);
    void DeleteAllPoints();
    // Removes the point's symbol (closing its pop-up) but not the record.
    void RemovePointSymbol(MapPointRecord<CMapXFeature>& point);
    // Lines and areas, and the trails kept with them, by id.
    using ShapeMap = std::map<std::wstring, MapShapeRecord>;
    // Keeps a new shape under its id and draws its segments; an id already
    // kept is left as it is.
    void DrawShape(ShapeMap& shapes, MapShapeRecord record, bool centre);
    // Draws the shape's segments into Trails, keeping each one's id; false,
    // with nothing drawn, when the host drew the id while the map centred.
    bool DrawShapeSegments(const ShapeMap& shapes, MapShapeRecord* record, bool centre);
    // Deletes the shape's segments and forgets it; false for an unknown id.
    bool DeleteShape(ShapeMap& shapes, std::wstring_view id);
    void DeleteAllShapes();
    void RedrawMap();

    // Trails, the remaining methods and the window's end (quillon_trails.cpp).
    bool RunTrails(DISPID id, const com::CallArgs& args, VARIANT* result);
    void DeleteAllTrails();
    void OnDestroy();
    void OnShowWindow(bool shown);
    // Sets or clears the shown flag of the vehicles whose area id (style 1)
    // or track id (style 0) is the trail's id (quillon_trails.cpp).
    void MarkVehicleTrail(std::wstring_view id, short style, bool shown);
    void ClearVehicleTrailMarks();

    // Map loading, view and tools (quillon_view.cpp).
    bool RunView(DISPID id, const com::CallArgs& args, VARIANT* result);
    // Loads the geoset when it exists, fixes the language and makes the
    // in-memory layers; MapX errors are shown and dropped.
    void LoadMap(const std::wstring& path, std::wstring_view language);
    void SetMapTool(long tool);
    void RepaintPage();
    // Measuring from a clean measure state with the tool; its end deletes
    // the measuring lines and hides the status text.
    void StartMeasuring(std::uint8_t mode, long tool);
    void EndMeasuring();
    void SetHostTool(short tool);
    // The control's window as a BMP file name.bmp in folder, made level by
    // level; false for a name that is not a plain file name.
    bool SaveMapPicture(const std::wstring& folder, std::wstring_view name);

    // Names of the loaded map (quillon_geography.cpp).
    bool RunGeography(DISPID id, const com::CallArgs& args, VARIANT* result);
    // The centre of the first feature of the map's own layers whose key
    // contains (or is) the text; false when none.
    bool FindNamedFeature(const std::wstring& text, bool contains, double* x, double* y);
    // Every key of the map's own layers that contains the text, each
    // followed by a comma.
    std::wstring NamesContaining(const std::wstring& text);

    // The in-memory layers (quillon_layers.cpp); each true when made.
    struct LayerPlan;
    bool CreateCarsLayer();
    bool CreateTracksLayer();
    bool CreateTrailsLayer();
    bool CreateMemoryLayer(const LayerPlan& plan, MapxObject* holder);
    CMapXLayer HeldLayer(std::size_t holder) const;

    // Vehicles (quillon_vehicles.cpp), monitoring (quillon_monitoring.cpp),
    // playback (quillon_playback.cpp) and tools (quillon_tools.cpp): each
    // answers its own dispids and gives false for any other.
    struct VehicleReport;
    bool RunVehicles(DISPID id, const com::CallArgs& args, VARIANT* result);
    bool RunMonitoring(DISPID id, const com::CallArgs& args, VARIANT* result);
    bool RunPlayback(DISPID id, const com::CallArgs& args, VARIANT* result);
    bool RunTools(DISPID id, const com::CallArgs& args, VARIANT* result);
    // Deletes the lines of the measuring or trail-drawing tool.
    void DeleteMeasuringLines();
    short DrawVehicle(const VehicleReport& report);
    // The vehicle under the device id as the map keeps it, or null.
    Vehicle* FindVehicle(std::wstring_view device_id);
    bool AddNewVehicle(const VehicleReport& report);
    void MoveVehicle(Vehicle& vehicle, const VehicleReport& report);
    // A feature of the map's style for a symbol or a line, not yet added.
    CMapXFeature NewSymbol(const wchar_t* bitmap, long size, double longitude, double latitude);
    CMapXFeature NewLine(double x1, double y1, double x2, double y2);
    CMapXFeature NewMeasuringLine(const LngLat& from, const LngLat& to);
    void SetVehicleArea(Vehicle& vehicle, std::wstring_view id, std::wstring_view name,
                        std::wstring_view points);
    void SetVehicleTrack(Vehicle& vehicle, std::wstring_view id, std::wstring_view name,
                         std::wstring_view points);
    void ReportAreaState(Vehicle& vehicle);
    void ReportTrackState(Vehicle& vehicle);
    void TrimVehicleHistory(Vehicle& vehicle);
    void ClearVehicleHistory(Vehicle& vehicle);
    // Centres the map on the vehicle and sets or clears its following.
    void CentreOnVehicle(const std::wstring& device_id, short follow);
    // Reads the id of a feature the map just took into the record's field.
    // When the map refuses to tell it, the feature stays kept for the field
    // and its id is read when the field is needed (FeatureIdIn), so that
    // the record still stands for it; the refusal goes on to the caller.
    void TakeFeatureId(const CMapXFeature& added, std::int32_t* field);
    // The field's id, read from its feature when the map refused it before;
    // 0 for none.
    std::int32_t FeatureIdIn(std::int32_t* field);
    bool HoldsFeature(const std::int32_t* field) const
    {
        return *field != 0 || unread_ids_.count(field) != 0;
    }
    // Deletes the position's marker and segment, hiding a pop-up that shows
    // it; each id is cleared once its feature is gone.
    void RemovePosition(VehiclePosition& position);
    using PositionList = std::vector<std::unique_ptr<VehiclePosition>>;
    // Removes and frees the positions from the last down to index keep.
    void RemovePositionsFrom(PositionList& positions, std::size_t keep);
    // Hides the pop-up when it belongs to the marker or object feature.
    void ReleasePopUpOf(long feature_id);
    void HideToolTip();
    using VehicleMap = std::map<std::wstring, std::unique_ptr<Vehicle>>;
    // Removes the vehicle's features and then forgets it.
    void RemoveVehicle(VehicleMap::iterator vehicle);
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
    ShapeMap lines_;
    ShapeMap areas_;
    std::wstring language_;
    long point_show_level_ = 0;
    VehicleMap vehicles_;
    Vehicle scratch_vehicle_; // the replayed route
    MeasureState measure_;
    // Features whose ids the map refused to tell, by the field of the
    // position or point record that is to hold the id.
    std::map<const std::int32_t*, CMapXFeature> unread_ids_;
};

} // namespace quillon
