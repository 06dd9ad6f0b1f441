/*
 * Drives the vector-map control hosted in MapDialog: Open creates the dialog, sizes the control to
 * 640 by 480, binds the MapX map on the control's page as control 300 and connects the event sink
 * so the seven listed events land in EventLog. Load writes a geoset to the temp folder and hands
 * it with a language to the control through a method call; Call, CallI2 and CallR8 invoke methods
 * by DISPID, while Layers, Layer, LayerNames and FeaturesAt reach MapX's layers through the bound
 * dispatch. Journal points KESTRIN_MAPX_JOURNAL at a temp file for its lifetime. Close undoes
 * Open.
 */
#include "map_session.h"

#include "mapcontrol/mapx/map_x.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/ui/resources.h"
#include "window_steps.h"

#include <fstream>

namespace quillon_test {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kMapId = 300;

// Each entry sends one event of the IDC_VECTOR_MAP control to EventLog::Record, so all seven are
// logged in the same form.
const ui::EventSinkEntry<EventLog> kEvents[] = {
    {IDC_VECTOR_MAP, quillon::kOnGMHtmlinitfinished, &EventLog::Record},
    {IDC_VECTOR_MAP, quillon::kOnGMGeographychange, &EventLog::Record},
    {IDC_VECTOR_MAP, quillon::kOnGMToolused, &EventLog::Record},
    {IDC_VECTOR_MAP, quillon::kOnGMLnglattogeography, &EventLog::Record},
    {IDC_VECTOR_MAP, quillon::kOnGMGeographytolnglat, &EventLog::Record},
    {IDC_VECTOR_MAP, quillon::kOnGMHyperlinkclick, &EventLog::Record},
    {IDC_VECTOR_MAP, quillon::kOnGMgeographytogeographys, &EventLog::Record},
};

std::wstring TempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

} // namespace

void EventLog::Record(const ui::EventCall& call)
{
    // An event 5 with arguments a and b is logged as "5:a|b"; with no arguments, as "5:".
    std::wstring line = std::to_wstring(call.Id()) + L":";
    for (UINT i = 0; i < call.Count(); ++i)
        line += (i ? L"|" : L"") + call.Text(i);
    seen.push_back(line);
}

Journal::Journal() : file_(TempPath(L"quillon_shapes_journal.txt"))
{
    // The stale journal is removed and the variable set on construction, so the file holds only
    // what is written after the Journal exists.
    DeleteFileW(file_.c_str());
    SetEnvironmentVariableW(L"KESTRIN_MAPX_JOURNAL", file_.c_str());
}

Journal::~Journal()
{
    // Even when a test never reads the journal, the variable is cleared and the file deleted.
    if (!taken_)
        Take();
}

std::vector<std::string> Journal::Take()
{
    // taken_ keeps the destructor from doing this twice; the file is read in its own scope so the
    // stream is closed before the file is deleted.
    SetEnvironmentVariableW(L"KESTRIN_MAPX_JOURNAL", nullptr);
    taken_ = true;
    std::vector<std::string> lines;
    {
        std::ifstream in(file_.c_str(), std::ios::binary);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    DeleteFileW(file_.c_str());
    return lines;
}

std::size_t CountStarting(const std::vector<std::string>& lines, const std::string& start)
{
    std::size_t count = 0;
    for (const std::string& line : lines)
        count += line.rfind(start, 0) == 0 ? 1 : 0;
    return count;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& each : lines)
        if (each == line)
            return true;
    return false;
}

bool MapSession::Open()
{
    ui::SetResourceModule(GetModuleHandleW(nullptr));
    if (ui::InitControlHosting() != S_OK || !dialog_.Create())
        return false;
    // The dialog is made 40 wider and 60 taller than the map, then the map control is set to 640
    // by 480.
    SetWindowPos(dialog_.Handle(), nullptr, 0, 0, kWidth + 40, kHeight + 60, SWP_NOZORDER | SWP_NOMOVE);
    SetWindowPos(dialog_.map.Handle(), nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER | SWP_NOMOVE);
    control_ = dialog_.map.ControlWindow();
    // With no control window, no page or no bound map, Open returns false.
    page_ = control_ ? PageOf(control_) : nullptr;
    if (!page_ || !mapx_.Bind(page_, kMapId))
        return false;
    if (sink_.Connect(dialog_.Handle(), events, kEvents) != S_OK)
        return false;
    Pump();
    return true;
}

