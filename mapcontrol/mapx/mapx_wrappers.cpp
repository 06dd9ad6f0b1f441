/*
 * Wrappers for MapX members that take arguments or return objects. Each one packs its arguments
 * into a DispatchArgs in the order MapX lists them and calls either Method, which discards any
 * result, or ObjectResult, whose returned object is wrapped in the matching class. That class
 * takes over the reference, so each wrapper releases its object exactly once. Every call can raise
 * MapxError, and only MakeAt catches it.
 */
#include "mapcontrol/mapx/mapx_wrappers.h"

namespace quillon {

bool CMapXPoint::MakeAt(double x, double y)
{
    // If either the creation or the Set call raises, ReleaseDispatch runs. The wrapper is then
    // left empty rather than holding an unplaced point.
    try {
        CreateDispatch(kPointProgId);
        Set(x, y);
        return true;
    } catch (const MapxError&) {
        ReleaseDispatch();
        return false;
    }
}

void CMapXPoint::Set(double x, double y)
{
    ui::DispatchArgs args;
    args.R8(x).R8(y);
    // Moves an existing point; MakeAt relies on it to place a fresh one.
    Method(3, args);
}

void CMapXPoints::AddXY(double x, double y)
{
    ui::DispatchArgs args;
    args.R8(x).R8(y);
    Method(5, args);
}

CMapXPoint CMapXPoints::Item(long index) const
{
    ui::DispatchArgs args;
    args.I4(index);
    // The reference ObjectResult returns is owned by the caller, and the CMapXPoint constructor
    // adopts it. No extra release is needed here.
    return CMapXPoint(ObjectResult(2, DISPATCH_METHOD, args));
}

void CMapXParts::Add(const CMapXPoints& points)
{
    ui::DispatchArgs args;
    args.Dispatch(points.Dispatch());
    Method(4, args);
}

void CMapXFeature::Update()
{
    // Method takes its arguments by non-const reference, so a member with no parameters still
    // needs an empty DispatchArgs.
    ui::DispatchArgs none;
    Method(18, none);
}

void CMapXFeature::Attach(IDispatch* map)
{
    ui::DispatchArgs args;
    args.Dispatch(map);
    Method(20, args);
}

CMapXFeature CMapXFeatures::Item(long index) const
{
    ui::DispatchArgs args;
    args.I4(index);
    return CMapXFeature(ObjectResult(2, DISPATCH_METHOD, args));
}

CMapXFeature CMapXLayer::AddFeature(const CMapXFeature& feature)
{
    ui::DispatchArgs args;
    args.Dispatch(feature.Dispatch());
    // The returned feature is the layer's own copy of the one passed in.
    return CMapXFeature(ObjectResult(21, DISPATCH_METHOD, args));
}

void CMapXLayer::DeleteFeature(long id)
{
    ui::DispatchArgs args;
    args.I4(id);
    Method(22, args);
}

CMapXFeatures CMapXLayer::SearchAtPoint(const CMapXPoint& point, long flags)
{
    ui::DispatchArgs args;
    // flags defaults to 0 in the declaration, so most callers pass only the point.
    args.Dispatch(point.Dispatch()).I4(flags);
    return CMapXFeatures(ObjectResult(29, DISPATCH_METHOD, args));
}

CMapXFeatures CMapXLayer::SearchWithinDistance(const CMapXPoint& point, double km)
{
    ui::DispatchArgs args;
    // Both trailing shorts are fixed at 0, and callers choose only the point and the distance.
    args.Dispatch(point.Dispatch()).R8(km).I2(0).I2(0);
    return CMapXFeatures(ObjectResult(30, DISPATCH_METHOD, args));
}

CMapXFeatures CMapXLayer::SearchWithinMetres(const CMapXPoint& point, double metres)
{
    // The unit and the search type are fixed here, so every caller searches in metres for features
    // partly within the distance.
    constexpr short kMetres = 7, kPartlyWithin = 1;
    ui::DispatchArgs args;
    args.Dispatch(point.Dispatch()).R8(metres).I2(kMetres).I2(kPartlyWithin);
    return CMapXFeatures(ObjectResult(24, DISPATCH_METHOD, args));
}

void CMapXLayer::Refresh()
{
    ui::DispatchArgs none;
    Method(36, none);
}

CMapXFeatures CMapXLayer::Search(const wchar_t* condition)
{
    ui::DispatchArgs args;
    // The second parameter is left out with Missing, so MapX applies its own default.
    args.Bstr(condition).Missing();
    return CMapXFeatures(ObjectResult(40, DISPATCH_METHOD, args));
}

void CMapXFields::AddStringField(const wchar_t* name, long width)
{
    ui::DispatchArgs args;
    // The trailing long is always 0.
    args.Bstr(name).I4(width).I4(0);
    Method(6, args);
}

void CMapXLayerInfo::AddParameter(const wchar_t* name, const wchar_t* value)
{
    ui::DispatchArgs args;
    args.Bstr(name).Bstr(value);
    Method(2, args);
}

void CMapXLayerInfo::AddParameter(const wchar_t* name, const MapxObject& value)
{
    ui::DispatchArgs args;
    // Same member as the text overload, but the parameter's value is an object.
    args.Bstr(name).Dispatch(value.Dispatch());
    Method(2, args);
}

CMapXLayer CMapXLayers::Item(long index) const
{
    ui::DispatchArgs args;
    args.I4(index);
    return CMapXLayer(ObjectResult(6, DISPATCH_METHOD, args));
}

CMapXLayer CMapXLayers::Add(const CMapXLayerInfo& info)
{
    ui::DispatchArgs args;
    args.Dispatch(info.Dispatch());
    return CMapXLayer(ObjectResult(4, DISPATCH_METHOD, args));
}

CMapXLayer CMapXLayers::AddNamed(const wchar_t* name, short position)
{
    ui::DispatchArgs args;
    // position is sent as a 16-bit short, matching the declaration's type.
    args.Bstr(name).I2(position);
    return CMapXLayer(ObjectResult(12, DISPATCH_METHOD, args));
}

CMapXDataset CMapXDatasets::Add(short type, const CMapXLayer& layer, const wchar_t* name)
{
    ui::DispatchArgs args;
    // The first three arguments are the only ones callers supply. A long 0 follows, and the last
    // three optional parameters are left out.
    args.I2(type).Dispatch(layer.Dispatch()).Bstr(name).I4(0).Missing().Missing().Missing();
    return CMapXDataset(ObjectResult(2, DISPATCH_METHOD, args));
}

CMapXFeature CMapXFeatureFactory::CreateRegion(const CMapXPoints& points)
{
    ui::DispatchArgs args;
    args.Dispatch(points.Dispatch());
    // Builds a region feature from one point list.
    return CMapXFeature(ObjectResult(6, DISPATCH_METHOD, args));
}

} // namespace quillon
