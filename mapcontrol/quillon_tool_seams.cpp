// What the shapes and the view ask of the vehicles and the map tools: a
// trail kept under a vehicle's area id (style 1) or track id (style 0) is
// shown for that vehicle, and the geography names at a position.
#include "mapcontrol/quillon_ctrl.h"

namespace quillon {

// No vehicle is kept yet, so no vehicle carries a mark.
void CQuillonCtrl::MarkVehicleTrail(std::wstring_view, short, bool)
{
}

void CQuillonCtrl::ClearVehicleTrailMarks()
{
}

// No geography lookup yet: no names.
std::wstring CQuillonCtrl::FindGeographyAt(double, double)
{
    return std::wstring();
}

} // namespace quillon