void MapSession::Close()
{
    sink_.Disconnect();
    if (dialog_.Handle())
        DestroyWindow(dialog_.Handle());
    // The geoset exists only after Load; empty means there is nothing to delete.
    if (!geoset_.empty())
        DeleteFileW(geoset_.c_str());
    geoset_.clear();
    ui::EndControlHosting();
}

void MapSession::Load(const wchar_t* language)
{
    geoset_ = TempPath(L"quillon_shapes.gst");
    // The same geoset content as the end-to-end test writes.
    std::ofstream(geoset_.c_str(), std::ios::binary) << "centre 116.4 39.92\nzoom 0.3\n"
                                                        "layer \"Roads\" key \"Name\"\n"
                                                        "line \"Ring\" 116.25 39.85, 116.55 39.85\n";
    ui::DispatchArgs args;
    args.Bstr(geoset_.c_str()).Bstr(language);
    CallI2(quillon::kGMSethtmlfilepath, args);
    Pump();
}

void MapSession::Call(DISPID id, ui::DispatchArgs& args, ui::DispatchResult* result) const
{
    dialog_.map.CallMethod(id, args, result);
}

short MapSession::CallI2(DISPID id, ui::DispatchArgs& args) const
{
    ui::DispatchResult result;
    Call(id, args, &result);
    // The result is read as a 2-byte integer; the overload without arguments passes an empty list.
    return result.I2();
}

double MapSession::CallR8(DISPID id, ui::DispatchArgs& args) const
{
    ui::DispatchResult result;
    Call(id, args, &result);
    return result.R8();
}

short MapSession::CallI2(DISPID id) const
{
    ui::DispatchArgs none;
    return CallI2(id, none);
}

quillon::CMapXLayers MapSession::Layers() const
{
    // The extra reference is for the wrapper, which takes the pointer over through AttachDispatch,
    // leaving mapx_'s own reference in place.
    IDispatch* map = mapx_.Dispatch();
    map->AddRef();
    quillon::CMapX wrapper;
    wrapper.AttachDispatch(map);
    return wrapper.GetLayers();
}

quillon::CMapXLayer MapSession::Layer(const wchar_t* name) const
{
    const quillon::CMapXLayers layers = Layers();
    // MapX collections are 1-based: items 1 to GetCount().
    for (long i = 1; i <= layers.GetCount(); ++i) {
        quillon::CMapXLayer layer = layers.Item(i);
        if (layer.GetName() == name)
            return layer;
    }
    // An empty layer when no name matches; FeaturesAt turns that into -1.
    return quillon::CMapXLayer();
}

std::vector<std::wstring> MapSession::LayerNames() const
{
    const quillon::CMapXLayers layers = Layers();
    std::vector<std::wstring> names;
    for (long i = 1; i <= layers.GetCount(); ++i)
        names.push_back(layers.Item(i).GetName());
    return names;
}

long MapSession::FeaturesAt(const wchar_t* layer, double longitude, double latitude) const
{
    quillon::CMapXLayer found = Layer(layer);
    // -1 tells a missing layer apart from a layer with 0 features at the point.
    if (found.IsEmpty())
        return -1;
    quillon::CMapXPoint at;
    at.CreateDispatch(quillon::kPointProgId);
    at.Set(longitude, latitude);
    return found.SearchAtPoint(at, 0).GetCount();
}

// Centre X and Y are read as doubles from dispatch ids 8 and 9 of the bound map; MapTool reads id
// 20 as a 4-byte integer.
double MapSession::CentreX() const
{
    ui::DispatchResult result;
    mapx_.GetProperty(8, &result);
    return result.R8();
}

double MapSession::CentreY() const
{
    ui::DispatchResult result;
    mapx_.GetProperty(9, &result);
    return result.R8();
}

long MapSession::MapTool() const
{
    ui::DispatchResult result;
    mapx_.GetProperty(20, &result);
    return result.I4();
}

} // namespace quillon_test
