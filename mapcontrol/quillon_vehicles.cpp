// Live vehicles on the map: a symbol in Cars per device id, its trail of
// segments in Tracks and markers in Cars while it is followed, and the
// sample vehicle of the simulate tool.
#include "mapcontrol/model/point_list_text.h"
#include "mapcontrol/quillon_args.h"
#include "mapcontrol/quillon_ctrl.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/com/member_results.h"

#include <cwchar>
#include <map>

namespace quillon {
namespace {

constexpr wchar_t kVehicleSymbol[] = L"Car1-32.bmp";
constexpr wchar_t kMarkerSymbol[] = L"PIN2-32.BMP";
constexpr long kVehicleSymbolSize = 20;
constexpr long kMarkerSymbolSize = 15;
constexpr short kSegmentLineStyle = 55;
constexpr short kSegmentLineWidth = 1;

// "name(speed)", put together as text: the host's texts are no format.
std::wstring SymbolLabel(const std::wstring& name, const std::wstring& speed)
{
    return name + L"(" + speed + L")";
}

// The segment's length in whole metres, from the map's kilometres held as
// a single float.
std::wstring SegmentLabel(double kilometres)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%.0f米", static_cast<double>(static_cast<float>(kilometres)) * 1000);
    return text;
}

// The empty entry of a record's field among the features whose ids are
// unread, made before the map is asked for the field's feature, so that
// TakeFeatureId then needs no memory; it goes again unless it holds one.
class UnreadEntry
{
  public:
    using UnreadIds = std::map<const std::int32_t*, CMapXFeature>;
    UnreadEntry(UnreadIds& unread, const std::int32_t* field) : unread_(unread), field_(field)
    {
        unread_.try_emplace(field);
    }
    ~UnreadEntry()
    {
        const auto entry = unread_.find(field_);
        if (entry != unread_.end() && entry->second.IsEmpty())
            unread_.erase(entry);
    }
    UnreadEntry(const UnreadEntry&) = delete;
    UnreadEntry& operator=(const UnreadEntry&) = delete;

  private:
    UnreadIds& unread_;
    const std::int32_t* field_;
};

} // namespace

struct CQuillonCtrl::VehicleReport
{
    std::wstring_view device_id;
    std::wstring_view device_name;
    std::wstring_view time;
    std::wstring_view speed;
    short channels;
    double longitude;
    double latitude;
    float face;
    std::wstring_view driver_id;
    std::wstring_view driver_name;
    std::wstring_view driver_phone;
    std::wstring_view organisation;
    std::wstring_view description;
    std::wstring_view area_id;
    std::wstring_view area_name;
    std::wstring_view area_points;
    std::wstring_view track_id;
    std::wstring_view track_name;
    std::wstring_view track_points;
};

namespace {

// The texts that every report overwrites.
template <class Record, class Report> void TakeDescription(Record& vehicle, const Report& report)
{
    vehicle.device_name.Assign(report.device_name);
    vehicle.driver_id.Assign(report.driver_id);
    vehicle.driver_name.Assign(report.driver_name);
    vehicle.driver_phone.Assign(report.driver_phone);
    vehicle.organisation.Assign(report.organisation);
    vehicle.description.Assign(report.description);
    vehicle.channels = static_cast<std::uint8_t>(report.channels);
}

template <class Report> void TakePosition(VehiclePosition& position, const Report& report)
{
    position.latitude = report.latitude;
    position.longitude = report.longitude;
    position.time.Assign(report.time);
    position.speed.Assign(report.speed);
    position.face = report.face;
}

} // namespace

CMapXFeature CQuillonCtrl::NewSymbol(const wchar_t* bitmap, long size, double longitude, double latitude)
{
    CMapXStyle style = map_->GetDefaultStyle();
    style.SetSymbolType(1);
    style.SetSymbolBitmapName(bitmap);
    style.SetSymbolBitmapTransparent(true);
    style.SetSymbolBitmapSize(size);
    CMapXFeature feature;
    feature.CreateDispatch(kFeatureProgId);
    feature.Attach(map_->Dispatch());
    feature.SetType(kMapxSymbolFeature);
    feature.SetStyle(style);
    CMapXPoint point;
    point.CreateDispatch(kPointProgId);
    point.Set(longitude, latitude);
    feature.SetPoint(point);
    return feature;
}

