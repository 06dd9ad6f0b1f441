// The stand-in's map control: a window that draws the layers of its geoset
// and the layers added in memory over a planar view, turns mouse input into
// the map events (click, double click, mouse up and move, wheel, the use of
// custom tools) and answers the map members.
#pragma once

#include "platform/mapx/map_objects.h"

namespace mapx {

class Map final : public StandInObject
{
  public:
    static com::Control* Create();
    const std::shared_ptr<MapState>& State() const { return state_; }

  private:
    Map();
    ~Map() override;

    HWND CreateControlWindow(HWND parent, const RECT& rect) override;

    // Members (map_control.cpp).
    static const com::Member kMembers[];
    HRESULT LoadGeoset(const wchar_t* path);
    void ViewChanged();
    void FireTestEvent(long event);

    // Window side (map_window.cpp).
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
    void Paint(HDC dc, const RECT& client) const;
    void OnButtonDown(int x, int y);
    void OnButtonUp(short button, WPARAM keys, int x, int y);
    void OnDoubleClick(WPARAM keys);
    void OnMouseWheel(WPARAM wp, int x, int y);
    // Fires the tool-used event for the current custom tool.
    void FireToolUsed(MapPoint from, MapPoint to, double distance, WPARAM keys);
    void FirePolyToolUsed(WPARAM keys);

    std::shared_ptr<MapState> state_ = std::make_shared<MapState>();
    POINT pressed_{};
    std::vector<MapPoint> poly_points_;
};

} // namespace mapx
