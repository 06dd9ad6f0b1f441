// One position of a vehicle's list: the current one, a history entry or a
// point of a replayed route.
#pragma once

#include "mapcontrol/model/fixed_text.h"

#include <cstdint>

namespace quillon {

struct VehiclePosition
{
    double latitude = 0;
    double longitude = 0;
    FixedText<20> time;
    FixedText<20> speed;
    double face = 0;                  // the reported heading, kept and not drawn
    std::int32_t segment_feature = 0; // the track segment ending here, 0 for none
    std::int32_t marker_feature = 0;  // the marker at this position, 0 for none
};

} // namespace quillon
