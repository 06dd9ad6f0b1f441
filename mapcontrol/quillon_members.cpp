// The GM methods of the control by dispatch id. Each group of methods has
// its own handler; a method whose behaviour is not built answers its
// default: 0, except the methods the map window may call but that do
// nothing here (58-63: 1); 56 answers nothing. A MapX error reaches the
// host as a dispatch exception in MapX's own words.
#include "mapcontrol/quillon_ctrl.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/com/member_results.h"

namespace quillon {
namespace {

using com::SetI2;

} // namespace

// One instantiation per dispatch id lets the member table hold a plain function pointer. It casts
// the control to CQuillonCtrl and runs the id. A MapxError becomes a failed HRESULT carrying
// MapX's code and description; other exceptions pass through.
template <DISPID Id>
HRESULT CQuillonCtrl::Answer(com::Control& control, const com::CallArgs& args, VARIANT* result)
{
    try {
        return static_cast<CQuillonCtrl&>(control).Run(Id, args, result);
    } catch (const MapxError& error) {
        return com::FailWith(error.Code(), error.Description());
    }
}

// Every member is dispatched as a method call. Adding a method needs an entry in Dispid, a row
// here and a case in some Run handler.
const com::Member CQuillonCtrl::kMembers[] = {
    {kGMSethtmlfilepath, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMSethtmlfilepath>},
    {kGMOpenmeasuredistance, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMOpenmeasuredistance>},
    {kGMClosemeasuredistance, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMClosemeasuredistance>},
    {kGMOpenframezoom, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMOpenframezoom>},
    {kGMCloseframezoom, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMCloseframezoom>},
    {kGMOpenmeasurearea, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMOpenmeasurearea>},
    {kGMClosemeasurearea, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMClosemeasurearea>},
    {kGMGeographychange, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMGeographychange>},
    {kGMDrawpoint, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMDrawpoint>},
    {kGMDeletepoint, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMDeletepoint>},
    {kGMDeleteallpoints, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMDeleteallpoints>},
    {kGMDrawline, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMDrawline>},
    {kGMDeleteline, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMDeleteline>},
    {kGMDrawarea, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMDrawarea>},
    {kGMDeletearea, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMDeletearea>},
    {kGMDeletealltrail, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMDeletealltrail>},
    {kGMSetcurrenttool, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMSetcurrenttool>},
    {kGMGetdistancebylnglats, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMGetdistancebylnglats>},
    {kGMGetlnglatbygeography, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMGetlnglatbygeography>},
    {kGMGetgeographybylnglat, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMGetgeographybylnglat>},
    {kGMGetdistancelnglattoline, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMGetdistancelnglattoline>},
    {kGMChecklnglatinarea, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMChecklnglatinarea>},
    {kGMGetcurrenttool, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMGetcurrenttool>},
    {kGMSetmapcenter, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMSetmapcenter>},
    {kGMSetmapzoom, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMSetmapzoom>},
    {kGMGetmapcurrentrange, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMGetmapcurrentrange>},
    {kGMAddoverviewmapcontrol, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMAddoverviewmapcontrol>},
    {kGMDeleteoverviewcontrol, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMDeleteoverviewcontrol>},
    {kGMSavecurrentmaptobmp, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMSavecurrentmaptobmp>},
    {kGMMapzoomout, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMMapzoomout>},
    {kGMMapzoomin, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMMapzoomin>},
    {kGMVehicledrawtrack, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehicledrawtrack>},
    {kGMVehiclesetareapts, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehiclesetareapts>},
    {kGMVehiclesettrackpts, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehiclesettrackpts>},
    {kGMVehiclegetareastate, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehiclegetareastate>},
    {kGMVehiclegettrackstate, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehiclegettrackstate>},
    {kGMVehicleremovetrack, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehicleremovetrack>},
    {kGMVehicleremovealltrack, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehicleremovealltrack>},
    {kGMVehicleplaybacktrack, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehicleplaybacktrack>},
    {kGMVehiclesetplaybacktrackparameter, INVOKE_FUNC,
     &CQuillonCtrl::Answer<kGMVehiclesetplaybacktrackparameter>},
    {kGMVehiclestopplaybacktrack, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehiclestopplaybacktrack>},
    {kGMVehiclefindtrackinmap, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehiclefindtrackinmap>},
    {kGMVehicledrawsimulatefirstpt, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehicledrawsimulatefirstpt>},
    {kGMVehicleopendrawsimulatetrack, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehicleopendrawsimulatetrack>},
    {kGMVehicleclosedrawsimulateteack, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehicleclosedrawsimulateteack>},
    {kGMVehicleopenframeselect, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehicleopenframeselect>},
    {kGMVehiclecloseframeselect, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehiclecloseframeselect>},
    {kGMVehicleopendrawtrail, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehicleopendrawtrail>},
    {kGMVehicleclosedrawtrail, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehicleclosedrawtrail>},
    {kGMVehicledrawtrail, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehicledrawtrail>},
    {kGMVehicledeleteonetrail, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehicledeleteonetrail>},
    {kGMVehicledeletealltrail, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehicledeletealltrail>},
    {kGMVehiclesetfollowptsnum, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehiclesetfollowptsnum>},
    {kGMVehiclesetzerospeed, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehiclesetzerospeed>},
    {kGMVehiclesettrackdistance, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMVehiclesettrackdistance>},
    {kGMSetInternetProxy, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMSetInternetProxy>},
    {kGMDrawpointEx, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMDrawpointEx>},
    {kGMDrawpointbyexcel, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMDrawpointbyexcel>},
    {kGMSetpointshowlevel, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMSetpointshowlevel>},
    {kGMGeographytogeographys, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMGeographytogeographys>},
    {kGMNotifyshowpoint, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMNotifyshowpoint>},
    {kGMCorrectToError, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMCorrectToError>},
    {kGMErrorToCorrect, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMErrorToCorrect>},
    {kGMDrawpointEx2, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMDrawpointEx2>},
    {kGMFromContainerPixelToLatLng, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMFromContainerPixelToLatLng>},
    {kGMFromLatLngToContainerPixel, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMFromLatLngToContainerPixel>},
    {kGMDrawlineEx, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMDrawlineEx>},
    {kGMCloseTipWindow, INVOKE_FUNC, &CQuillonCtrl::Answer<kGMCloseTipWindow>},
};
// Derived from the array itself, so the count follows any rows that are added or removed.
const std::size_t CQuillonCtrl::kMemberCount = sizeof kMembers / sizeof kMembers[0];

// Tries the handlers in this fixed order, and the first one that claims the id answers it; an id
// claimed by two handlers goes to the earlier. Ids that no handler claims fall to the switch. It
// returns S_OK unless an exception leaves it.
HRESULT CQuillonCtrl::Run(DISPID id, const com::CallArgs& args, VARIANT* result)
{
    if (RunShapes(id, args, result))
        return S_OK;
    if (RunTrails(id, args, result))
        return S_OK;
    if (RunView(id, args, result))
        return S_OK;
    if (RunGeography(id, args, result))
        return S_OK;
    if (RunVehicles(id, args, result))
        return S_OK;
    if (RunMonitoring(id, args, result))
        return S_OK;
    if (RunPlayback(id, args, result))
        return S_OK;
    if (RunTools(id, args, result))
        return S_OK;
    switch (id) {
    case kGMSetInternetProxy:
        // Leaves the result untouched.
        break;
    case kGMSetpointshowlevel:
        point_show_level_ = args.I2(0);
        SetI2(result, 1);
        break;
    case kGMCorrectToError:
    case kGMErrorToCorrect:
        *args.R8Ref(2) = args.R8(0);
        *args.R8Ref(3) = args.R8(1);
        SetI2(result, 1);
        break;
    case kGMDrawpointbyexcel:
    case kGMNotifyshowpoint:
        // These ids have no effect here and answer 1.
        SetI2(result, 1);
        break;
    default:
        // Any id that no handler claimed and no case above names answers 0.
        SetI2(result, 0);
        break;
    }
    return S_OK;
}

} // namespace quillon
