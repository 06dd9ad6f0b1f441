// The layer collection, the layers and search results of the stand-in.
#include "platform/mapx/map_objects.h"

#include "platform/mapx/mapx_ids.h"

#include <type_traits>

namespace mapx {
namespace {

// Six pixels around a point on the map count as "at" it.
constexpr double kHitPixels = 6;
// MapX's distance units: kilometres and metres; others read as kilometres.
constexpr short kUnitMetre = 7;

// Wraps a LayerState in a new Layer object; each call makes a new object over the same shared
// state.
HRESULT GiveLayer(const std::shared_ptr<LayerState>& layer, VARIANT* result)
{
    return StandInObject::Give(StandInObject::Make<Layer>(kLayerClass, layer), result);
}

// The Features collection keeps the layer and the found ids, and it reads each feature back
// through the layer by id.
HRESULT GiveFound(const std::shared_ptr<LayerState>& layer, std::vector<long> ids, VARIANT* result)
{
    return StandInObject::Give(StandInObject::Make<Features>(kFeaturesClass, layer, std::move(ids)), result);
}

Layers& AsLayers(com::Control& c)
{
    return static_cast<Layers&>(c);
}

LayerState& StateOf(com::Control& c)
{
    return *static_cast<Layer&>(c).State();
}

// layer.map is a weak link: lock fails once the map state is gone, and then no redraw is
// requested.
void LayerChanged(const LayerState& layer)
{
    if (auto map = layer.map.lock())
        map->Changed();
}

// A yes/no setting of a layer.
template <bool LayerState::*Flag> HRESULT GetFlag(com::Control& c, const com::CallArgs&, VARIANT* r)
{
    SetBool(r, StateOf(c).*Flag);
    return S_OK;
}

// Writes the flag and then asks the layer's map to redraw.
template <bool LayerState::*Flag> HRESULT PutFlag(com::Control& c, const com::CallArgs& a, VARIANT*)
{
    StateOf(c).*Flag = a.Bool(0);
    LayerChanged(StateOf(c));
    return S_OK;
}

// A label setting of a layer.
template <class T, T LabelState::*Field> HRESULT GetLabel(com::Control& c, const com::CallArgs&, VARIANT* r)
{
    // Label fields are bool or short; every non-bool field is returned as a two-byte integer.
    const T& value = static_cast<LabelProperties&>(c).State().*Field;
    if constexpr (std::is_same_v<T, bool>)
        SetBool(r, value);
    else
        SetI2(r, value);
    return S_OK;
}

// Writes the value and then calls LabelProperties::Changed, which redraws the layer's map.
template <class T, T LabelState::*Field> HRESULT PutLabel(com::Control& c, const com::CallArgs& a, VARIANT*)
{
    LabelProperties& self = static_cast<LabelProperties&>(c);
    if constexpr (std::is_same_v<T, bool>)
        self.State().*Field = a.Bool(0);
    else
        self.State().*Field = a.I2(0);
    self.Changed();
    return S_OK;
}

} // namespace

void MapState::Changed() const
{
    // This only invalidates the window, so painting waits for the window's next paint. With no
    // window, for example after Map's destructor has cleared it, nothing happens.
    if (window)
        InvalidateRect(window, nullptr, TRUE);
}

// Returns the layer's stored feature with this id when there is one. Otherwise, for a ref with no
// layer or an id the layer no longer holds, it returns the ref's own FeatureData. So a removed
// feature reads and writes that separate data.
FeatureData& FeatureRef::Get()
{
    if (layer)
        if (FeatureData* feature = layer->data.Find(id))
            return *feature;
    return own;
}

// Requests a redraw only for a ref inside a layer whose map state still exists.
void FeatureRef::Changed() const
{
    if (layer)
        if (auto map = layer->map.lock())
            map->Changed();
}

const com::Member Layers::kMembers[] = {
    {1, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetI4(r, static_cast<long>(AsLayers(c).map_->layers.size()));
         return S_OK;
     }},
    {6, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT* r) -> HRESULT {
         const auto& layers = AsLayers(c).map_->layers;
         const long index = a.I4(0);
         // Indexes are 1-based: with two layers, 1 and 2 are valid and 0 or 3 fail with
         // DISP_E_BADINDEX.
         if (index < 1 || index > static_cast<long>(layers.size()))
             return DISP_E_BADINDEX;
         return GiveLayer(layers[static_cast<std::size_t>(index - 1)], r);
     }},
    {4, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT* r) -> HRESULT {
         // The argument must be a LayerInfo with a non-empty name. The layer's key field is the
         // info's first field, or empty when the info has none.
         LayerInfo* info = Own<LayerInfo>(a.Dispatch(0), kLayerInfoIid);
         if (!info || info->name.empty())
             return E_INVALIDARG;
         auto layer = std::make_shared<LayerState>();
         layer->data = LayerData(info->name, info->fields.empty() ? std::wstring() : info->fields[0]);
         // The layer keeps only a weak link to the map state, while the map's list holds the layer
         // itself.
         layer->map = AsLayers(c).map_;
         AsLayers(c).map_->layers.push_back(layer);
         return GiveLayer(layer, r);
     }},
    {12, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT* r) -> HRESULT {
         auto& layers = AsLayers(c).map_->layers;
         const short position = a.I2(1);
         auto layer = std::make_shared<LayerState>();
         layer->data = LayerData(a.Bstr(0) ? a.Bstr(0) : L"", L"");
         layer->map = AsLayers(c).map_;
         // Positions are 1-based. With 3 layers, position 2 inserts at index 1, position 0 or
         // below goes first, and position 9 is clamped to 3, which appends.
         const std::size_t at = position < 1 ? 0 : std::min<std::size_t>(position - 1, layers.size());
         layers.insert(layers.begin() + static_cast<std::ptrdiff_t>(at), layer);
         return GiveLayer(layer, r);
     }},
    {9, INVOKE_PROPERTYPUT,
     +[](com::Control&, const com::CallArgs& a, VARIANT*) -> HRESULT {
         // This only checks that the argument is a Layer; nothing is stored.
         return Own<Layer>(a.Dispatch(0), kLayerIid) ? S_OK : E_INVALIDARG;
     }},
};

