// The trails the host keeps by id with the lines and areas, the methods
// that only answer, and the end of the control's window: everything the
// control drew goes before the window does.
#include "mapcontrol/model/map_records.h"
#include "mapcontrol/quillon_args.h"
#include "mapcontrol/quillon_ctrl.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/com/member_results.h"

namespace quillon {
namespace {

constexpr short kAreaTrailStyle = 1;
constexpr short kTrackTrailStyle = 0;

} // namespace

bool CQuillonCtrl::RunTrails(DISPID id, const com::CallArgs& args, VARIANT* result)
{
    switch (id) {
    case kGMVehicledrawtrail: {
        const short style = args.I2(2);
        ShapeMap& shapes = style == kAreaTrailStyle ? areas_ : lines_;
        // A trail reads its points as an area does, whatever its style.
        MapShapeRecord record =
            MakeShapeRecord(TextArg(args, 0), TextArg(args, 1), kAreaShape, TextArg(args, 3));
        record.kind = static_cast<ShapeKind>(static_cast<std::uint8_t>(style));
        DrawShape(shapes, std::move(record), true);
        MarkVehicleTrail(TextArg(args, 0), style, true);
        HideInfoPopUp();
        break;
    }
    case kGMVehicledeleteonetrail: {
        const short style = args.I2(1);
        if (DeleteShape(style == kAreaTrailStyle ? areas_ : lines_, TextArg(args, 0)))
            RedrawMap();
        MarkVehicleTrail(TextArg(args, 0), style, false);
        HideInfoPopUp();
        break;
    }
    case kGMVehicledeletealltrail:
        DeleteAllTrails();
        break;
    case kGMDrawpointEx:
        DrawPoint({TextArg(args, 0), TextArg(args, 1), args.R8(2), args.R8(3), TextArg(args, 4),
                   TextArg(args, 5), TextArg(args, 6), TextArg(args, 7), args.I2(11) != 0});
        com::SetI2(result, 1);
        return true;
    case kGMDrawlineEx:
        DrawShape(lines_, MakeShapeRecord(TextArg(args, 0), TextArg(args, 1), kLineShape, TextArg(args, 2)),
                  args.I2(3) == 1);
        break;
    case kGMCloseTipWindow:
        HideInfoPopUp();
        break;
    default:
        return false;
    }
    com::SetI2(result, 0);
    return true;
}

void CQuillonCtrl::DeleteAllTrails()
{
    DeleteAllShapes();
    ClearVehicleTrailMarks();
    HideInfoPopUp();
    RedrawMap();
}

void CQuillonCtrl::OnDestroy()
{
    RemoveAllVehicles();
    DeleteAllTrails();
    DeleteAllPoints();
    StopPlayback();
}

void CQuillonCtrl::OnShowWindow(bool shown)
{
    if (!shown && page_.Handle())
        HideInfoPopUp();
}

} // namespace quillon