CMapXFeature CQuillonCtrl::NewLine(double x1, double y1, double x2, double y2)
{
    CMapXStyle style = map_->GetDefaultStyle();
    style.SetLineStyle(kSegmentLineStyle);
    style.SetLineWidth(kSegmentLineWidth);
    CMapXFeature feature;
    feature.CreateDispatch(kFeatureProgId);
    feature.Attach(map_->Dispatch());
    feature.SetType(kMapxLineFeature);
    feature.SetStyle(style);
    CMapXPoints points;
    points.CreateDispatch(kPointsProgId);
    points.AddXY(x1, y1);
    points.AddXY(x2, y2);
    feature.GetParts().Add(points);
    return feature;
}

void CQuillonCtrl::HideToolTip()
{
    CDlgToolTip& tip = page_.ToolTip();
    if (tip.Handle())
        tip.ShowWindow(SW_HIDE);
    tip.SetObjectId(L"");
}

void CQuillonCtrl::ReleasePopUpOf(long feature_id)
{
    if (feature_id == 0)
        return;
    if (feature_id == popup_marker_feature_) {
        HideToolTip();
        popup_marker_feature_ = 0;
    }
    if (feature_id == popup_object_feature_) {
        HideToolTip();
        popup_object_feature_ = 0;
        popup_object_id_.clear();
    }
}

void CQuillonCtrl::TakeFeatureId(const CMapXFeature& added, std::int32_t* field)
{
    unread_ids_[field] = added;
    *field = added.GetFeatureID();
    unread_ids_.erase(field);
}

std::int32_t CQuillonCtrl::FeatureIdIn(std::int32_t* field)
{
    const auto unread = unread_ids_.find(field);
    if (unread != unread_ids_.end()) {
        *field = unread->second.GetFeatureID();
        unread_ids_.erase(unread);
    }
    return *field;
}

void CQuillonCtrl::RemovePosition(VehiclePosition& position)
{
    if (const std::int32_t marker = FeatureIdIn(&position.marker_feature)) {
        ReleasePopUpOf(marker);
        CarsLayer().DeleteFeature(marker);
        position.marker_feature = 0;
    }
    if (const std::int32_t segment = FeatureIdIn(&position.segment_feature)) {
        TracksLayer().DeleteFeature(segment);
        position.segment_feature = 0;
    }
}

void CQuillonCtrl::RemovePositionsFrom(PositionList& positions, std::size_t keep)
{
    // An entry goes once its features are gone: a refused delete leaves it
    // as the map still shows it.
    while (positions.size() > keep) {
        RemovePosition(*positions.back());
        positions.pop_back();
    }
}

bool CQuillonCtrl::AddNewVehicle(const VehicleReport& report)
{
    CMapXLayer cars = CarsLayer();
    if (!map_ || cars.IsEmpty())
        return false;
    // The whole record, its node in the vehicles and the entry for its
    // symbol's id are made before the map is asked, so that keeping the
    // record once its symbol stands for it needs no memory.
    auto vehicle = std::make_unique<Vehicle>();
    vehicle->device_id.Assign(report.device_id);
    TakeDescription(*vehicle, report);
    auto current = std::make_unique<VehiclePosition>();
    TakePosition(*current, report);
    vehicle->positions.push_back(std::move(current));
    if (!report.area_points.empty())
        SetVehicleArea(*vehicle, report.area_id, report.area_name, report.area_points);
    if (!report.track_points.empty())
        SetVehicleTrack(*vehicle, report.track_id, report.track_name, report.track_points);
    const std::wstring device_id = vehicle->device_id.Text();
    CMapXFeature symbol = NewSymbol(kVehicleSymbol, kVehicleSymbolSize, report.longitude, report.latitude);
    symbol.SetKeyValue(SymbolLabel(vehicle->device_name.Text(), FixedText<20>(report.speed).Text()).c_str());
    VehicleMap staging;
    VehicleMap::node_type node = staging.extract(staging.emplace(device_id, std::move(vehicle)).first);
    Vehicle& kept = *node.mapped();
    std::int32_t* const marker = &kept.positions.front()->marker_feature;
    const UnreadEntry unread(unread_ids_, marker);
    kept.symbol = cars.AddFeature(symbol);
    if (kept.symbol.IsEmpty())
        return false;
    vehicles_.insert(std::move(node));
    TakeFeatureId(kept.symbol, marker);
    if (page_.Simulating()) {
        com::EventArgs args;
        args.Bstr(device_id.c_str());
        FireEvent(kOnGMVehiclesimulatetrack, args);
    }
    return true;
}