Layers::Layers(std::shared_ptr<MapState> map)
    : StandInObject(L"Layers", kLayersIid, IID_NULL, kMembers, sizeof kMembers / sizeof kMembers[0]),
      map_(std::move(map))
{
}

const com::Member Layer::kMembers[] = {
    {1, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetText(r, StateOf(c).data.Name());
         return S_OK;
     }},
    {2, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetBool(r, StateOf(c).data.visible);
         return S_OK;
     }},
    {2, INVOKE_PROPERTYPUT,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) {
         StateOf(c).data.visible = a.Bool(0);
         if (auto map = StateOf(c).map.lock())
             map->Changed();
         return S_OK;
     }},
    {3, INVOKE_PROPERTYGET, &GetFlag<&LayerState::selectable>},
    {3, INVOKE_PROPERTYPUT, &PutFlag<&LayerState::selectable>},
    {5, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         // LabelProperties shares this LayerState, so label edits apply to this layer directly.
         return Give(Make<LabelProperties>(kLabelPropertiesClass, static_cast<Layer&>(c).State()), r);
     }},
    {6, INVOKE_PROPERTYGET, &GetFlag<&LayerState::auto_label>},
    {6, INVOKE_PROPERTYPUT, &PutFlag<&LayerState::auto_label>},
    {16, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetText(r, StateOf(c).data.KeyField());
         return S_OK;
     }},
    {46, INVOKE_PROPERTYGET, &GetFlag<&LayerState::editable>},
    {46, INVOKE_PROPERTYPUT, &PutFlag<&LayerState::editable>},
    {21, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT* r) -> HRESULT {
         Feature* feature = Own<Feature>(a.Dispatch(0), kFeatureIid);
         if (!feature)
             return E_INVALIDARG;
         const std::shared_ptr<LayerState>& layer = static_cast<Layer&>(c).State();
         // The returned Feature refers to the layer and the id that Add returned, so it reads the
         // stored entry rather than the argument's data.
         auto added = std::make_shared<FeatureRef>();
         added->layer = layer;
         added->id = layer->data.Add(feature->Ref()->Get());
         added->Changed();
         return Give(Make<Feature>(kFeatureClass, added), r);
     }},
    {22, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) {
         // A redraw is requested only when Remove reports that the id was present.
         if (StateOf(c).data.Remove(a.I4(0)))
             if (auto map = StateOf(c).map.lock())
                 map->Changed();
         return S_OK;
     }},
    {24, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT* r) -> HRESULT {
         Point* point = Own<Point>(a.Dispatch(0), kPointIid);
         if (!point)
             return E_INVALIDARG;
         // Argument 1 is a distance in the unit named by argument 2. Metres are divided by 1000,
         // so 500 with kUnitMetre becomes 0.5 km; any other unit is taken as kilometres.
         const double km = a.I2(2) == kUnitMetre ? a.R8(1) / 1000 : a.R8(1);
         return GiveFound(static_cast<Layer&>(c).State(),
                          StateOf(c).data.SearchWithinDistance(point->value, km), r);
     }},
    {29, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT* r) -> HRESULT {
         Point* point = Own<Point>(a.Dispatch(0), kPointIid);
         if (!point)
             return E_INVALIDARG;
         auto map = StateOf(c).map.lock();
         // The tolerance is six pixels expressed in degrees at the current zoom. With no map, it
         // falls back to 6 × 1e-4 = 0.0006 degrees.
         const double tolerance = kHitPixels * (map ? map->view.DegreesPerPixel() : 1e-4);
         return GiveFound(static_cast<Layer&>(c).State(),
                          StateOf(c).data.SearchAtPoint(point->value, tolerance), r);
     }},
    {30, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT* r) -> HRESULT {
         Point* point = Own<Point>(a.Dispatch(0), kPointIid);
         if (!point)
             return E_INVALIDARG;
         // Here argument 1 goes to the search as kilometres, with no unit argument.
         return GiveFound(static_cast<Layer&>(c).State(),
                          StateOf(c).data.SearchWithinDistance(point->value, a.R8(1)), r);
     }},
    {36, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs&, VARIANT*) {
         // This only asks the map to redraw.
         if (auto map = StateOf(c).map.lock())
             map->Changed();
         return S_OK;
     }},
    {40, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT* r) -> HRESULT {
         std::vector<long> ids;
         // A null BSTR searches for the empty key. A false result from SearchKeyValues fails the
         // call with E_INVALIDARG.
         if (!StateOf(c).data.SearchKeyValues(a.Bstr(0) ? a.Bstr(0) : L"", &ids))
             return E_INVALIDARG;
         return GiveFound(static_cast<Layer&>(c).State(), std::move(ids), r);
     }},
};

