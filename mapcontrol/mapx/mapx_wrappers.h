// Wrappers of the MapX objects the map control drives, member by dispatch
// id (P = property, M = method). The objects made by ProgID are created
// with CreateDispatch(k...ProgId).
#pragma once

#include "mapcontrol/mapx/mapx_object.h"

namespace quillon {

// Version-5 ProgIDs passed to CreateDispatch. A wrapper then holds a new object of that class in
// place of any old one.
constexpr wchar_t kMapProgId[] = L"MapX.Map.5";
constexpr wchar_t kFeatureProgId[] = L"MapX.Feature.5";
constexpr wchar_t kFieldsProgId[] = L"MapX.Fields.5";
constexpr wchar_t kPointProgId[] = L"MapX.Point.5";
constexpr wchar_t kPointsProgId[] = L"MapX.Points.5";
constexpr wchar_t kLayerInfoProgId[] = L"MapX.LayerInfo.5";

// MapX feature types (feature P2).
enum MapxFeatureType : short {
    // Values read and written through CMapXFeature::GetType and SetType.
    kMapxRegionFeature = 0,
    kMapxLineFeature = 1,
    kMapxSymbolFeature = 2,
};

// Point object. X and Y are separate read-only properties, and Set changes both through one method
// call.
class CMapXPoint : public MapxObject
{
  public:
    using MapxObject::MapxObject;
    // A new point at (x, y) in place of the held one; false, and no point,
    // when MapX cannot make one.
    bool MakeAt(double x, double y);
    void Set(double x, double y);
    double GetX() const { return GetR8(1); }
    double GetY() const { return GetR8(2); }
};

// Ordered list of points. Each Item call returns a new wrapper holding its own reference.
class CMapXPoints : public MapxObject
{
  public:
    using MapxObject::MapxObject;
    void AddXY(double x, double y);
    long GetCount() const { return GetI4(1); }
    CMapXPoint Item(long index) const;
};

// The point lists of a feature, reached through CMapXFeature::GetParts. Add appends one
// CMapXPoints list as a new part.
class CMapXParts : public MapxObject
{
  public:
    using MapxObject::MapxObject;
    void Add(const CMapXPoints& points);
};

// Drawing style. Most members only write. The symbol bitmap name is the one property read back, as
// text.
class CMapXStyle : public MapxObject
{
  public:
    using MapxObject::MapxObject;
    void SetLineColor(long colour) { SetI4(2, colour); }
    void SetLineStyle(short style) { SetI2(3, style); }
    void SetLineWidth(short width) { SetI2(4, width); }
    void SetTextFontColor(long colour) { SetI4(13, colour); }
    void SetSymbolBitmapTransparent(bool on) { SetBool(33, on); }
    void SetSymbolBitmapName(const wchar_t* file) { SetText(36, file); }
    std::wstring GetSymbolBitmapName() const { return GetText(36); }
    void SetSymbolType(short type) { SetI2(37, type); }
    void SetSymbolBitmapSize(long size) { SetI4(38, size); }
};

// A map feature. Object-valued properties come back as new wrappers through GetRef and are written
// by reference through SetRef.
class CMapXFeature : public MapxObject
{
  public:
    using MapxObject::MapxObject;
    long GetFeatureID() const { return GetI4(1); }
    short GetType() const { return GetI2(2); }
    void SetType(short type) { SetI2(2, type); }
    double GetCenterX() const { return GetR8(4); }
    double GetCenterY() const { return GetR8(5); }
    // GetRef gives an owned reference, which the CMapXStyle wrapper adopts. An empty wrapper
    // results when there is no style object.
    CMapXStyle GetStyle() const { return CMapXStyle(GetRef(6)); }
    void SetStyle(const CMapXStyle& style) { SetRef(6, style); }
    CMapXParts GetParts() const { return CMapXParts(GetRef(9)); }
    double GetArea() const { return GetR8(10); }
    CMapXPoint GetPoint() const { return CMapXPoint(GetRef(12)); }
    // Written by reference, so the feature is given the point object itself.
    void SetPoint(const CMapXPoint& point) { SetRef(12, point); }
    std::wstring GetKeyValue() const { return GetText(17); }
    void SetKeyValue(const wchar_t* value) { SetText(17, value); }
    // Takes no arguments.
    void Update();
    // Takes the map as a raw IDispatch rather than a wrapper.
    void Attach(IDispatch* map);
};

// The result of the layer searches.
class CMapXFeatures : public MapxObject
{
  public:
    using MapxObject::MapxObject;
    long GetCount() const { return GetI4(1); }
    // From 1.
    CMapXFeature Item(long index) const;
};

class CMapXLabelProperties : public MapxObject
{
  public:
    using MapxObject::MapxObject;
    // Property 1 is an object, wrapped like the other GetRef results.
    CMapXStyle GetStyle() const { return CMapXStyle(GetRef(1)); }
    void SetLineType(short type) { SetI2(6, type); }
    void SetOverlap(bool on) { SetBool(11, on); }
    void SetPosition(short position) { SetI2(14, position); }
};

// A layer of the map. Visibility is read and written through property 2. The searches hand back
// CMapXFeatures, and AddFeature hands back the feature as the layer holds it.
class CMapXLayer : public MapxObject
{
  public:
    using MapxObject::MapxObject;
    std::wstring GetName() const { return GetText(1); }
    bool GetVisible() const { return GetBool(2); }
    void SetVisible(bool visible) { SetBool(2, visible); }
    void SetSelectable(bool on) { SetBool(3, on); }
    CMapXLabelProperties GetLabelProperties() const { return CMapXLabelProperties(GetRef(5)); }
    void SetAutoLabel(bool on) { SetBool(6, on); }
    std::wstring GetKeyField() const { return GetText(16); }
    void SetEditable(bool on) { SetBool(46, on); }
    // Empty when the layer took no feature.
    CMapXFeature AddFeature(const CMapXFeature& feature);
    void DeleteFeature(long id);
    // flags defaults to 0.
    CMapXFeatures SearchAtPoint(const CMapXPoint& point, long flags = 0);
    CMapXFeatures SearchWithinDistance(const CMapXPoint& point, double km);
    // The features partly within the distance in metres.
    CMapXFeatures SearchWithinMetres(const CMapXPoint& point, double metres);
    void Refresh();
    CMapXFeatures Search(const wchar_t* condition);
};

// Field list. AddStringField adds a text field of the given width.
class CMapXFields : public MapxObject
{
  public:
    using MapxObject::MapxObject;
    void AddStringField(const wchar_t* name, long width);
};

// Describes a layer to create; it is the argument of CMapXLayers::Add. AddParameter takes either a
// text value or an object.
class CMapXLayerInfo : public MapxObject
{
  public:
    using MapxObject::MapxObject;
    void SetType(short type) { SetI2(1, type); }
    void AddParameter(const wchar_t* name, const wchar_t* value);
    void AddParameter(const wchar_t* name, const MapxObject& value);
};

// The map's layers. Add builds a layer from a CMapXLayerInfo, and AddNamed builds one from a name
// and a position.
class CMapXLayers : public MapxObject
{
  public:
    using MapxObject::MapxObject;
    long GetCount() const { return GetI4(1); }
    CMapXLayer Item(long index) const;
    CMapXLayer Add(const CMapXLayerInfo& info);
    CMapXLayer AddNamed(const wchar_t* name, short position);
    // Written by reference to the layer object.
    void SetSelectedLayer(const CMapXLayer& layer) { SetRef(9, layer); }
};

// No members of its own; it only holds what CMapXDatasets::Add returns.
class CMapXDataset : public MapxObject
{
  public:
    using MapxObject::MapxObject;
};

class CMapXDatasets : public MapxObject
{
  public:
    using MapxObject::MapxObject;
    CMapXDataset Add(short type, const CMapXLayer& layer, const wchar_t* name);
};

// Makes new features. CreateRegion turns one point list into a region.
class CMapXFeatureFactory : public MapxObject
{
  public:
    using MapxObject::MapxObject;
    CMapXFeature CreateRegion(const CMapXPoints& points);
};

} // namespace quillon