void CQuillonCtrl::MoveVehicle(Vehicle& vehicle, const VehicleReport& report)
{
    VehiclePosition& current = *vehicle.positions.front();
    // The history entry joins the list as soon as a feature stands for it,
    // so that a refused call after that leaves no feature without a record;
    // it is made, and room for it and its ids' entries kept, before the map
    // is asked.
    auto entry = std::make_unique<VehiclePosition>();
    entry->latitude = current.latitude;
    entry->longitude = current.longitude;
    entry->time = current.time;
    entry->speed = current.speed;
    entry->face = current.face;
    VehiclePosition& made = *entry;
    vehicle.positions.reserve(vehicle.positions.size() + 1);
    VehiclePosition* history = nullptr;
    const auto keep_history = [&]() -> VehiclePosition& {
        if (!history) {
            history = entry.get();
            vehicle.positions.insert(vehicle.positions.begin() + 1, std::move(entry));
        }
        return *history;
    };
    if (vehicle.track_line) {
        CMapXFeature segment =
            NewLine(report.longitude, report.latitude, current.longitude, current.latitude);
        segment.SetKeyValue(SegmentLabel(map_->Distance(current.longitude, current.latitude, report.longitude,
                                                        report.latitude))
                                .c_str());
        const UnreadEntry unread(unread_ids_, &made.segment_feature);
        const CMapXFeature stored = TracksLayer().AddFeature(segment);
        if (!stored.IsEmpty())
            TakeFeatureId(stored, &keep_history().segment_feature);
    }
    if (vehicle.markers) {
        const UnreadEntry unread(unread_ids_, &made.marker_feature);
        const CMapXFeature stored = CarsLayer().AddFeature(
            NewSymbol(kMarkerSymbol, kMarkerSymbolSize, current.longitude, current.latitude));
        if (!stored.IsEmpty())
            TakeFeatureId(stored, &keep_history().marker_feature);
    }
    TakeDescription(vehicle, report);
    TakePosition(current, report);

    CMapXPoint point;
    point.CreateDispatch(kPointProgId);
    point.Set(report.longitude, report.latitude);
    vehicle.symbol.SetPoint(point);
    vehicle.symbol.GetStyle().SetSymbolBitmapName(kVehicleSymbol);
    vehicle.symbol.SetKeyValue(SymbolLabel(vehicle.device_name.Text(), current.speed.Text()).c_str());
    vehicle.symbol.Update();

    const std::wstring device_id = vehicle.device_id.Text();
    if (vehicle.follow) {
        map_->ZoomTo(map_->GetZoom(), report.longitude, report.latitude);
        // The view change's handler may have shown an error box, whose loop
        // runs the host's timers: the vehicle may be gone.
        Vehicle* followed = FindVehicle(device_id);
        if (followed &&
            VehiclePositionsToKeep(follow_points_, followed->positions.size()) < followed->positions.size())
            TrimVehicleHistory(*followed);
    }
    if (page_.ToolTip().ObjectId() == device_id)
        HideToolTip();
}

CQuillonCtrl::Vehicle* CQuillonCtrl::FindVehicle(std::wstring_view device_id)
{
    const auto found = vehicles_.find(FixedText<100>(device_id).Text());
    return found == vehicles_.end() ? nullptr : found->second.get();
}

short CQuillonCtrl::DrawVehicle(const VehicleReport& report)
{
    if (Vehicle* vehicle = FindVehicle(report.device_id))
        MoveVehicle(*vehicle, report);
    else if (!AddNewVehicle(report))
        return 0;
    // Each event's handler may remove the vehicle: it is looked up anew.
    if (Vehicle* vehicle = FindVehicle(report.device_id))
        ReportAreaState(*vehicle);
    if (Vehicle* vehicle = FindVehicle(report.device_id))
        ReportTrackState(*vehicle);
    return 1;
}

void CQuillonCtrl::TrimVehicleHistory(Vehicle& vehicle)
{
    RemovePositionsFrom(vehicle.positions, VehiclePositionsToKeep(follow_points_, vehicle.positions.size()));
    CarsLayer().Refresh();
    TracksLayer().Refresh();
}

