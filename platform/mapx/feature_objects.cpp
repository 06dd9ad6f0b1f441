// Features with their style and parts, points and the feature factory.
#include "platform/mapx/map_objects.h"

#include "platform/mapx/mapx_ids.h"

namespace mapx {
namespace {

// Feature holds a shared FeatureRef, and this dereferences it. Every Feature member below works on
// FeatureRef::Get(), which returns the layer's stored feature when the ref names one and the ref's
// own data otherwise.
FeatureRef& RefOf(com::Control& c)
{
    return *static_cast<Feature&>(c).Ref();
}

// Returns the FeatureStyle that a Style object edits. Which one depends on the target function the
// Style was built with: a feature's style, a layer's label text style or the map's default style.
FeatureStyle& StyleOf(com::Control& c)
{
    return static_cast<Style&>(c).Target();
}

// A style property of one type: read and written through a member pointer.
template <class T, T FeatureStyle::*Field> HRESULT GetStyle(com::Control& c, const com::CallArgs&, VARIANT* r)
{
    // The branch is chosen at compile time from T: text for std::wstring, a boolean for bool, a
    // two-byte integer for short and a four-byte integer for any other type, which in the table
    // below is long.
    const T& value = StyleOf(c).*Field;
    if constexpr (std::is_same_v<T, std::wstring>)
        SetText(r, value);
    else if constexpr (std::is_same_v<T, bool>)
        SetBool(r, value);
    else if constexpr (std::is_same_v<T, short>)
        SetI2(r, value);
    else
        SetI4(r, value);
    return S_OK;
}

template <class T, T FeatureStyle::*Field> HRESULT PutStyle(com::Control& c, const com::CallArgs& a, VARIANT*)
{
    T& value = StyleOf(c).*Field;
    // A null BSTR is stored as an empty string.
    if constexpr (std::is_same_v<T, std::wstring>)
        value = a.Bstr(0) ? a.Bstr(0) : L"";
    else if constexpr (std::is_same_v<T, bool>)
        value = a.Bool(0);
    else if constexpr (std::is_same_v<T, short>)
        value = a.I2(0);
    else
        value = a.I4(0);
    // Reports the edit through the Style object, so a style bound to a feature or a layer can ask
    // its map to redraw.
    static_cast<Style&>(c).Changed();
    return S_OK;
}

std::vector<MapPoint> PointsOf(IDispatch* dispatch)
{
    // Copies the point list out of a Points object. Any argument that is not a Points gives an
    // empty list, so callers check with Own first when an empty part must be refused.
    Points* points = StandInObject::Own<Points>(dispatch, kPointsIid);
    return points ? points->values : std::vector<MapPoint>();
}

} // namespace

// Each entry pairs a dispatch id and a call kind with a handler. A property that can be both read
// and written appears twice under one id.
const com::Member Feature::kMembers[] = {
    {1, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetI4(r, RefOf(c).Get().id);
         return S_OK;
     }},
    {2, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetI2(r, RefOf(c).Get().type);
         return S_OK;
     }},
    {2, INVOKE_PROPERTYPUT,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) {
         // The type changes here without a redraw request; member 18 is the one that asks the map
         // to redraw.
         RefOf(c).Get().type = a.I2(0);
         return S_OK;
     }},
    {4, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         // The centre is computed by FeatureCentre from the current data, so it follows later
         // edits to the feature's parts or point.
         SetR8(r, FeatureCentre(RefOf(c).Get()).x);
         return S_OK;
     }},
    {5, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetR8(r, FeatureCentre(RefOf(c).Get()).y);
         return S_OK;
     }},
    {6, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         // The Style's two lambdas hold this shared FeatureRef, so the Style stays usable after
         // this Feature is released. Each access goes through Get() again and so reaches the
         // layer's current entry for the feature.
         std::shared_ptr<FeatureRef> ref = static_cast<Feature&>(c).Ref();
         return Give(Make<Style>(
                         kStyleClass, [ref]() -> FeatureStyle& { return ref->Get().style; },
                         [ref]() { ref->Changed(); }),
                     r);
     }},
    {6, INVOKE_PROPERTYPUT,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) -> HRESULT {
         // The argument must be a Style object. Its target's values are assigned into this
         // feature's style, so later edits to that Style do not reach this feature.
         Style* style = Own<Style>(a.Dispatch(0), kStyleIid);
         if (!style)
             return E_INVALIDARG;
         RefOf(c).Get().style = style->Target();
         return S_OK;
     }},
    {9, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         // Parts shares the same FeatureRef, so a part added through it lands in this feature's
         // data.
         return Give(Make<Parts>(kPartsClass, static_cast<Feature&>(c).Ref()), r);
     }},
    {10, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetR8(r, FeatureAreaKm2(RefOf(c).Get()));
         return S_OK;
     }},
    {12, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         // The Point is constructed from the feature's point by value. Changing the Point later
         // leaves the feature unchanged until it is put back through this property.
         return Give(Make<Point>(kPointClass, RefOf(c).Get().point), r);
     }},
    {12, INVOKE_PROPERTYPUT,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) -> HRESULT {
         Point* point = Own<Point>(a.Dispatch(0), kPointIid);
         if (!point)
             return E_INVALIDARG;
         RefOf(c).Get().point = point->value;
         return S_OK;
     }},
    {17, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetText(r, RefOf(c).Get().key_value);
         return S_OK;
     }},
    {17, INVOKE_PROPERTYPUT,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) {
         RefOf(c).Get().key_value = a.Bstr(0) ? a.Bstr(0) : L"";
         return S_OK;
     }},
    {18, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs&, VARIANT*) {
         // Asks the map that holds the feature's layer to redraw. A feature with no layer makes no
         // redraw request.
         RefOf(c).Changed();
         return S_OK;
     }},
    {20, INVOKE_FUNC, +[](com::Control&, const com::CallArgs&, VARIANT*) { return S_OK; }},
};

