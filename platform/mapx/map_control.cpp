// The members of the stand-in's map.
#include "platform/mapx/map_control.h"

#include "platform/mapx/geoset.h"
#include "platform/mapx/mapx_ids.h"

#include <olectl.h>

#include <cstdio>

namespace mapx {
namespace {

Map& Self(com::Control& c)
{
    return static_cast<Map&>(c);
}

// This MapState is shared, and Layers, Layer and Style objects may hold it after the Map is gone.
MapState& StateOf(com::Control& c)
{
    return *Self(c).State();
}

// Both zoom members that refuse a non-positive width return this same message.
constexpr wchar_t kZoomNotPositive[] = L"The zoom width must be above 0.";

// Properties whose meaning is the real map's: kept and given back.
template <int Index> HRESULT GetSetting(com::Control& c, const com::CallArgs&, VARIANT* r)
{
    // Slots 0, 1 and 2 of settings_i4 back dispatch ids 25, 28 and 51. The values are stored and
    // returned and have no other effect here.
    SetI4(r, StateOf(c).settings_i4[Index]);
    return S_OK;
}

template <int Index> HRESULT PutSetting(com::Control& c, const com::CallArgs& a, VARIANT*)
{
    StateOf(c).settings_i4[Index] = a.I4(0);
    return S_OK;
}

bool ReadFile(const wchar_t* path, std::string* text)
{
    // The file opens in binary mode, so its bytes reach the parser unchanged. A file that cannot
    // be opened returns false and leaves text untouched.
    FILE* file = _wfopen(path, L"rb");
    if (!file)
        return false;
    char buffer[4096];
    std::size_t got = 0;
    // Reads 4096-byte chunks until fread returns nothing, appending each chunk to text rather than
    // replacing it.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text->append(buffer, got);
    std::fclose(file);
    return true;
}

} // namespace

const com::Member Map::kMembers[] = {
    {5, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         // Each read makes a new Layers object over the same state.
         return Give(Make<Layers>(kLayersClass, Self(c).State()), r);
     }},
    {7, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetR8(r, StateOf(c).view.zoom);
         return S_OK;
     }},
    {7, INVOKE_PROPERTYPUT,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) -> HRESULT {
         // The test !(x > 0) rejects zero, negatives and NaN; FailWith sets the message text.
         if (!(a.R8(0) > 0))
             return FailWith(E_INVALIDARG, kZoomNotPositive);
         StateOf(c).view.zoom = a.R8(0);
         // ViewChanged both requests a redraw and fires the view-changed event.
         Self(c).ViewChanged();
         return S_OK;
     }},
    {8, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetR8(r, StateOf(c).view.centre.x);
         return S_OK;
     }},
    {8, INVOKE_PROPERTYPUT,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) {
         StateOf(c).view.centre.x = a.R8(0);
         Self(c).ViewChanged();
         return S_OK;
     }},
    {9, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetR8(r, StateOf(c).view.centre.y);
         return S_OK;
     }},
    {9, INVOKE_PROPERTYPUT,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) {
         StateOf(c).view.centre.y = a.R8(0);
         Self(c).ViewChanged();
         return S_OK;
     }},
    {10, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetText(r, StateOf(c).geoset);
         return S_OK;
     }},
    {10, INVOKE_PROPERTYPUT,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) { return Self(c).LoadGeoset(a.Bstr(0) ? a.Bstr(0) : L""); }},
    {17, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         std::shared_ptr<MapState> state = Self(c).State();
         // The change callback is empty, so edits to the default style never trigger a redraw.
         return Give(Make<Style>(
                         kStyleClass, [state]() -> FeatureStyle& { return state->default_style; }, [] {}),
                     r);
     }},
    {20, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetI4(r, StateOf(c).current_tool);
         return S_OK;
     }},
    {20, INVOKE_PROPERTYPUT,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) {
         StateOf(c).current_tool = a.I4(0);
         // Changing the tool discards any points already gathered in poly_points_.
         Self(c).poly_points_.clear();
         return S_OK;
     }},
    {22, INVOKE_PROPERTYGET,
     +[](com::Control&, const com::CallArgs&, VARIANT* r) { return Give(Make<Datasets>(kDatasetsClass), r); }},
    {25, INVOKE_PROPERTYGET, &GetSetting<0>},
    {25, INVOKE_PROPERTYPUT, &PutSetting<0>},
    {28, INVOKE_PROPERTYGET, &GetSetting<1>},
    {28, INVOKE_PROPERTYPUT, &PutSetting<1>},
    {51, INVOKE_PROPERTYGET, &GetSetting<2>},
    {51, INVOKE_PROPERTYPUT, &PutSetting<2>},
    {26, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetR8(r, StateOf(c).setting_26);
         return S_OK;
     }},
    {26, INVOKE_PROPERTYPUT,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) {
         StateOf(c).setting_26 = a.R8(0);
         return S_OK;
     }},
    {49, INVOKE_PROPERTYGET,
     +[](com::Control&, const com::CallArgs&, VARIANT* r) {
         return Give(Make<FeatureFactory>(kFeatureFactoryClass), r);
     }},
    {62, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetText(r, StateOf(c).mouse_icon);
         return S_OK;
     }},
    {62, INVOKE_PROPERTYPUT,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) {
         StateOf(c).mouse_icon = a.Bstr(0) ? a.Bstr(0) : L"";
         return S_OK;
     }},
    {34, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) -> HRESULT {
         const MapView& view = StateOf(c).view;
         // Argument 4 picks the direction. With 0, the map point in arguments 2 and 3 is converted
         // to screen floats written into arguments 0 and 1. With 1, the conversion runs the other
         // way. Any other value fails.
         if (a.I2(4) == 0) {
             view.ToScreen({*a.R8Ref(2), *a.R8Ref(3)}, a.R4Ref(0), a.R4Ref(1));
         } else if (a.I2(4) == 1) {
             const MapPoint point = view.ToMap(*a.R4Ref(0), *a.R4Ref(1));
             *a.R8Ref(2) = point.x;
             *a.R8Ref(3) = point.y;
         } else {
             return E_INVALIDARG;
         }
         return S_OK;
     }},
    {35, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) -> HRESULT {
         if (!(a.R8(0) > 0))
             return FailWith(E_INVALIDARG, kZoomNotPositive);
         StateOf(c).view.zoom = a.R8(0);
         // Zoom and centre change together, followed by a single ViewChanged.
         StateOf(c).view.centre = {a.R8(1), a.R8(2)};
         Self(c).ViewChanged();
         return S_OK;
     }},
    {36, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) {
         // tools is keyed by the first argument; an existing entry with that key is replaced.
         StateOf(c).tools[a.I2(0)] = CustomTool{a.I2(1), a.I2(2)};
         return S_OK;
     }},
    {37, INVOKE_FUNC,
     +[](com::Control&, const com::CallArgs& a, VARIANT* r) {
         SetR8(r, DistanceKm(a.R8(0), a.R8(1), a.R8(2), a.R8(3)));
         return S_OK;
     }},
    {64, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) {
         StateOf(c).view.Pan(a.R4(0), a.R4(1));
         Self(c).ViewChanged();
         return S_OK;
     }},
    {DISPID_REFRESH, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs&, VARIANT*) {
         // Unlike MapState::Changed, this paints at once because of RDW_UPDATENOW.
         if (HWND window = StateOf(c).window)
             RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
         return S_OK;
     }},
    {900, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) {
         Self(c).FireTestEvent(a.I4(0));
         return S_OK;
     }},
};

