// The map tools: frame selection of vehicles and drawn points, measuring
// and trail drawing, the double click on a drawn point, and the names of
// the map's own features at a position.
#include "mapcontrol/map_texts.h"
#include "mapcontrol/mapx/map_error_box.h"
#include "mapcontrol/model/language_text.h"
#include "mapcontrol/quillon_ctrl.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/com/member_results.h"

namespace quillon {
namespace {

constexpr short kMeasuringLineStyle = 2;
constexpr short kMeasuringLineWidth = 3;
constexpr long kMeasuringLineColour = 255;
// The search radius used by FindGeographyAt.
constexpr double kGeographyMetres = 100.0;

// The control's own layers and the scale bar hold no geography.
bool IsOwnLayer(const std::wstring& name)
{
    return name == L"Cars" || name == L"Tracks" || name == L"Trails" || name == L"ScaleBar";
}

bool StrictlyWithin(double value, double a, double b)
{
    // The bounds may come in either order, and both ends are excluded. For example, 5 lies within
    // (8, 2), but 2 does not.
    return (a < b ? a : b) < value && value < (a < b ? b : a);
}

} // namespace

// Dereferences map_, so callers check it first. The line is only built here; the caller adds it to
// a layer.
CMapXFeature CQuillonCtrl::NewMeasuringLine(const LngLat& from, const LngLat& to)
{
    CMapXStyle style = map_->GetDefaultStyle();
    style.SetLineStyle(kMeasuringLineStyle);
    style.SetLineWidth(kMeasuringLineWidth);
    style.SetLineColor(kMeasuringLineColour);
    CMapXFeature feature;
    feature.CreateDispatch(kFeatureProgId);
    feature.Attach(map_->Dispatch());
    feature.SetType(kMapxLineFeature);
    feature.SetStyle(style);
    CMapXPoints points;
    points.CreateDispatch(kPointsProgId);
    points.AddXY(from.longitude, from.latitude);
    points.AddXY(to.longitude, to.latitude);
    feature.GetParts().Add(points);
    return feature;
}

void CQuillonCtrl::ShowStatusText(const std::wstring& text)
{
    // Without a status window, the text is dropped; a hidden status is shown first.
    CStaticEx& status = page_.StatusText();
    if (!status.Handle())
        return;
    if (!status.IsWindowVisible())
        status.ShowWindow(SW_SHOW);
    status.SetText(text);
}

void CQuillonCtrl::OnFrameSelect(double x1, double y1, double x2, double y2)
{
    std::wstring selected;
    for (const auto& [device, vehicle] : vehicles_) {
        // Each vehicle is tested at its front position, which is its current one.
        const VehiclePosition& current = *vehicle->positions.front();
        if (StrictlyWithin(current.longitude, x1, x2) && StrictlyWithin(current.latitude, y1, y2))
            selected += device + L",";
    }
    com::EventArgs args;
    args.Bstr(selected.c_str());
    FireEvent(kOnGMVehicleframeselect, args);
}

void CQuillonCtrl::OnPointFrameSelect(double x1, double y1, double x2, double y2)
{
    std::wstring selected;
    for (const auto& [id, point] : points_) {
        if (StrictlyWithin(point.longitude, x1, x2) && StrictlyWithin(point.latitude, y1, y2))
            selected += id + L",";
    }
    com::EventArgs args;
    // The tool code goes first, then the comma-ended list of point ids.
    args.I2(kToolPointFrameSelect).Bstr(selected.c_str());
    FireEvent(kOnGMToolused, args);
}

void CQuillonCtrl::OnMeasureToolUsed(double longitude, double latitude)
{
    if (!map_)
        return;
    auto& points = measure_.points;
    auto& ids = measure_.feature_ids;
    points.push_back({longitude, latitude});
    const std::size_t n = points.size();
    CMapXLayer trails = TrailsLayer();
    if (n >= 2) {
        // From the second click on, a side joins the two latest points.
        const CMapXFeature side = trails.AddFeature(NewMeasuringLine(points[n - 2], points[n - 1]));
        if (!side.IsEmpty())
            ids.push_back(side.GetFeatureID());
    }
    if (n >= 3 && IsOutlineMode(measure_.mode)) {
        // The previous click's closing line gives way to the new one.
        if (n >= 4 && ids.size() >= 2) {
            trails.DeleteFeature(ids[ids.size() - 2]);
            ids.erase(ids.end() - 2);
        }
        const CMapXFeature closing = trails.AddFeature(NewMeasuringLine(points[0], points[n - 1]));
        if (!closing.IsEmpty())
            ids.push_back(closing.GetFeatureID());
    }
    if (measure_.mode == kDistanceMode) {
        double kilometres = 0;
        for (std::size_t i = 1; i < n; ++i)
            kilometres += map_->Distance(points[i - 1].longitude, points[i - 1].latitude, points[i].longitude,
                                         points[i].latitude);
        ShowStatusText(
            FillPlaceholder(GetLanguageText(L"Total distance is:%.1fm"), OneDecimal(kilometres * 1000)));
    } else if (measure_.mode == kAreaMode) {
        try {
            CMapXPoints outline;
            outline.CreateDispatch(kPointsProgId);
            for (const LngLat& point : points)
                outline.AddXY(point.longitude, point.latitude);
            const double area =
                outline.GetCount() > 2 ? map_->GetFeatureFactory().CreateRegion(outline).GetArea() : 0;
            ShowStatusText(FillPlaceholder(GetLanguageText(L"Total area is:%.1f KM2"), OneDecimal(area)));
        } catch (const MapxError& error) {
            // A map error is shown in a box instead of leaving this handler.
            ShowMapErrorBox(Window(), error.Description().c_str());
        }
    }
}

void CQuillonCtrl::DeleteMeasuringLines()
{
    // Each id goes once its line is gone: after a refused delete, a retry
    // deletes only the rest.
    CMapXLayer trails = TrailsLayer();
    std::vector<std::int32_t>& ids = measure_.feature_ids;
    while (!ids.empty()) {
        trails.DeleteFeature(ids.front());
        ids.erase(ids.begin());
    }
}

void CQuillonCtrl::CloseDrawTrail()
{
    // The clicked points stay in place until the next opening of the tool clears them.
    DeleteMeasuringLines();
    if (map_)
        map_->SetCurrentTool(kNeutralTool);
    CStaticEx& status = page_.StatusText();
    if (status.Handle()) {
        status.ShowWindow(SW_HIDE);
        status.SetText(L"");
    }
}

void CQuillonCtrl::OnDoubleClickPoint()
{
    CMapXLayer cars = CarsLayer();
    if (!map_ || cars.IsEmpty())
        return;
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(Window(), &cursor);
    float screen_x = static_cast<float>(cursor.x), screen_y = static_cast<float>(cursor.y);
    double x = 0, y = 0;
    // Converts the cursor's client position into map coordinates.
    map_->ConvertCoord(&screen_x, &screen_y, &x, &y, 1);
    CMapXPoint at;
    if (!at.MakeAt(x, y))
        return;
    const CMapXFeatures found = cars.SearchAtPoint(at, 0);
    if (found.GetCount() < 1)
        return;
    // Only the first feature found is matched. A feature that belongs to no drawn point, such as a
    // vehicle, fires no event.
    const long feature_id = found.Item(1).GetFeatureID();
    for (const auto& [id, point] : points_) {
        if (point.feature_id != feature_id)
            continue;
        com::EventArgs args;
        args.Bstr(id.c_str());
        FireEvent(kOnGMdbclickpoint, args);
        return;
    }
}

std::wstring CQuillonCtrl::FindGeographyAt(double longitude, double latitude)
{
    CMapXPoint at;
    if (!map_ || !at.MakeAt(longitude, latitude))
        return L"";
    std::wstring region, line, symbol;
    const CMapXLayers layers = map_->GetLayers();
    const long count = layers.GetCount();
    for (long i = 1; i <= count; ++i) {
        CMapXLayer layer = layers.Item(i);
        // The control's own layers are skipped, so only the map's features are named.
        if (IsOwnLayer(layer.GetName()))
            continue;
        const CMapXFeatures found = layer.SearchWithinMetres(at, kGeographyMetres);
        const long found_count = found.GetCount();
        for (long j = 1; j <= found_count; ++j) {
            const CMapXFeature feature = found.Item(j);
            const short type = feature.GetType();
            std::wstring* name = type == kMapxRegionFeature   ? &region
                                 : type == kMapxLineFeature   ? &line
                                 : type == kMapxSymbolFeature ? &symbol
                                                              : nullptr;
            // Each kind keeps the first nonempty name found; an empty key value leaves its slot
            // open for a later feature.
            if (!name || !name->empty())
                continue;
            *name = feature.GetKeyValue();
            if (!name->empty() && type != kMapxSymbolFeature)
                *name += L",";
        }
        // The search stops at the first layer by which all three kinds have been filled.
        if (!region.empty() && !line.empty() && !symbol.empty())
            break;
    }
    return region + line + symbol;
}

bool CQuillonCtrl::RunTools(DISPID id, const com::CallArgs& args, VARIANT* result)
{
    switch (id) {
    case kGMVehicleopendrawsimulatetrack:
        if (map_)
            map_->SetCurrentTool(kToolSimulateTrack);
        break;
    case kGMVehicleopenframeselect:
        if (map_)
            map_->SetCurrentTool(kToolVehicleFrameSelect);
        break;
    case kGMVehicleclosedrawsimulateteack:
    case kGMVehiclecloseframeselect:
        if (map_)
            map_->SetCurrentTool(kNeutralTool);
        break;
    case kGMVehicleopendrawtrail: {
        const short style = args.I2(0);
        measure_.feature_ids.clear();
        measure_.points.clear();
        // Style 1 picks the closed-trail tool; the style also becomes the measuring mode that
        // OnMeasureToolUsed reads.
        measure_.mode = static_cast<std::uint8_t>(style);
        if (map_)
            map_->SetCurrentTool(style == 1 ? kToolClosedTrail : kToolOpenTrail);
        ShowStatusText(GetLanguageText(L"Double click to finish. Right click to cancel"));
        break;
    }
    case kGMVehicleclosedrawtrail:
        CloseDrawTrail();
        break;
    default:
        return false;
    }
    com::SetI2(result, 0);
    return true;
}

} // namespace quillon