com::Control* Feature::Create()
{
    // A new ref has no layer, so this Feature edits its own FeatureData until a layer's add member
    // stores it.
    return new Feature(std::make_shared<FeatureRef>());
}

// The member count is the table's size divided by one entry's size. IID_NULL means no event
// interface; among these objects only Map passes one.
Feature::Feature(std::shared_ptr<FeatureRef> ref)
    : StandInObject(L"Feature", kFeatureIid, IID_NULL, kMembers, sizeof kMembers / sizeof kMembers[0]),
      ref_(std::move(ref))
{
}

// Each id is listed twice, once to read and once to write one FeatureStyle field. The template
// arguments give that field's type and member pointer.
const com::Member Style::kMembers[] = {
    {2, INVOKE_PROPERTYGET, &GetStyle<long, &FeatureStyle::line_colour>},
    {2, INVOKE_PROPERTYPUT, &PutStyle<long, &FeatureStyle::line_colour>},
    {3, INVOKE_PROPERTYGET, &GetStyle<short, &FeatureStyle::line_style>},
    {3, INVOKE_PROPERTYPUT, &PutStyle<short, &FeatureStyle::line_style>},
    {4, INVOKE_PROPERTYGET, &GetStyle<short, &FeatureStyle::line_width>},
    {4, INVOKE_PROPERTYPUT, &PutStyle<short, &FeatureStyle::line_width>},
    {13, INVOKE_PROPERTYGET, &GetStyle<long, &FeatureStyle::text_colour>},
    {13, INVOKE_PROPERTYPUT, &PutStyle<long, &FeatureStyle::text_colour>},
    {33, INVOKE_PROPERTYGET, &GetStyle<bool, &FeatureStyle::symbol_transparent>},
    {33, INVOKE_PROPERTYPUT, &PutStyle<bool, &FeatureStyle::symbol_transparent>},
    {36, INVOKE_PROPERTYGET, &GetStyle<std::wstring, &FeatureStyle::symbol_file>},
    {36, INVOKE_PROPERTYPUT, &PutStyle<std::wstring, &FeatureStyle::symbol_file>},
    {37, INVOKE_PROPERTYGET, &GetStyle<short, &FeatureStyle::symbol_type>},
    {37, INVOKE_PROPERTYPUT, &PutStyle<short, &FeatureStyle::symbol_type>},
    {38, INVOKE_PROPERTYGET, &GetStyle<long, &FeatureStyle::symbol_size>},
    {38, INVOKE_PROPERTYPUT, &PutStyle<long, &FeatureStyle::symbol_size>},
};

