// The state of the measuring and trail-drawing tools: the clicked points
// and the lines drawn between them.
#pragma once

#include "mapcontrol/model/fixed_text.h"
#include "mapcontrol/model/lng_lat.h"

#include <cstdint>
#include <vector>

namespace quillon {

enum MeasureMode : std::uint8_t {
    kClosedTrailMode = 1,
    kDistanceMode = 2,
    kAreaMode = 3,
};

// Laid out as a drawn shape; the mode is a trail's style for trails.
struct MeasureState
{
    FixedText<50> id{L"0021"};
    FixedText<50> name;
    std::uint8_t mode = 0;
    std::vector<std::int32_t> feature_ids; // lines in drawing order
    std::vector<LngLat> points;            // in click order
};

// Whether the drawn lines close back to the first point.
inline bool IsOutlineMode(std::uint8_t mode)
{
    return mode == kClosedTrailMode || mode == kAreaMode;
}

} // namespace quillon
