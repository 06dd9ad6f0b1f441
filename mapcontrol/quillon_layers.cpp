// The three in-memory layers the control draws everything it owns into:
// Cars (vehicles, markers and drawn points), Tracks (track segments) and
// Trails (lines, areas, trails and measuring lines).
#include "mapcontrol/quillon_ctrl.h"

#include <iterator>

namespace quillon {
namespace {

// Width of every string field in the Cars and Tracks layers; the Trails field is 50 wide.
constexpr long kFieldWidth = 16;
constexpr short kMemTableLayer = 6;
constexpr short kMemTableDataset = 6;
// Label text colour set for every layer created by CreateMemoryLayer.
constexpr long kLabelRed = 255;

// Label positions passed to SetPosition: Tracks labels use top centre, while Cars and Trails use
// bottom right.
enum LabelPosition : short {
    kLabelTopCentre = 2,
    kLabelBottomRight = 8,
};

struct LayerField
{
    const wchar_t* name;
    long width;
};

// Columns of the Cars layer, created in this order, each with width kFieldWidth.
constexpr LayerField kCarsFields[] = {{L"标记", kFieldWidth},
                                      {L"车牌", kFieldWidth},
                                      {L"速度", kFieldWidth},
                                      {L"时间", kFieldWidth},
                                      {L"报警", kFieldWidth}};
constexpr LayerField kTracksFields[] = {{L"距离", kFieldWidth}};
constexpr LayerField kTrailsFields[] = {{L"name", 50}};

// The holder of each layer in the control's layer holders.
enum Holder : std::size_t {
    // Indexes into layer_holders_. Holder 1 keeps the dataset built on the Cars layer, and holder
    // 3 is not set here.
    kCarsHolder = 0,
    kCarsDatasetHolder = 1,
    kTracksHolder = 2,
    kTrailsHolder = 4,
};

} // namespace

// Recipe for one memory layer. The cars flag also selects line type 0 for labels and adds a
// dataset for the layer.
struct CQuillonCtrl::LayerPlan
{
    const wchar_t* name;
    const LayerField* fields;
    std::size_t field_count;
    short label_position;
    bool auto_label;
    bool cars;
};

// Adds a reference before wrapping the held pointer in the returned CMapXLayer. A null holder is
// wrapped as is, and callers such as ShowFeatureTip test the result with IsEmpty.
CMapXLayer CQuillonCtrl::HeldLayer(std::size_t holder) const
{
    IDispatch* layer = layer_holders_[holder].Dispatch();
    if (layer)
        layer->AddRef();
    return CMapXLayer(layer);
}

CMapXLayer CQuillonCtrl::CarsLayer() const
{
    return HeldLayer(kCarsHolder);
}

CMapXLayer CQuillonCtrl::TracksLayer() const
{
    return HeldLayer(kTracksHolder);
}

CMapXLayer CQuillonCtrl::TrailsLayer() const
{
    return HeldLayer(kTrailsHolder);
}

bool CQuillonCtrl::CreateCarsLayer()
{
    // The plan is built once, on the first call, and reused on any later call.
    static const LayerPlan cars{L"Cars", kCarsFields, std::size(kCarsFields), kLabelBottomRight, true, true};
    return CreateMemoryLayer(cars, &layer_holders_[kCarsHolder]);
}

bool CQuillonCtrl::CreateTracksLayer()
{
    static const LayerPlan tracks{L"Tracks",       kTracksFields, std::size(kTracksFields),
                                  kLabelTopCentre, false,         false};
    return CreateMemoryLayer(tracks, &layer_holders_[kTracksHolder]);
}

bool CQuillonCtrl::CreateTrailsLayer()
{
    static const LayerPlan trails{L"Trails",         kTrailsFields, std::size(kTrailsFields),
                                  kLabelBottomRight, true,          false};
    return CreateMemoryLayer(trails, &layer_holders_[kTrailsHolder]);
}

// Returns false when there is no map, or when the fields or layer-info helper cannot be created or
// comes out empty. MapX errors raised after that propagate to the caller.
bool CQuillonCtrl::CreateMemoryLayer(const LayerPlan& plan, MapxObject* holder)
{
    if (!map_)
        return false;
    CMapXFields fields;
    CMapXLayerInfo info;
    try {
        fields.CreateDispatch(kFieldsProgId);
        info.CreateDispatch(kLayerInfoProgId);
    } catch (const MapxError&) {
        return false;
    }
    if (fields.IsEmpty() || info.IsEmpty())
        return false;
    // Fields are added in plan order, which fixes the column order of the new layer.
    for (std::size_t i = 0; i < plan.field_count; ++i)
        fields.AddStringField(plan.fields[i].name, plan.fields[i].width);
    info.SetType(kMemTableLayer);
    info.AddParameter(L"Name", plan.name);
    info.AddParameter(L"Fields", fields);
    info.AddParameter(L"TableStorageType", L"MemTable");

    CMapXLayers layers = map_->GetLayers();
    CMapXLayer layer = layers.Add(info);
    *holder = layer;
    // Each newly created layer becomes the selected layer, so the last one created stays selected.
    layers.SetSelectedLayer(layer);

    CMapXLabelProperties label = layer.GetLabelProperties();
    label.SetOverlap(true);
    if (plan.cars)
        label.SetLineType(0);
    label.GetStyle().SetTextFontColor(kLabelRed);
    label.SetPosition(plan.label_position);
    layer.SetAutoLabel(plan.auto_label);
    layer.SetEditable(true);
    layer.SetSelectable(true);

    // Only the Cars plan gets a dataset, kept in its own holder.
    if (plan.cars)
        layer_holders_[kCarsDatasetHolder] =
            map_->GetDatasets().Add(kMemTableDataset, layer, layer.GetName().c_str());
    return true;
}

} // namespace quillon
