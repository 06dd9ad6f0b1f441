// The replay of one recorded journey: the route as segments in Tracks with
// a symbol at its end, and a window of markers in Cars behind the playback
// position that the host moves along it.
#include "mapcontrol/model/playback.h"
#include "mapcontrol/quillon_args.h"
#include "mapcontrol/quillon_ctrl.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/com/member_results.h"

namespace quillon {
namespace {

constexpr wchar_t kPlaybackSymbol[] = L"Car1-32.bmp";
constexpr wchar_t kMarkerSymbol[] = L"PIN2-32.BMP";
constexpr long kPlaybackSymbolSize = 20;

} // namespace

// The markers of the scratch vehicle's points on the map.
class CQuillonCtrl::PlaybackOnMap final : public PlaybackMarkers
{
  public:
    // Gives the playback model access to the scratch vehicle's positions. Indexes are used without
    // a range check, so callers must keep them within [0, Count()).
    explicit PlaybackOnMap(CQuillonCtrl& control) : control_(control) {}

    std::int32_t Count() const override
    {
        return static_cast<std::int32_t>(control_.scratch_vehicle_.positions.size());
    }
    bool HasMarker(std::int32_t index) const override
    {
        return control_.HoldsFeature(&Point(index).marker_feature);
    }
    // Fails without a map or when the Cars layer returns no feature. Otherwise the new feature's
    // id is stored on the point.
    bool ShowMarker(std::int32_t index) override
    {
        if (!control_.map_)
            return false;
        VehiclePosition& point = Point(index);
        const CMapXFeature stored = control_.CarsLayer().AddFeature(
            control_.NewSymbol(kMarkerSymbol, kPlaybackSymbolSize, point.longitude, point.latitude));
        if (stored.IsEmpty())
            return false;
        control_.TakeFeatureId(stored, &point.marker_feature);
        return true;
    }
    void DeleteMarker(std::int32_t index) override
    {
        VehiclePosition& point = Point(index);
        control_.CarsLayer().DeleteFeature(control_.FeatureIdIn(&point.marker_feature));
        // Zero marks the point as having no marker.
        point.marker_feature = 0;
    }
    void RemoveMarker(std::int32_t index) override
    {
        // Any pop-up bound to the marker is released before the feature is deleted.
        control_.ReleasePopUpOf(control_.FeatureIdIn(&Point(index).marker_feature));
        DeleteMarker(index);
    }

  private:
    VehiclePosition& Point(std::int32_t index) const { return *control_.scratch_vehicle_.positions[index]; }
    CQuillonCtrl& control_;
};

// Removes the moving symbol and then every position from index 0, so the scratch vehicle is empty
// afterwards.
void CQuillonCtrl::StopPlayback()
{
    if (!scratch_vehicle_.symbol.IsEmpty()) {
        CarsLayer().DeleteFeature(scratch_vehicle_.symbol.GetFeatureID());
        scratch_vehicle_.symbol.ReleaseDispatch();
    }
    RemovePositionsFrom(scratch_vehicle_.positions, 0);
}

void CQuillonCtrl::PlayBackTrack(const com::CallArgs& args)
{
    scratch_vehicle_.device_name.Assign(TextArg(args, 0));
    scratch_vehicle_.channels = static_cast<std::uint8_t>(args.I2(1));
    // The previous replay's features and points are cleared before the new points are appended.
    StopPlayback();
    for (VehiclePosition& point :
         ReadPlaybackPoints(TextArg(args, 2), TextArg(args, 3), TextArg(args, 4), TextArg(args, 5)))
        scratch_vehicle_.positions.push_back(std::make_unique<VehiclePosition>(point));
    auto& points = scratch_vehicle_.positions;
    const auto count = static_cast<std::int32_t>(points.size());
    // Playback starts at the last index, which is -1 when nothing was read.
    playback_index_ = count - 1;
    if (count == 0 || !map_)
        return;
    CMapXLayer tracks = TracksLayer();
    // Segment k joins point k-1 to point k and is stored on point k, so point 0 has none. Four
    // points give three segments.
    for (std::int32_t k = 1; k < count; ++k) {
        const CMapXFeature stored = tracks.AddFeature(NewLine(
            points[k - 1]->longitude, points[k - 1]->latitude, points[k]->longitude, points[k]->latitude));
        if (!stored.IsEmpty())
            TakeFeatureId(stored, &points[k]->segment_feature);
    }
    CMapXFeature symbol =
        NewSymbol(kPlaybackSymbol, kPlaybackSymbolSize, points[0]->longitude, points[0]->latitude);
    // The key shows the device name followed by the first point's speed in brackets.
    symbol.SetKeyValue((scratch_vehicle_.device_name.Text() + L"(" + points[0]->speed.Text() + L")").c_str());
    scratch_vehicle_.symbol = CarsLayer().AddFeature(symbol);
    if (scratch_vehicle_.symbol.IsEmpty())
        return;
    // The view is recentred on the symbol while the current zoom is kept.
    map_->ZoomTo(map_->GetZoom(), scratch_vehicle_.symbol.GetCenterX(), scratch_vehicle_.symbol.GetCenterY());
}

bool CQuillonCtrl::RunPlayback(DISPID id, const com::CallArgs& args, VARIANT* result)
{
    switch (id) {
    case kGMVehicleplaybacktrack:
        PlayBackTrack(args);
        break;
    case kGMVehiclesetplaybacktrackparameter: {
        PlaybackOnMap markers(*this);
        // The playback model may move playback_index_ through the pointer and show or remove
        // markers through the adapter.
        SetPlaybackParameter(markers, args.I4(0), follow_points_, &playback_index_);
        break;
    }
    case kGMVehiclestopplaybacktrack:
        StopPlayback();
        // Only an explicit stop resets the pop-up index; starting a new replay does not.
        popup_playback_index_ = 0;
        break;
    case kGMVehiclesetfollowptsnum:
        follow_points_ = args.I2(0);
        break;
    default:
        return false;
    }
    com::SetI2(result, 0);
    return true;
}

} // namespace quillon