void CQuillonCtrl::ClearVehicleHistory(Vehicle& vehicle)
{
    vehicle.follow = vehicle.track_line = vehicle.markers = false;
    RemovePositionsFrom(vehicle.positions, 1);
    vehicle.symbol.GetStyle().SetSymbolBitmapName(kVehicleSymbol);
    vehicle.symbol.Update();
    CarsLayer().Refresh();
    TracksLayer().Refresh();
}

void CQuillonCtrl::CentreOnVehicle(const std::wstring& device_id, short follow)
{
    const Vehicle* centred = FindVehicle(device_id);
    if (!centred)
        return;
    const VehiclePosition& current = *centred->positions.front();
    map_->ZoomTo(map_->GetZoom(), current.longitude, current.latitude);
    // The view change's handler may have shown an error box, whose loop runs
    // the host's timers: the vehicle may be gone.
    Vehicle* vehicle = FindVehicle(device_id);
    if (!vehicle || follow == -1)
        return;
    const bool on = follow == 1;
    if (follow == 0 && vehicle->follow)
        ClearVehicleHistory(*vehicle);
    vehicle->follow = vehicle->track_line = vehicle->markers = on;
    if (on) {
        vehicle->symbol.GetStyle().SetSymbolBitmapName(kVehicleSymbol);
        vehicle->symbol.Update();
        CarsLayer().Refresh();
    }
}

void CQuillonCtrl::RemoveVehicle(VehicleMap::iterator vehicle)
{
    // The symbol is element 0's marker: it goes last, and with it the record.
    RemovePositionsFrom(vehicle->second->positions, 0);
    vehicles_.erase(vehicle);
}

void CQuillonCtrl::RemoveAllVehicles()
{
    while (!vehicles_.empty())
        RemoveVehicle(vehicles_.begin());
    CarsLayer().Refresh();
    TracksLayer().Refresh();
}

void CQuillonCtrl::DrawSampleVehicle(double longitude, double latitude)
{
    page_.SetSimulating(true);
    const VehicleReport sample{L"0020",   L"测1234", L"xxxx-xx-xx xx:xx:xx",
                               L"0km/h",  4,         longitude,
                               latitude,  0,         L"10001",
                               L"张师傅", L"12580",  L"示范车队",
                               L"",       L"",       L"",
                               L"",       L"",       L"",
                               L""};
    DrawVehicle(sample);
    page_.SetSimulating(false);
}

bool CQuillonCtrl::RunVehicles(DISPID id, const com::CallArgs& args, VARIANT* result)
{
    switch (id) {
    case kGMVehicledrawtrack: {
        const VehicleReport report{TextArg(args, 0),  TextArg(args, 1),  TextArg(args, 2),  TextArg(args, 3),
                                   args.I2(4),        args.R8(5),        args.R8(6),        args.R4(7),
                                   TextArg(args, 8),  TextArg(args, 9),  TextArg(args, 10), TextArg(args, 11),
                                   TextArg(args, 12), TextArg(args, 13), TextArg(args, 14), TextArg(args, 15),
                                   TextArg(args, 16), TextArg(args, 17), TextArg(args, 18)};
        com::SetI2(result, DrawVehicle(report));
        return true;
    }
    case kGMVehicleremovetrack: {
        const auto found = vehicles_.find(FixedText<100>(TextArg(args, 0)).Text());
        if (found != vehicles_.end()) {
            RemoveVehicle(found);
            CarsLayer().Refresh();
            TracksLayer().Refresh();
        }
        break;
    }
    case kGMVehicleremovealltrack:
        RemoveAllVehicles();
        break;
    case kGMVehiclefindtrackinmap: {
        const std::wstring wanted(TextArg(args, 0));
        const short follow = args.I2(1);
        bool listed = false;
        for (auto& [device, vehicle] : vehicles_) {
            if (follow == 1 && device != wanted && vehicle->follow)
                ClearVehicleHistory(*vehicle);
            listed = listed || device == wanted;
        }
        // After the loop: the centring's view change may let the host
        // change the vehicles.
        if (listed)
            CentreOnVehicle(wanted, follow);
        break;
    }
    case kGMVehicledrawsimulatefirstpt:
        if (map_)
            DrawSampleVehicle(map_->GetCenterX(), map_->GetCenterY());
        break;
    case kGMVehiclesetzerospeed:
        break;
    default:
        return false;
    }
    com::SetI2(result, 0);
    return true;
}

} // namespace quillon
