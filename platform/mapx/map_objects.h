// The objects the stand-in's map hands out or a client creates by ProgID:
// the layer collection and layers, search results, features with their
// style and parts, points, the feature factory, and the layer description
// objects (fields, layer info, datasets).
#pragma once

#include "platform/mapx/map_state.h"
#include "platform/mapx/standin_object.h"

#include <functional>
#include <string>
#include <vector>

namespace mapx {

// Classes of the module (creatable ones are registered, mapx_module.cpp).
extern const com::ControlClass kMapClass, kFeatureClass, kFieldsClass, kPointClass, kPointsClass,
    kLayerInfoClass;
extern const com::ControlClass kLayersClass, kLayerClass, kLabelPropertiesClass, kFeaturesClass, kStyleClass,
    kPartsClass, kFeatureFactoryClass, kDatasetsClass, kDatasetClass;

using Handler = HRESULT (*)(com::Control&, const com::CallArgs&, VARIANT*);

// The layer collection of one map; it shares ownership of the MapState, so the layer list stays
// valid while the collection is held.
class Layers final : public StandInObject
{
  public:
    explicit Layers(std::shared_ptr<MapState> map);

  private:
    static const com::Member kMembers[];
    std::shared_ptr<MapState> map_;
};

class Layer final : public StandInObject
{
  public:
    // One layer, sharing its LayerState; State lets other objects of the module reach that same
    // state.
    explicit Layer(std::shared_ptr<LayerState> layer);
    const std::shared_ptr<LayerState>& State() const { return layer_; }

  private:
    static const com::Member kMembers[];
    std::shared_ptr<LayerState> layer_;
};

// The label settings of one layer.
class LabelProperties final : public StandInObject
{
  public:
    // Edits the label part of the shared LayerState in place; Changed is for members to call after
    // they alter it.
    explicit LabelProperties(std::shared_ptr<LayerState> layer);
    LabelState& State() const { return layer_->label; }
    void Changed() const;

  private:
    static const com::Member kMembers[];
    std::shared_ptr<LayerState> layer_;
};

// Features found in one layer, in layer order.
class Features final : public StandInObject
{
  public:
    // Holds ids rather than copies, so each access goes back to the layer's current features.
    Features(std::shared_ptr<LayerState> layer, std::vector<long> ids);

  private:
    static const com::Member kMembers[];
    std::shared_ptr<LayerState> layer_;
    std::vector<long> ids_;
};

class Feature final : public StandInObject
{
  public:
    static com::Control* Create();
    // The constructor wraps a FeatureRef that either names a layer's feature by id or owns a
    // standalone copy; Create serves construction by class.
    explicit Feature(std::shared_ptr<FeatureRef> ref);
    const std::shared_ptr<FeatureRef>& Ref() const { return ref_; }

  private:
    static const com::Member kMembers[];
    std::shared_ptr<FeatureRef> ref_;
};

// A style of a feature or the map's default style.
class Style final : public StandInObject
{
  public:
    // Every access goes through target_, so edits always reach the current FeatureStyle; changed_
    // lets the owner react, such as by redrawing.
    Style(std::function<FeatureStyle&()> target, std::function<void()> changed);
    FeatureStyle& Target() const { return target_(); }
    void Changed() const { changed_(); }

  private:
    static const com::Member kMembers[];
    std::function<FeatureStyle&()> target_;
    std::function<void()> changed_;
};

class Parts final : public StandInObject
{
  public:
    // Shares the FeatureRef with its Feature, so edits to the parts reach the same feature data.
    explicit Parts(std::shared_ptr<FeatureRef> ref);

  private:
    static const com::Member kMembers[];
    std::shared_ptr<FeatureRef> ref_;
};

class Point final : public StandInObject
{
  public:
    static com::Control* Create();
    // value is public so other objects of the module can read or set the coordinates directly.
    explicit Point(MapPoint point = {});
    MapPoint value;

  private:
    static const com::Member kMembers[];
};

class Points final : public StandInObject
{
  public:
    static com::Control* Create();
    // values is public; the map builds one from the vertices of its polyline tool.
    explicit Points(std::vector<MapPoint> points = {});
    std::vector<MapPoint> values;

  private:
    static const com::Member kMembers[];
};

class FeatureFactory final : public StandInObject
{
  public:
    // Holds no data of its own, only its member table.
    FeatureFactory();

  private:
    static const com::Member kMembers[];
};

class Fields final : public StandInObject
{
  public:
    static com::Control* Create();
    Fields();
    std::vector<std::wstring> names;

  private:
    static const com::Member kMembers[];
};

class LayerInfo final : public StandInObject
{
  public:
    static com::Control* Create();
    // A layer description filled in by a client: a type, a name and field names.
    LayerInfo();
    short type = 0;
    std::wstring name;
    std::vector<std::wstring> fields;

  private:
    static const com::Member kMembers[];
};

class Datasets final : public StandInObject
{
  public:
    Datasets();
    std::vector<std::wstring> names;

  private:
    static const com::Member kMembers[];
};

class Dataset final : public StandInObject
{
  public:
    // Carries only the name it was made with.
    explicit Dataset(std::wstring name);

  private:
    static const com::Member kMembers[];
    std::wstring name_;
};

} // namespace mapx
