// The map host page's handlers of the MapX events: zoom by wheel and view
// change, the custom tools, the measuring results and the end of trail
// drawing.
#include "mapcontrol/mapx/map_error_box.h"
#include "mapcontrol/model/language_text.h"
#include "mapcontrol/quillon_ctrl.h"
#include "mapcontrol/quillon_ids.h"
#include "mapcontrol/quillon_prop_page.h"
#include "mapcontrol/quillon_resources.h"

#include <cwchar>

namespace quillon {
namespace {

// MapX's events on the map (child 300).
enum MapEvent : DISPID {
    // The negative ids are the standard COM stock event ids for click, double click, mouse move
    // and mouse up.
    kToolUsedEvent = 3,
    kViewChangedEvent = 6,
    kPolyToolUsedEvent = 11,
    kMouseWheelEvent = 12,
    kClickEvent = -600,
    kDblClickEvent = -601,
    kMouseMoveEvent = -606,
    kMouseUpEvent = -607,
};

// The measuring results as the status text shows them; the number is put
// in as text.
constexpr wchar_t kTotalDistance[] = L"总的距离为:%.1fm";
constexpr wchar_t kTotalArea[] = L"总的面积:%.1f KM2";

// One trail point: longitude, minus sign, latitude, comma.
std::wstring TrailItem(double x, double y)
{
    // For example, x 116.5 and y 39.9 give "116.500000-39.900000,".
    wchar_t item[80];
    std::swprintf(item, 80, L"%0.6f-%0.6f,", x, y);
    return item;
}

// What the point tool reports: the position and the names found there.
std::wstring ToolPointText(double x, double y, const std::wstring& names)
{
    // For example, x 116.5, y 39.9 and names "A" give "116.500000:39.900000:A".
    wchar_t position[80];
    std::swprintf(position, 80, L"%0.6f:%0.6f:", x, y);
    return position + names;
}

} // namespace

// The hold is taken before the handler runs and released after it returns, so the page outlives
// any event the handler fires into the host.
template <void (CQuillonPropPage::*Handler)(const ui::EventCall&)>
void CQuillonPropPage::Held(const ui::EventCall& call)
{
    // The host may close the control from an event the handler fires.
    const auto hold = HoldOwner();
    (this->*Handler)(call);
}

// Every entry is on the map child and wrapped in Held; the count of 8 must match both the entries
// and the declaration.
const ui::EventSinkEntry<CQuillonPropPage> CQuillonPropPage::kMapEvents[8] = {
    {IDC_MAPX, kViewChangedEvent, &CQuillonPropPage::Held<&CQuillonPropPage::OnMapViewChanged>},
    {IDC_MAPX, kToolUsedEvent, &CQuillonPropPage::Held<&CQuillonPropPage::OnMapToolUsed>},
    {IDC_MAPX, kPolyToolUsedEvent, &CQuillonPropPage::Held<&CQuillonPropPage::OnMapPolyToolUsed>},
    {IDC_MAPX, kMouseWheelEvent, &CQuillonPropPage::Held<&CQuillonPropPage::OnMapMouseWheel>},
    {IDC_MAPX, kClickEvent, &CQuillonPropPage::Held<&CQuillonPropPage::OnMapClick>},
    {IDC_MAPX, kDblClickEvent, &CQuillonPropPage::Held<&CQuillonPropPage::OnMapDblClick>},
    {IDC_MAPX, kMouseUpEvent, &CQuillonPropPage::Held<&CQuillonPropPage::OnMapMouseUp>},
    {IDC_MAPX, kMouseMoveEvent, &CQuillonPropPage::Held<&CQuillonPropPage::OnMapMouseMove>},
};

void CQuillonPropPage::OnMapViewChanged(const ui::EventCall&)
{
    ApplyZoomLevel();
    // The map redrew under the transparent slider.
    slider_.Invalidate(false);
}

void CQuillonPropPage::OnMapMouseWheel(const ui::EventCall& call)
{
    // MapX's own wheel zoom is cancelled only when the zoom model answers kSuppress and the call
    // carries the by-reference flag at index 4.
    if (zoom_.OnWheel(call.I2(1)) != WheelAction::kSuppress)
        return;
    if (VARIANT_BOOL* enable_default = call.BoolRef(4))
        *enable_default = VARIANT_FALSE;
}

void CQuillonPropPage::OnMapClick(const ui::EventCall&)
{
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Works only under the neutral or object-click tool, and not while the neutral tool's first
// argument is 1. It swaps between those two tools depending on whether a Cars feature lies under
// the cursor.
void CQuillonPropPage::OnMapMouseMove(const ui::EventCall& call)
{
    const long tool = map_.GetCurrentTool();
    if ((tool != kNeutralTool && tool != kToolObjectClick) || (tool == kNeutralTool && call.I2(0) == 1) ||
        !owner_)
        return;
    CMapXLayer cars = owner_->CarsLayer();
    if (cars.IsEmpty())
        return;
    float screen_x = static_cast<float>(call.R8(2)), screen_y = static_cast<float>(call.R8(3));
    double x = 0, y = 0;
    map_.ConvertCoord(&screen_x, &screen_y, &x, &y, 1);
    // Without a MapX point nothing is under the cursor.
    CMapXPoint point;
    // SearchAtPoint is reached only when the MapX point could be made.
    const bool over_object = point.MakeAt(x, y) && cars.SearchAtPoint(point, 0).GetCount() >= 1;
    if (tool == kNeutralTool && over_object)
        map_.SetCurrentTool(kToolObjectClick);
    else if (tool == kToolObjectClick && !over_object)
        map_.SetCurrentTool(kNeutralTool);
}

void CQuillonPropPage::OnMapToolUsed(const ui::EventCall& call)
{
    const short tool = call.I2(0);
    const double x1 = call.R8(1), y1 = call.R8(2), x2 = call.R8(3), y2 = call.R8(4);
    switch (tool) {
    case kToolDrawPoint:
        if (owner_) {
            // The drawn point is fixed sample content. The host then gets the tool number and the
            // position text followed by the names found at that spot.
            owner_->DrawPoint({CQuillonCtrl::kToolPointId, L"test", x1, y1,
                               L"描述:一个由工具画出来的点\r\n介绍:一个由工具画出来的点\r\n", L"通道:",
                               L"通道1\r\n通道2\r\n", L"", true});
            com::EventArgs args;
            args.I2(kToolDrawPoint).Bstr(ToolPointText(x1, y1, owner_->FindGeographyAt(x1, y1)).c_str());
            owner_->FireEvent(kOnGMToolused, args);
        }
        break;
    case kToolClosedTrail:
    case kToolOpenTrail:
        if (owner_)
            owner_->OnMeasureToolUsed(x1, y1);
        // One item is added per click even without an owner, and the text grows until EndTrail
        // clears it.
        trail_text_ += TrailItem(x1, y1);
        break;
    case kToolMeasureDistance:
    case kToolMeasureArea:
        if (owner_)
            owner_->OnMeasureToolUsed(x1, y1);
        break;
    case kToolPointFrameSelect:
        if (owner_)
            owner_->OnPointFrameSelect(x1, y1, x2, y2);
        break;
    case kToolVehicleFrameSelect:
        if (owner_)
            owner_->OnFrameSelect(x1, y1, x2, y2);
        break;
    case kToolSimulateTrack:
        if (owner_)
            owner_->DrawSampleVehicle(x1, y1);
        break;
    case kToolObjectClick:
        if (owner_)
            owner_->ShowFeatureTip(x1, y1);
        break;
    case kToolFrameZoom:
        // The zoom width is halved around the middle of the dragged frame, but only when the zoom
        // model allows one more step in. For example, frame (10,20)-(30,40) centres at (20,30).
        if (zoom_.StepIn())
            map_.ZoomTo(map_.GetZoom() * 0.5, (x1 + x2) / 2, (y1 + y2) / 2);
        break;
    default:
        break;
    }
}

void CQuillonPropPage::ShowStatus(const std::wstring& text)
{
    if (!status_text_.IsWindowVisible())
        status_text_.ShowWindow(SW_SHOW);
    status_text_.SetText(text);
}

void CQuillonPropPage::OnMapPolyToolUsed(const ui::EventCall& call)
{
    const short tool = call.I2(0);
    if (tool != kToolMeasureDistance && tool != kToolMeasureArea)
        return;
    IDispatch* dispatch = call.Dispatch(2);
    if (dispatch)
        dispatch->AddRef();
    const CMapXPoints points(dispatch);
    try {
        const long count = points.GetCount();
        if (tool == kToolMeasureDistance) {
            double kilometres = 0;
            // MapX points are numbered from 1, so count points give count-1 segments. With three
            // points, the sum covers 1→2 and 2→3.
            for (long i = 1; i < count; ++i) {
                const CMapXPoint from = points.Item(i), to = points.Item(i + 1);
                kilometres += map_.Distance(from.GetX(), from.GetY(), to.GetX(), to.GetY());
            }
            // The sum is multiplied by 1000 before formatting. For example, 1.25 shows as 1250.0.
            ShowStatus(FillPlaceholder(kTotalDistance, OneDecimal(kilometres * 1000)));
        } else {
            // Two points or fewer make no region, and the area shows as 0.
            const double area = count > 2 ? map_.GetFeatureFactory().CreateRegion(points).GetArea() : 0;
            ShowStatus(FillPlaceholder(kTotalArea, OneDecimal(area)));
        }
    } catch (const MapxError& error) {
        ShowMapErrorBox(Handle(), error.Description().c_str());
    }
}

// A cancelled trail reports empty text. A closed trail repeats its first item at the end:
// "1.000000-2.000000,3.000000-4.000000," becomes
// "1.000000-2.000000,3.000000-4.000000,1.000000-2.000000,".
void CQuillonPropPage::EndTrail(long tool, bool cancelled)
{
    std::wstring text;
    if (!cancelled) {
        text = trail_text_;
        const std::size_t comma = text.find(L',');
        if (tool == kToolClosedTrail && comma != std::wstring::npos)
            text += text.substr(0, comma + 1); // back to the first point
    }
    // The flag and the text are reset before any event fires, so a handler that starts a new
    // drawing begins from a clean state.
    const bool host_tool = host_tool_pending_;
    host_tool_pending_ = false;
    trail_text_.clear();
    if (!owner_)
        return;
    // The drawing ends before the host hears of it: its handler may start
    // the next one.
    owner_->CloseDrawTrail();
    com::EventArgs args;
    // A host-started drawing reports as tool 3 (closed) or 2 (open) through kOnGMToolused.
    // Otherwise the vehicle trail event gets 1 or 0.
    if (host_tool) {
        args.I2(tool == kToolClosedTrail ? 3 : 2).Bstr(text.c_str());
        owner_->FireEvent(kOnGMToolused, args);
    } else {
        args.I2(tool == kToolClosedTrail ? 1 : 0).Bstr(text.c_str());
        owner_->FireEvent(kOnGMVehicledrawtrail, args);
    }
}

void CQuillonPropPage::OnMapDblClick(const ui::EventCall&)
{
    const long tool = map_.GetCurrentTool();
    if (tool == kToolClosedTrail || tool == kToolOpenTrail)
        EndTrail(tool, false);
    else if (owner_)
        owner_->OnDoubleClickPoint();
}

void CQuillonPropPage::OnMapMouseUp(const ui::EventCall& call)
{
    const long tool = map_.GetCurrentTool();
    // A mouse-up whose first argument is 2 during trail drawing cancels the trail; other buttons
    // leave it running.
    if (call.I2(0) == 2 && (tool == kToolClosedTrail || tool == kToolOpenTrail))
        EndTrail(tool, true);
}

} // namespace quillon