com::Control* Map::Create()
{
    return new Map();
}

// Map is the only object here that passes an event interface id.
Map::Map() : StandInObject(L"Map", kMapIid, kMapEventsIid, kMembers, sizeof kMembers / sizeof kMembers[0])
{
}

Map::~Map()
{
    // Clears the window's GWLP_USERDATA slot and the shared state's window. After this, Changed
    // calls from objects still holding the MapState skip InvalidateRect.
    if (Window())
        SetWindowLongPtrW(Window(), GWLP_USERDATA, 0);
    state_->window = nullptr;
}

HRESULT Map::LoadGeoset(const wchar_t* path)
{
    std::string text, error;
    Geoset geoset;
    // The file is read and parsed before any state changes, so an unreadable file or a bad geoset
    // leaves the current layers and view in place.
    if (!ReadFile(path, &text))
        return FailWith(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), L"The geoset file cannot be read.");
    if (!ParseGeoset(text, &geoset, &error))
        return FailWith(E_INVALIDARG, L"The file is no geoset: " + std::wstring(error.begin(), error.end()));
    state_->geoset = path;
    // Old layers leave this list. A Layer object that still holds an old LayerState keeps it
    // alive, but that state is no longer among the map's layers.
    state_->layers.clear();
    for (LayerData& layer : geoset.layers) {
        auto held = std::make_shared<LayerState>();
        held->data = std::move(layer);
        held->map = state_;
        held->from_geoset = true;
        state_->layers.push_back(held);
    }
    state_->view.centre = geoset.centre;
    state_->view.zoom = geoset.zoom;
    // One redraw request and one event follow the full replacement.
    ViewChanged();
    return S_OK;
}

void Map::ViewChanged()
{
    // The redraw request comes first, then kMapViewChangedEvent fires with no arguments.
    state_->Changed();
    com::EventArgs none;
    FireEvent(kMapViewChangedEvent, none);
}

void Map::FireTestEvent(long event)
{
    VARIANT_BOOL enable = VARIANT_TRUE;
    // These locals supply fixed sample values for the test events.
    float x = 12.5f, y = 13.5f;
    com::EventArgs args;
    switch (event) {
    case kToolUsedEvent:
        args.I2(9).R8(116.25).R8(39.5).R8(116.75).R8(40.25).R8(1.5).Bool(false).Bool(true).BoolRef(&enable);
        break;
    case kPolyToolUsedEvent: {
        Points* points = Make<Points>(kPointsClass, std::vector<MapPoint>{{116.0, 39.0}, {117.0, 39.0}});
        IDispatch* dispatch = nullptr;
        if (points) {
            // dispatch gets its own reference from QueryInterface, and the reference from Make is
            // then released.
            points->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
            points->Release();
        }
        args.I2(10).I4(1).Dispatch(dispatch).Bool(true).Bool(false).BoolRef(&enable);
        if (dispatch)
            dispatch->Release();
        break;
    }
    case kMouseWheelEvent:
        args.I4(MK_CONTROL).I2(WHEEL_DELTA).R4Ref(&x).R4Ref(&y).BoolRef(&enable);
        break;
    case kMouseUpEvent:
        args.I2(2).I2(1).I4(30).I4(40);
        break;
    case kMouseMoveEvent:
        args.I2(1).I2(0).R4(x).R4(y);
        break;
    case kMapViewChangedEvent:
    case kClickEvent:
    case kDblClickEvent:
        break;
    default:
        // An event id outside these cases fires nothing.
        return;
    }
    FireEvent(event, args);
}

} // namespace mapx