// target_ chooses which FeatureStyle this object edits, and changed_ is the callback kept for its
// edits. Storing both as functions lets one Style class serve feature styles, label styles and the
// default style.
Style::Style(std::function<FeatureStyle&()> target, std::function<void()> changed)
    : StandInObject(L"Style", kStyleIid, IID_NULL, kMembers, sizeof kMembers / sizeof kMembers[0]),
      target_(std::move(target)), changed_(std::move(changed))
{
}

const com::Member Parts::kMembers[] = {
    {1, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         // Counts the parts of the feature behind the shared ref.
         SetI4(r, static_cast<long>(static_cast<Parts&>(c).ref_->Get().parts.size()));
         return S_OK;
     }},
    {4, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) -> HRESULT {
         // Anything that is not a Points object is refused before its points are copied in as one
         // new part.
         if (!Own<Points>(a.Dispatch(0), kPointsIid))
             return E_INVALIDARG;
         static_cast<Parts&>(c).ref_->Get().parts.push_back(PointsOf(a.Dispatch(0)));
         return S_OK;
     }},
};

Parts::Parts(std::shared_ptr<FeatureRef> ref)
    : StandInObject(L"Parts", kPartsIid, IID_NULL, kMembers, sizeof kMembers / sizeof kMembers[0]),
      ref_(std::move(ref))
{
}

const com::Member Point::kMembers[] = {
    {1, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetR8(r, static_cast<Point&>(c).value.x);
         return S_OK;
     }},
    {2, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetR8(r, static_cast<Point&>(c).value.y);
         return S_OK;
     }},
    {3, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) {
         // Sets both coordinates at once from the first two arguments.
         static_cast<Point&>(c).value = {a.R8(0), a.R8(1)};
         return S_OK;
     }},
};

com::Control* Point::Create()
{
    return new Point();
}

Point::Point(MapPoint point)
    : StandInObject(L"Point", kPointIid, IID_NULL, kMembers, sizeof kMembers / sizeof kMembers[0]),
      value(point)
{
}

const com::Member Points::kMembers[] = {
    {1, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetI4(r, static_cast<long>(static_cast<Points&>(c).values.size()));
         return S_OK;
     }},
    {2, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT* r) -> HRESULT {
         const std::vector<MapPoint>& values = static_cast<Points&>(c).values;
         const long index = a.I4(0);
         // Indexes are 1-based: with three points, 1 to 3 are valid and 3 reads values[2], while 0
         // or 4 fail with DISP_E_BADINDEX.
         if (index < 1 || index > static_cast<long>(values.size()))
             return DISP_E_BADINDEX;
         // The Point is constructed from the stored value by value, so editing it leaves this list
         // unchanged.
         return Give(Make<Point>(kPointClass, values[static_cast<std::size_t>(index - 1)]), r);
     }},
    {5, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) {
         // Appends a point built from two numbers; this collection offers no removal.
         static_cast<Points&>(c).values.push_back({a.R8(0), a.R8(1)});
         return S_OK;
     }},
};

com::Control* Points::Create()
{
    return new Points();
}

Points::Points(std::vector<MapPoint> points)
    : StandInObject(L"Points", kPointsIid, IID_NULL, kMembers, sizeof kMembers / sizeof kMembers[0]),
      values(std::move(points))
{
}

const com::Member FeatureFactory::kMembers[] = {
    {6, INVOKE_FUNC,
     +[](com::Control&, const com::CallArgs& a, VARIANT* r) -> HRESULT {
         // The check comes first, so a foreign argument fails with E_INVALIDARG instead of
         // producing a region with an empty part.
         if (!Own<Points>(a.Dispatch(0), kPointsIid))
             return E_INVALIDARG;
         // The new ref has no layer, so the region lives in the ref's own data until a layer's add
         // member stores it.
         auto region = std::make_shared<FeatureRef>();
         region->own.type = kRegionFeature;
         region->own.parts.push_back(PointsOf(a.Dispatch(0)));
         return Give(Make<Feature>(kFeatureClass, region), r);
     }},
};

FeatureFactory::FeatureFactory()
    : StandInObject(L"FeatureFactory", kFeatureFactoryIid, IID_NULL, kMembers,
                    sizeof kMembers / sizeof kMembers[0])
{
}

} // namespace mapx
