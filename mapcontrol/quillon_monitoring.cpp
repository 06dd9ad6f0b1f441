// Area and track monitoring of the live vehicles: the planned area and
// track of each, checked at every report and every change, and an event
// whenever a state changes.
#include "mapcontrol/model/point_list_text.h"
#include "mapcontrol/quillon_args.h"
#include "mapcontrol/quillon_ctrl.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/com/member_results.h"

namespace quillon {
namespace {

// Sends two event arguments in order: the device id as a string and the state narrowed to a 16-bit
// integer.
void FireState(com::Control& control, DISPID event, const std::wstring& device_id, int state)
{
    com::EventArgs args;
    args.Bstr(device_id.c_str()).I2(static_cast<short>(state));
    control.FireEvent(event, args);
}

} // namespace

namespace {

// Whether the control keeps a shape of the kind under the id.
bool Keeps(const std::map<std::wstring, MapShapeRecord>& shapes, const std::wstring& id, ShapeKind kind)
{
    // An id that is kept under a different shape kind counts as not kept.
    const auto kept = shapes.find(id);
    return kept != shapes.end() && kept->second.kind == kind;
}

} // namespace

// Replaces the area's id, name and points together. area_shown is only ever set here, never
// cleared, so a vehicle that showed an area keeps the flag even when the new id is not kept.
void CQuillonCtrl::SetVehicleArea(Vehicle& vehicle, std::wstring_view id, std::wstring_view name,
                                  std::wstring_view points)
{
    vehicle.area_id.Assign(id);
    vehicle.area_name.Assign(name);
    vehicle.area_points = ParsePointList(points, MinusSearch::FromFirstCharacter);
    if (Keeps(areas_, vehicle.area_id.Text(), kAreaShape))
        vehicle.area_shown = true;
}

void CQuillonCtrl::SetVehicleTrack(Vehicle& vehicle, std::wstring_view id, std::wstring_view name,
                                   std::wstring_view points)
{
    vehicle.track_id.Assign(id);
    vehicle.track_name.Assign(name);
    vehicle.track_points = ParsePointList(points, MinusSearch::FromFirstCharacter);
    if (Keeps(lines_, vehicle.track_id.Text(), kLineShape))
        vehicle.track_shown = true;
}

// Takes the front of positions as the current position, so the vehicle must have at least one
// position. The event fires only when Take reports true, and it carries the value held after that
// call.
void CQuillonCtrl::ReportAreaState(Vehicle& vehicle)
{
    const VehiclePosition& current = *vehicle.positions.front();
    const int state = AreaState(vehicle.area_points, current.latitude, current.longitude);
    if (vehicle.area_state.Take(state))
        FireState(*this, kOnGMVehicleareastatechange, vehicle.device_id.Text(), vehicle.area_state.Value());
}

void CQuillonCtrl::ReportTrackState(Vehicle& vehicle)
{
    const VehiclePosition& current = *vehicle.positions.front();
    // Unlike the area check, the result also depends on track_distance_, the limit set by
    // kGMVehiclesettrackdistance.
    const int state = TrackState(vehicle.track_points, current.latitude, current.longitude, track_distance_);
    if (vehicle.track_state.Take(state))
        FireState(*this, kOnGMVehicletrackstatechange, vehicle.device_id.Text(), vehicle.track_state.Value());
}

// Returns false for ids it does not handle, so the caller can try another group. Each setter
// writes 0 to the result even when the vehicle id is unknown and nothing changed.
bool CQuillonCtrl::RunMonitoring(DISPID id, const com::CallArgs& args, VARIANT* result)
{
    switch (id) {
    case kGMVehiclesetareapts:
    case kGMVehiclesettrackpts: {
        Vehicle* found = FindVehicle(TextArg(args, 0));
        if (!found)
            break;
        Vehicle& vehicle = *found;
        if (id == kGMVehiclesetareapts) {
            SetVehicleArea(vehicle, TextArg(args, 1), TextArg(args, 2), TextArg(args, 3));
            // The state is checked at once against the last position, so a new area can raise its
            // event without a new report.
            ReportAreaState(vehicle);
        } else {
            SetVehicleTrack(vehicle, TextArg(args, 1), TextArg(args, 2), TextArg(args, 3));
            ReportTrackState(vehicle);
        }
        break;
    }
    case kGMVehiclegetareastate:
    case kGMVehiclegettrackstate: {
        const Vehicle* found = FindVehicle(TextArg(args, 0));
        // -1 is the answer for an unknown vehicle, whichever state was asked for.
        short state = -1;
        if (found)
            state = id == kGMVehiclegetareastate ? found->area_state.Value() : found->track_state.Value();
        com::SetI2(result, state);
        return true;
    }
    case kGMVehiclesettrackdistance:
        // Only later track checks use the new distance; no vehicle is re-checked here.
        track_distance_ = args.I2(0);
        break;
    default:
        return false;
    }
    com::SetI2(result, 0);
    return true;
}

} // namespace quillon
