// The web-map control: it takes the page and language of the map window,
// answers as the page's map would, and draws the car markers and track
// lines itself over a plain grid. The page is never run: "loaded" means
// named, and the load's end is told by event 1 through a posted message.
// When KESTRIN_BELVASH_JOURNAL names a file, every member call and fired
// event appends one line to it.
#pragma once

#include "platform/belvash/line_points.h"
#include "platform/com/control.h"

#include <map>
#include <string>
#include <vector>

namespace belvash {

struct Marker
{
    LonLat at;
    std::wstring icon;
};

class WebMap final : public com::Control
{
  public:
    static com::Control* Create();

  private:
    WebMap();
    ~WebMap() override;

    HWND CreateControlWindow(HWND parent, const RECT& rect) override;
    void DrawTo(HDC dc, const RECT& bounds) override;

    // Dispatch members.
    static HRESULT SetHtmlFilePath(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT DrawPoint(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT DeleteAllPoints(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT DeleteAllTrails(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT SetMapCenter(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT SetMapZoom(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT GetMapCurrentRange(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT ErrorToCorrect(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT DrawLineEx(Control& control, const com::CallArgs& args, VARIANT* result);
    static const com::Member kMembers[];

    // Window side (web_map_window.cpp).
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
    void Paint(HDC dc, const RECT& client);
    void Redraw();
    void PostPageLoaded();
    void FirePageLoaded();
    void FireScriptError(const std::wstring& message);
    void Journal(const char* format, ...);

    std::wstring page_, language_;
    bool load_pending_ = false;
    MapView view_;
    std::map<std::wstring, Marker> markers_;
    std::map<std::wstring, std::vector<LonLat>> lines_;
};

} // namespace belvash
