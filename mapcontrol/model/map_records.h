// What the control keeps per drawn object: a point with its symbol, and a
// line or area with the features of its segments.
#pragma once

#include "mapcontrol/model/fixed_text.h"
#include "mapcontrol/model/lng_lat.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillon {

// Feature is the map's reference to the symbol, empty on a new record.
template <class Feature> struct MapPointRecord
{
    FixedText<100> id;
    FixedText<100> name;
    FixedText<100> description;
    FixedText<50> hyperlink_field;
    FixedText<100> hyperlink_content; // one link per line ending in "\r\n"
    std::int32_t feature_id = 0;
    double latitude = 0;
    double longitude = 0;
    Feature feature{};
};

enum ShapeKind : std::uint8_t {
    kLineShape = 0,
    kAreaShape = 1,
};

struct MapShapeRecord
{
    FixedText<50> id;
    FixedText<50> name;
    ShapeKind kind = kLineShape;
    std::vector<std::int32_t> feature_ids; // one per drawn segment, in order
    std::vector<LngLat> points;
};

// A line reads negative longitudes from its point list; an area reads them
// as 0, as the host has always been told.
MapShapeRecord MakeShapeRecord(std::wstring_view id, std::wstring_view name, ShapeKind kind,
                               std::wstring_view point_list);

} // namespace quillon
