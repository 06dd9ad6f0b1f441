// The planar model of the MapX stand-in: features in layers, in degrees of
// longitude (x) and latitude (y) drawn as a flat plane, the searches the
// map control makes, and distances on the sphere in kilometres.
#pragma once

#include <string>
#include <vector>

namespace mapx {

struct MapPoint
{
    double x = 0;
    double y = 0;
};

// Feature types as the map's feature property 2 gives them.
enum FeatureType : short {
    kRegionFeature = 0,
    kLineFeature = 1,
    kSymbolFeature = 2,
};

struct FeatureStyle
{
    std::wstring symbol_file;
    short symbol_type = 0;
    bool symbol_transparent = false;
    long symbol_size = 12;
    long line_colour = 0; // COLORREF
    short line_style = 1;
    short line_width = 1;
    long text_colour = 0; // COLORREF of labels
};

struct FeatureData
{
    long id = 0; // 0 until a layer takes the feature
    short type = kSymbolFeature;
    std::wstring key_value;
    MapPoint point;                           // symbols
    std::vector<std::vector<MapPoint>> parts; // lines and regions
    FeatureStyle style;
};

MapPoint FeatureCentre(const FeatureData& feature);
// Square kilometres of a region's first part; 0 for other types.
double FeatureAreaKm2(const FeatureData& feature);

// Great-circle distance on a sphere of radius 6378.137 km.
double DistanceKm(double x1, double y1, double x2, double y2);

class LayerData
{
  public:
    LayerData() = default;
    LayerData(std::wstring name, std::wstring key_field)
        : name_(std::move(name)), key_field_(std::move(key_field))
    {
    }

    const std::wstring& Name() const { return name_; }
    const std::wstring& KeyField() const { return key_field_; }
    bool visible = true;

    // Takes a copy under the next id of this layer; ids never repeat, also
    // after deletions.
    long Add(FeatureData feature);
    bool Remove(long id);
    FeatureData* Find(long id);
    const std::vector<FeatureData>& Features() const { return features_; }

    // Ids of the features whose key value meets the condition, in layer
    // order; false when the text is no condition (search_condition.h).
    // A condition on another field than the key field finds nothing.
    bool SearchKeyValues(const std::wstring& condition, std::vector<long>* ids) const;
    // Symbols within tolerance degrees of the point, lines passing within it,
    // regions containing the point.
    std::vector<long> SearchAtPoint(MapPoint point, double tolerance) const;
    // Features whose nearest vertex (or symbol) lies within km of the point.
    std::vector<long> SearchWithinDistance(MapPoint point, double km) const;

  private:
    std::wstring name_;
    std::wstring key_field_;
    std::vector<FeatureData> features_;
    long next_id_ = 1;
};

} // namespace mapx
