// Points, lines and areas the host draws, and the plain geometric questions
// it asks about point lists: a route's length, a position's distance from a
// route, and whether a position lies in an area.
#include "mapcontrol/model/great_circle.h"
#include "mapcontrol/model/monitoring.h"
#include "mapcontrol/model/point_list_text.h"
#include "mapcontrol/quillon_args.h"
#include "mapcontrol/quillon_ctrl.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/com/member_results.h"

namespace quillon {
namespace {

// Used as the bitmap whenever a point is drawn with an empty symbol name.
constexpr wchar_t kPinSymbol[] = L"PIN4-32.BMP";
constexpr short kBitmapSymbol = 1;
constexpr long kSymbolSize = 20;
constexpr short kSegmentLineStyle = 2;
constexpr short kSegmentLineWidth = 3;
constexpr long kSegmentRed = 255;

// A shape's key: its id as its fixed field keeps it.
std::wstring ShapeKey(std::wstring_view id)
{
    // Shape lookups pass the id through the same 50-wide field that a stored record's id has, so
    // the key matches what DrawShape stored.
    return FixedText<50>(id).Text();
}

std::wstring PointKey(std::wstring_view id)
{
    // Points use a 100-wide key field, although their symbol name is held in a 50-wide one.
    return FixedText<100>(id).Text();
}

// Everything of a point but its id and symbol.
void TakePointDetails(const CQuillonCtrl::PointDrawing& point, MapPointRecord<CMapXFeature>* record)
{
    // Shared by the new-point and existing-point paths; the id and the symbol are handled by
    // DrawPoint itself.
    record->name.Assign(point.name);
    record->description.Assign(point.description);
    record->hyperlink_field.Assign(point.link_label);
    record->hyperlink_content.Assign(point.links);
    record->latitude = point.latitude;
    record->longitude = point.longitude;
}

} // namespace

// Returns false for a dispatch id outside this group. Cases that break set a short result of 0,
// while the three measuring cases return early with their own value.
bool CQuillonCtrl::RunShapes(DISPID id, const com::CallArgs& args, VARIANT* result)
{
    switch (id) {
    case kGMDrawpoint:
        // Argument 8, when nonzero, centres the map on the point.
        DrawPoint({TextArg(args, 0), TextArg(args, 1), args.R8(2), args.R8(3), TextArg(args, 4),
                   TextArg(args, 5), TextArg(args, 6), TextArg(args, 7), args.I2(8) != 0});
        break;
    case kGMDeletepoint:
        DeletePoint(TextArg(args, 0));
        break;
    case kGMDeleteallpoints:
        DeleteAllPoints();
        break;
    case kGMDrawline:
        DrawShape(lines_, MakeShapeRecord(TextArg(args, 0), TextArg(args, 1), kLineShape, TextArg(args, 2)),
                  true);
        break;
    case kGMDrawarea:
        DrawShape(areas_, MakeShapeRecord(TextArg(args, 0), TextArg(args, 1), kAreaShape, TextArg(args, 2)),
                  true);
        break;
    case kGMDeleteline:
        if (DeleteShape(lines_, TextArg(args, 0)))
            RedrawMap();
        break;
    case kGMDeletearea:
        if (DeleteShape(areas_, TextArg(args, 0)))
            RedrawMap();
        break;
    case kGMDeletealltrail:
        DeleteAllShapes();
        RedrawMap();
        break;
    case kGMGetdistancebylnglats: {
        // Sums the map's distance for each consecutive pair, with each term rounded to float, then
        // converts kilometres to metres. For example, legs of 1.5 km and 2 km give 3500. With
        // fewer than two points or no map, the result is 0.
        const std::vector<LngLat> points = ParsePointList(TextArg(args, 0), MinusSearch::FromFirstCharacter);
        double kilometres = 0;
        for (std::size_t i = 1; map_ && i < points.size(); ++i)
            kilometres += static_cast<float>(map_->Distance(points[i - 1].longitude, points[i - 1].latitude,
                                                            points[i].longitude, points[i].latitude));
        com::SetR8(result, kilometres * 1000);
        return true;
    }
    case kGMGetdistancelnglattoline:
        // The point list is argument 2; arguments 1 and 0 are passed in that order.
        com::SetR8(result,
                   DistanceToPolyline(ParsePointList(TextArg(args, 2), MinusSearch::FromFirstCharacter),
                                      args.R8(1), args.R8(0)));
        return true;
    case kGMChecklnglatinarea:
        com::SetI2(result, static_cast<short>(
                               AreaState(ParsePointList(TextArg(args, 2), MinusSearch::FromFirstCharacter),
                                         args.R8(1), args.R8(0))));
        return true;
    default:
        return false;
    }
    // Reached only by the cases that break.
    com::SetI2(result, 0);
    return true;
}

void CQuillonCtrl::DrawPoint(const PointDrawing& point)
{
    // Without a map, nothing is drawn and nothing is recorded.
    if (!map_)
        return;
    // An empty symbol falls back to the pin bitmap.
    const FixedText<50> symbol(point.symbol.empty() ? std::wstring_view(kPinSymbol) : point.symbol);
    const std::wstring key = PointKey(point.id);
    auto found = points_.find(key);
    if (found == points_.end()) {
        MapPointRecord<CMapXFeature> record;
        record.id.Assign(key);
        TakePointDetails(point, &record);

        CMapXStyle style = map_->GetDefaultStyle();
        style.SetSymbolType(kBitmapSymbol);
        style.SetSymbolBitmapName(symbol.Text().c_str());
        style.SetSymbolBitmapTransparent(true);
        style.SetSymbolBitmapSize(kSymbolSize);
        CMapXFeature feature;
        feature.CreateDispatch(kFeatureProgId);
        feature.Attach(map_->Dispatch());
        feature.SetType(kMapxSymbolFeature);
        feature.SetStyle(style);
        CMapXPoint at;
        at.CreateDispatch(kPointProgId);
        at.Set(point.longitude, point.latitude);
        feature.SetPoint(at);
        // The symbol's label is the point's name.
        feature.SetKeyValue(record.name.Text().c_str());
        // A refused add keeps no record and also skips the centring below.
        record.feature = CarsLayer().AddFeature(feature);
        if (record.feature.IsEmpty())
            return;
        // The record joins points_ only once the map has accepted its feature. TakeFeatureId then
        // reads the id into the stored record's field.
        MapPointRecord<CMapXFeature>& kept = points_.emplace(key, std::move(record)).first->second;
        TakeFeatureId(kept.feature, &kept.feature_id);
    } else {
        // An existing point keeps its feature and its feature id; only its details, position,
        // bitmap and label change.
        MapPointRecord<CMapXFeature>& record = found->second;
        TakePointDetails(point, &record);
        CMapXPoint at;
        at.CreateDispatch(kPointProgId);
        at.Set(point.longitude, point.latitude);
        record.feature.SetPoint(at);
        // The style is changed through the feature, and Update pushes all these changes to the
        // map.
        record.feature.GetStyle().SetSymbolBitmapName(symbol.Text().c_str());
        record.feature.SetKeyValue(record.name.Text().c_str());
        record.feature.Update();
    }
    // Centring keeps the current zoom.
    if (point.centre)
        map_->ZoomTo(map_->GetZoom(), point.longitude, point.latitude);
}

void CQuillonCtrl::RemovePointSymbol(MapPointRecord<CMapXFeature>& point)
{
    // FeatureIdIn first resolves an id that is still pending in unread_ids_. A 0 means no feature
    // stands for the point, so nothing is deleted, yet the callers still erase the record.
    const std::int32_t feature_id = FeatureIdIn(&point.feature_id);
    if (feature_id == 0)
        return;
    // The pop-up lets go of the feature before the feature is deleted.
    ReleasePopUpOf(feature_id);
    CarsLayer().DeleteFeature(feature_id);
}

void CQuillonCtrl::DeletePoint(std::wstring_view id)
{
    auto found = points_.find(PointKey(id));
    if (found != points_.end()) {
        RemovePointSymbol(found->second);
        points_.erase(found);
    }
    // The layer is refreshed even when the id is unknown.
    CarsLayer().Refresh();
}

void CQuillonCtrl::DeleteAllPoints()
{
    // A record goes once its symbol is gone: after a refused delete, a
    // retry deletes only the rest.
    while (!points_.empty()) {
        RemovePointSymbol(points_.begin()->second);
        points_.erase(points_.begin());
    }
    CarsLayer().Refresh();
}

void CQuillonCtrl::DrawShape(ShapeMap& shapes, MapShapeRecord record, bool centre)
{
    const std::wstring key = record.id.Text();
    // An id that is already drawn is ignored, and its earlier drawing stays as it is.
    if (shapes.count(key))
        return;
    // There is one slot per point, which is one more than the number of segments.
    record.feature_ids.reserve(record.points.size());
    try {
        // False means the host drew the same id during centring; by then no segment has been
        // added, so the record is dropped.
        if (!DrawShapeSegments(shapes, &record, centre))
            return;
    } catch (...) {
        // A refused segment: the ones already drawn stay kept under the id.
        if (!record.feature_ids.empty())
            shapes.emplace(key, std::move(record));
        throw;
    }
    // A record with no segments, from fewer than two points or no map, is still kept under its id.
    shapes.emplace(key, std::move(record));
}

bool CQuillonCtrl::DrawShapeSegments(const ShapeMap& shapes, MapShapeRecord* record, bool centre)
{
    // Draws one line feature per consecutive pair, so n points give n-1 features. Only the first
    // feature carries the shape's name.
    CMapXLayer trails = TrailsLayer();
    const std::vector<LngLat>& points = record->points;
    for (std::size_t i = 1; map_ && i < points.size(); ++i) {
        CMapXFeature feature;
        feature.CreateDispatch(kFeatureProgId);
        feature.Attach(map_->Dispatch());
        feature.SetType(kMapxLineFeature);
        CMapXStyle style = feature.GetStyle();
        style.SetLineStyle(kSegmentLineStyle);
        style.SetLineWidth(kSegmentLineWidth);
        style.SetLineColor(kSegmentRed);
        CMapXPoints segment;
        segment.CreateDispatch(kPointsProgId);
        segment.AddXY(points[i - 1].longitude, points[i - 1].latitude);
        segment.AddXY(points[i].longitude, points[i].latitude);
        feature.GetParts().Add(segment);
        if (i == 1) {
            feature.SetKeyValue(record->name.Text().c_str());
            if (centre) {
                // Centring happens on the first segment, before any feature is added.
                map_->ZoomTo(map_->GetZoom(), points[0].longitude, points[0].latitude);
                // The view change's handler may have shown an error box,
                // whose loop runs the host's timers: the host may have drawn
                // this id meanwhile, and its drawing stands.
                if (shapes.count(record->id.Text()))
                    return false;
            }
        }
        const CMapXFeature added = trails.AddFeature(feature);
        // A refused segment is skipped; its id is simply not recorded.
        if (!added.IsEmpty())
            record->feature_ids.push_back(added.GetFeatureID());
    }
    return true;
}

bool CQuillonCtrl::DeleteShape(ShapeMap& shapes, std::wstring_view id)
{
    auto found = shapes.find(ShapeKey(id));
    if (found == shapes.end())
        return false;
    CMapXLayer trails = TrailsLayer();
    for (std::int32_t& feature_id : found->second.feature_ids) {
        if (feature_id != 0) {
            trails.DeleteFeature(feature_id);
            feature_id = 0; // after a refused delete, a retry deletes only the rest
        }
    }
    // The record goes only after every one of its segments has been deleted.
    shapes.erase(found);
    return true;
}

void CQuillonCtrl::DeleteAllShapes()
{
    // Areas are emptied before lines; each DeleteShape erases the entry it deletes, so every loop
    // shrinks its map.
    for (ShapeMap* shapes : {&areas_, &lines_})
        while (!shapes->empty())
            DeleteShape(*shapes, shapes->begin()->first);
}

void CQuillonCtrl::RedrawMap()
{
    if (map_)
        map_->Refresh();
}

} // namespace quillon