Layer::Layer(std::shared_ptr<LayerState> layer)
    : StandInObject(L"Layer", kLayerIid, IID_NULL, kMembers, sizeof kMembers / sizeof kMembers[0]),
      layer_(std::move(layer))
{
}

const com::Member LabelProperties::kMembers[] = {
    {1, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         // The Style's lambdas hold the LayerState, so they stay valid after this LabelProperties
         // is released. Edits through that Style redraw through LayerChanged.
         std::shared_ptr<LayerState> layer = static_cast<LabelProperties&>(c).layer_;
         return Give(Make<Style>(
                         kStyleClass, [layer]() -> FeatureStyle& { return layer->label.text_style; },
                         [layer] { LayerChanged(*layer); }),
                     r);
     }},
    {6, INVOKE_PROPERTYGET, &GetLabel<short, &LabelState::line_type>},
    {6, INVOKE_PROPERTYPUT, &PutLabel<short, &LabelState::line_type>},
    {11, INVOKE_PROPERTYGET, &GetLabel<bool, &LabelState::overlap>},
    {11, INVOKE_PROPERTYPUT, &PutLabel<bool, &LabelState::overlap>},
    {14, INVOKE_PROPERTYGET, &GetLabel<short, &LabelState::position>},
    {14, INVOKE_PROPERTYPUT, &PutLabel<short, &LabelState::position>},
};

LabelProperties::LabelProperties(std::shared_ptr<LayerState> layer)
    : StandInObject(L"LabelProperties", kLabelPropertiesIid, IID_NULL, kMembers,
                    sizeof kMembers / sizeof kMembers[0]),
      layer_(std::move(layer))
{
}

void LabelProperties::Changed() const
{
    LayerChanged(*layer_);
}

const com::Member Features::kMembers[] = {
    {1, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetI4(r, static_cast<long>(static_cast<Features&>(c).ids_.size()));
         return S_OK;
     }},
    {2, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT* r) -> HRESULT {
         Features& self = static_cast<Features&>(c);
         const long index = a.I4(0);
         // Indexes are 1-based into the found ids.
         if (index < 1 || index > static_cast<long>(self.ids_.size()))
             return DISP_E_BADINDEX;
         // Each call builds a fresh ref from the layer and id. If the feature was removed after
         // the search, Get falls back to the ref's own data.
         auto ref = std::make_shared<FeatureRef>();
         ref->layer = self.layer_;
         ref->id = self.ids_[static_cast<std::size_t>(index - 1)];
         return Give(Make<Feature>(kFeatureClass, ref), r);
     }},
};

// ids_ is kept as given, so the collection does not follow later additions to or removals from the
// layer.
Features::Features(std::shared_ptr<LayerState> layer, std::vector<long> ids)
    : StandInObject(L"Features", kFeaturesIid, IID_NULL, kMembers, sizeof kMembers / sizeof kMembers[0]),
      layer_(std::move(layer)), ids_(std::move(ids))
{
}

} // namespace mapx
