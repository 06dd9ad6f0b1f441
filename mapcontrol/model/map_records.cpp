/*
 * Builds a shape record. Its texts are cut by FixedText, and its points are parsed from the host's
 * list.
 */
#include "mapcontrol/model/map_records.h"

#include "mapcontrol/model/point_list_text.h"

namespace quillon {

MapShapeRecord MakeShapeRecord(std::wstring_view id, std::wstring_view name, ShapeKind kind,
                               std::wstring_view point_list)
{
    MapShapeRecord record;
    record.id.Assign(id);
    record.name.Assign(name);
    record.kind = kind;
    // The kind decides where ParsePointList starts looking for a minus sign.
    record.points = ParsePointList(point_list, kind == kLineShape ? MinusSearch::FromSecondCharacter
                                                                  : MinusSearch::FromFirstCharacter);
    return record;
}

} // namespace quillon
