// The MapX map as a child control of a window: created by its ProgID in a
// host window of the class layer, then driven through its dispatch
// interface. Without a map every call does nothing and reads give 0.
#pragma once

#include "mapcontrol/mapx/mapx_wrappers.h"
#include "platform/ui/control_host.h"

namespace quillon {

class CMapX : public MapxObject
{
  public:
    // Makes the map as child id of parent over rect; false (and no map)
    // when MapX is not registered or cannot be made.
    bool Create(HWND parent, const RECT& rect, int id);
    // The host window of the map (moved and sized as the map), or null.
    HWND Handle() const { return host_.Handle(); }
    ui::ControlHost& Host() { return host_; }

    CMapXLayers GetLayers() const { return CMapXLayers(GetRef(5)); }
    double GetZoom() const { return GetR8(7); }
    void SetZoom(double zoom) { SetR8(7, zoom); }
    double GetCenterX() const { return GetR8(8); }
    void SetCenterX(double x) { SetR8(8, x); }
    double GetCenterY() const { return GetR8(9); }
    void SetCenterY(double y) { SetR8(9, y); }
    std::wstring GetGeoSet() const { return GetText(10); }
    void SetGeoSet(const wchar_t* path) { SetText(10, path); }
    CMapXStyle GetDefaultStyle() const { return CMapXStyle(GetRef(17)); }
    long GetCurrentTool() const { return GetI4(20); }
    void SetCurrentTool(long tool) { SetI4(20, tool); }
    CMapXDatasets GetDatasets() const { return CMapXDatasets(GetRef(22)); }
    // Properties written once at load with the values the map expects.
    void SetLoadSetting(DISPID id, long value) { SetI4(id, value); }
    void SetLoadSettingR8(DISPID id, double value) { SetR8(id, value); }
    CMapXFeatureFactory GetFeatureFactory() const { return CMapXFeatureFactory(GetRef(49)); }
    void SetMouseIcon(const wchar_t* file) { SetText(62, file); }

    // direction 0: map to screen (x, y in, screen_x, screen_y out); 1: back.
    void ConvertCoord(float* screen_x, float* screen_y, double* x, double* y, short direction);
    void ZoomTo(double zoom, double x, double y);
    void CreateCustomTool(short number, short type, short cursor);
    // Kilometres.
    double Distance(double x1, double y1, double x2, double y2);
    void Pan(float dx, float dy);
    void Refresh();

  private:
    ui::ControlHost host_;
};

} // namespace quillon
