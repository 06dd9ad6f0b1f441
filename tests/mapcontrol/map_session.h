// The vector-map control hosted at 640 x 480 with the MapX stand-in and a
// small geoset loaded, for tests of its GM methods: calling them, the
// events they fire, and the MapX member calls they make (the journal).
#pragma once

#include "map_dialog.h"
#include "mapcontrol/mapx/mapx_wrappers.h"
#include "platform/ui/event_sink.h"

#include <string>
#include <vector>

namespace quillon_test {

// Control events as "id:arg|arg".
struct EventLog
{
    std::vector<std::wstring> seen;
    void Record(const ui::EventCall& call);
};

// The MapX member calls made while it runs, one line each.
class Journal
{
  public:
    Journal();
    ~Journal();
    // Stops recording; the lines recorded.
    std::vector<std::string> Take();

  private:
    std::wstring file_;
    bool taken_ = false;
};

std::size_t CountStarting(const std::vector<std::string>& lines, const std::string& start);
bool HasLine(const std::vector<std::string>& lines, const std::string& line);

class MapSession
{
  public:
    // Hosts the control; false when it or MapX is not registered.
    bool Open();
    void Close();
    ~MapSession() { Close(); }
    // Loads a geoset of one road near (116.4, 39.92) with the language.
    void Load(const wchar_t* language = L"english");

    void Call(DISPID id, ui::DispatchArgs& args, ui::DispatchResult* result) const;
    short CallI2(DISPID id, ui::DispatchArgs& args) const;
    short CallI2(DISPID id) const;
    double CallR8(DISPID id, ui::DispatchArgs& args) const;

    // The map's layer of that name, or none.
    quillon::CMapXLayer Layer(const wchar_t* name) const;
    std::vector<std::wstring> LayerNames() const;
    // Features of the layer within a few pixels of the position.
    long FeaturesAt(const wchar_t* layer, double longitude, double latitude) const;
    double CentreX() const;
    double CentreY() const;
    long MapTool() const;

    HWND Control() const { return control_; }
    HWND Page() const { return page_; }
    HWND MapWindow() const { return mapx_.ControlWindow(); }
    EventLog events;

  private:
    quillon::CMapXLayers Layers() const;
    MapDialog dialog_;
    ui::ControlHost mapx_;
    ui::EventSinkMap sink_;
    HWND control_ = nullptr;
    HWND page_ = nullptr;
    std::wstring geoset_;
};

} // namespace quillon_test
