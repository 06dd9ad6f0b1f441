// The objects that describe a new layer: fields, layer info, datasets.
#include "platform/mapx/map_objects.h"

#include "platform/mapx/mapx_ids.h"

namespace mapx {
namespace {

// Converts any variant to text through VariantChangeType; a failed conversion or a null BSTR gives
// "". A VT_I4 of 42 becomes "42".
std::wstring TextOf(const VARIANT& value)
{
    VARIANT text;
    VariantInit(&text);
    if (FAILED(VariantChangeType(&text, const_cast<VARIANT*>(&value), 0, VT_BSTR)))
        return std::wstring();
    std::wstring out = V_BSTR(&text) ? V_BSTR(&text) : L"";
    VariantClear(&text);
    return out;
}

} // namespace

// Dispid 1 reads the count of names, and dispid 6 appends one name.
const com::Member Fields::kMembers[] = {
    {1, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetI4(r, static_cast<long>(static_cast<Fields&>(c).names.size()));
         return S_OK;
     }},
    {6, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) {
         // A null BSTR is stored as ""; duplicate names are kept, and names stay in the order they
         // were added.
         static_cast<Fields&>(c).names.push_back(a.Bstr(0) ? a.Bstr(0) : L"");
         return S_OK;
     }},
};

com::Control* Fields::Create()
{
    return new Fields();
}

Fields::Fields()
    : StandInObject(L"Fields", kFieldsIid, IID_NULL, kMembers, sizeof kMembers / sizeof kMembers[0])
{
}

// Dispid 1 gets and puts the layer type; dispid 2 sets one parameter chosen by the name in
// argument 0.
const com::Member LayerInfo::kMembers[] = {
    {1, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetI2(r, static_cast<LayerInfo&>(c).type);
         return S_OK;
     }},
    {1, INVOKE_PROPERTYPUT,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) {
         static_cast<LayerInfo&>(c).type = a.I2(0);
         return S_OK;
     }},
    {2, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT*) -> HRESULT {
         LayerInfo& self = static_cast<LayerInfo&>(c);
         const std::wstring name = a.Bstr(0) ? a.Bstr(0) : L"";
         const VARIANT& value = a.Value(1);
         // Only "Name" and "Fields" are acted on; any other parameter name is accepted and ignored
         // with S_OK.
         if (name == L"Name") {
             self.name = TextOf(value);
         } else if (name == L"Fields") {
             // Only a Fields object of this module qualifies. Any other dispatch, or a
             // non-dispatch value, gives E_INVALIDARG.
             Fields* fields =
                 V_VT(&value) == VT_DISPATCH ? Own<Fields>(V_DISPATCH(&value), kFieldsIid) : nullptr;
             if (!fields)
                 return E_INVALIDARG;
             // The names are copied now, so fields added to that Fields object later do not reach
             // this layer info.
             self.fields = fields->names;
         }
         return S_OK;
     }},
};

com::Control* LayerInfo::Create()
{
    return new LayerInfo();
}

LayerInfo::LayerInfo()
    : StandInObject(L"LayerInfo", kLayerInfoIid, IID_NULL, kMembers, sizeof kMembers / sizeof kMembers[0])
{
}

// Datasets has no Create, because its class is handed out only. Dispid 1 counts the names added,
// and dispid 2 adds one.
const com::Member Datasets::kMembers[] = {
    {1, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         SetI4(r, static_cast<long>(static_cast<Datasets&>(c).names.size()));
         return S_OK;
     }},
    {2, INVOKE_FUNC,
     +[](com::Control& c, const com::CallArgs& a, VARIANT* r) {
         // The dataset name comes from argument 2, converted to text; arguments 0 and 1 are not
         // read here.
         const std::wstring name = TextOf(a.Value(2));
         // The name is recorded before Make runs, so it is counted even when Make returns null and
         // Give hands back an empty object with S_OK.
         static_cast<Datasets&>(c).names.push_back(name);
         return Give(Make<Dataset>(kDatasetClass, name), r);
     }},
};

Datasets::Datasets()
    : StandInObject(L"Datasets", kDatasetsIid, IID_NULL, kMembers, sizeof kMembers / sizeof kMembers[0])
{
}

const com::Member Dataset::kMembers[] = {
    {1, INVOKE_PROPERTYGET,
     +[](com::Control& c, const com::CallArgs&, VARIANT* r) {
         // name_ is set once in the constructor and has no put member.
         SetText(r, static_cast<Dataset&>(c).name_);
         return S_OK;
     }},
};

Dataset::Dataset(std::wstring name)
    : StandInObject(L"Dataset", kDatasetIid, IID_NULL, kMembers, sizeof kMembers / sizeof kMembers[0]),
      name_(std::move(name))
{
}

} // namespace mapx
