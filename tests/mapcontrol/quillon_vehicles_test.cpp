// The map control's vehicles, monitoring, playback and tools under Wine
// with the MapX stand-in: what GM calls leave in the layers Cars, Tracks
// and Trails, the events the test's sink receives, the measuring text and
// the vehicle's pop-up.
#include "event_recorder.h"
#include "map_dialog.h"
#include "mapcontrol/mapx/mapx_wrappers.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/ui/event_sink.h"
#include "platform/ui/resources.h"
#include "standin_switches.h"
#include "tests/engine/win32/refused_allocation.h"
#include "while_error_box_open.h"
#include "window_capture.h"
#include "window_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace quillon;
using quillon_test::EventRecorder;
using quillon_test::MapDialog;
using quillon_test::PageOf;
using quillon_test::Pump;

constexpr int kMapId = 300;
constexpr DISPID kCentreX = 8;
constexpr DISPID kCentreY = 9;
constexpr DISPID kZoomWidth = 7;
constexpr DISPID kCurrentTool = 20;
constexpr DISPID kLayers = 5;
constexpr int kStatusText = 213;
constexpr double kEarthRadiusKm = 6378.137;

// Each entry routes one event of the control with id IDC_VECTOR_MAP to EventRecorder::Record. The
// Seen helpers below expect every recorded line to start with "<dispid>:" and filter on that
// prefix.
const ui::EventSinkEntry<EventRecorder> kControlEvents[] = {
    {IDC_VECTOR_MAP, kOnGMToolused, &EventRecorder::Record},
    {IDC_VECTOR_MAP, kOnGMVehiclevideolink, &EventRecorder::Record},
    {IDC_VECTOR_MAP, kOnGMVehiclesimulatetrack, &EventRecorder::Record},
    {IDC_VECTOR_MAP, kOnGMVehicleframeselect, &EventRecorder::Record},
    {IDC_VECTOR_MAP, kOnGMVehicleareastatechange, &EventRecorder::Record},
    {IDC_VECTOR_MAP, kOnGMVehiclerequestarea, &EventRecorder::Record},
    {IDC_VECTOR_MAP, kOnGMVehiclerequesttrack, &EventRecorder::Record},
    {IDC_VECTOR_MAP, kOnGMVehicletrackstatechange, &EventRecorder::Record},
    {IDC_VECTOR_MAP, kOnGMVehiclePlaybackvideo, &EventRecorder::Record},
    {IDC_VECTOR_MAP, kOnGMdbclickpoint, &EventRecorder::Record},
    {IDC_VECTOR_MAP, kOnGMHyperlinkclick, &EventRecorder::Record},
};

// A feature as a layer holds it.
struct Shown
{
    // The feature type as the map reports it. Symbol is filled only when the type is
    // kMapxSymbolFeature and stays empty for lines and regions.
    short type;
    double x;
    double y;
    // The feature's key value. For a vehicle's symbol this is its name with its speed in
    // parentheses, such as "Truck(40km/h)".
    std::wstring key;
    std::wstring symbol;
};

// Writes the geoset text into the temp folder on every call, overwriting the previous file, and
// returns its path. The map is centred on 116.5, 39.5. "Tower" lies 0.0005 degrees east of the
// centre, about 43 m at that latitude (0.0005 × 111.32 km × cos 39.5°). "Far" lies 0.003 degrees
// east, about 258 m. The pop-up test therefore finds Tower near the centre but not Far.
std::wstring WriteGeoset()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring geoset = std::wstring(folder) + L"quillon_vehicles.gst";
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the path is returned and the map loads the file. Passing a wide path to std::ofstream relies
    // on the MSVC library.
    std::ofstream(geoset.c_str(), std::ios::binary) << "centre 116.5 39.5\nzoom 2\n"
                                                       "layer \"Roads\" key \"Name\"\n"
                                                       "line \"Ring\" 116.5 39.5, 117.0 39.5\n"
                                                       "region \"Park\" 116.5 39.5, 116.6 39.4, 116.6 39.6\n"
                                                       "region \"Lake\" 116.5 39.5, 116.4 39.4, 116.4 39.6\n"
                                                       "symbol \"Far\" 116.503 39.5\n"
                                                       "symbol \"Tower\" 116.5005 39.5\n";
    return geoset;
}

// One report of a vehicle, as the host sends it.
struct Report
{
    // Id of the vehicle. It becomes the first argument of the report and the name that events and
    // state queries carry.
    const wchar_t* id;
    double longitude;
    double latitude;
    // Number of video channels. The pop-up offers a link for each channel, capped at four in the
    // six-channel test.
    short channels = 4;
    // Area and track points as "lon-lat," pairs, each with a trailing comma. An empty string means
    // the vehicle has no planned area or track.
    const wchar_t* area = L"";
    const wchar_t* track = L"";
};

class QuillonVehiclesTest : public testing::Test
{
  protected:
    // The order matters. Hosting needs the resource module, the dialog needs hosting, and the MapX
    // wrapper can only bind once the control has created its page. The sizes fix the map window at
    // 640x480 so that the pixel coordinates used by Click and Drag land where the tests expect. A
    // failed ASSERT here skips the test body.
    void SetUp() override
    {
        ui::SetResourceModule(GetModuleHandleW(nullptr));
        ASSERT_EQ(ui::InitControlHosting(), S_OK);
        ASSERT_TRUE(dialog_.Create());
        SetWindowPos(dialog_.Handle(), nullptr, 0, 0, 680, 540, SWP_NOZORDER | SWP_NOMOVE);
        SetWindowPos(dialog_.map.Handle(), nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_NOMOVE);
        control_ = dialog_.map.ControlWindow();
        ASSERT_NE(control_, nullptr) << "is Quillon.ocx registered (Regocx.bat)?";
        page_ = PageOf(control_);
        ASSERT_NE(page_, nullptr);
        ASSERT_TRUE(mapx_.Bind(page_, kMapId)) << "is MapX.ocx registered (Regocx.bat)?";
        ASSERT_EQ(events_.Connect(dialog_.Handle(), recorder_, kControlEvents), S_OK);
        // Loading the geoset makes the control create its Cars, Tracks and Trails layers, which
        // the next line checks before any test runs.
        LoadMap();
        ASSERT_TRUE(HasLayer(L"Cars") && HasLayer(L"Tracks") && HasLayer(L"Trails"));
    }
    // Passes the geoset path and the language to the control. The loaded test depends on this call
    // firing kOnGMHtmlinitfinished again.
    void LoadMap()
    {
        const std::wstring geoset = WriteGeoset();
        ui::DispatchArgs args;
        args.Bstr(geoset.c_str()).Bstr(L"english");
        Call(kGMSethtmlfilepath, args);
    }
    void TearDown() override
    {
        // The sink is disconnected before the dialog goes, so no event reaches the recorder while
        // its windows are being destroyed. The handle check skips the destroy for a dialog with no
        // handle.
        events_.Disconnect();
        if (dialog_.Handle())
            DestroyWindow(dialog_.Handle());
        ui::EndControlHosting();
    }

    // Invokes the control method and expects success, putting the DISPID in the failure message.
    // It pumps messages so that posted work and events finish before the test checks layers or the
    // recorder, then returns the result as a 32-bit integer.
    long Call(DISPID id, ui::DispatchArgs& args)
    {
        ui::DispatchResult result;
        dialog_.map.CallMethod(id, args, &result);
        EXPECT_TRUE(result.Succeeded()) << id;
        Pump();
        return result.I4();
    }
    long Call(DISPID id)
    {
        ui::DispatchArgs none;
        return Call(id, none);
    }
    // Sends one vehicle report. The tests expect kGMVehicledrawtrack to return 1 whether the
    // vehicle is new or repeated.
    long Draw(const Report& report)
    {
        ui::DispatchArgs args;
        ReportArgs(report, &args);
        return Call(kGMVehicledrawtrack, args);
    }
    // Fixed argument order: id, name "Truck", time, speed "40km/h", channels, longitude, latitude,
    // a 4-byte real of 90, then strings. The area block is "area-1"/"Depot" with report.area as
    // its points. The track block is "track-1"/"Route" with report.track. These ids are what the
    // request events later carry: the track link yields "track-1".
    static void ReportArgs(const Report& report, ui::DispatchArgs* to)
    {
        ui::DispatchArgs& args = *to;
        args.Bstr(report.id).Bstr(L"Truck").Bstr(L"2013-05-17 10:00:00").Bstr(L"40km/h").I2(report.channels);
        args.R8(report.longitude).R8(report.latitude).R4(90).Bstr(L"D1").Bstr(L"Wang").Bstr(L"12580");
        args.Bstr(L"Fleet").Bstr(L"").Bstr(L"area-1").Bstr(L"Depot").Bstr(report.area);
        args.Bstr(L"track-1").Bstr(L"Route").Bstr(report.track);
    }
    // A call that must fail, as the host sees it.
    bool Refused(DISPID id, ui::DispatchArgs& args)
    {
        ui::DispatchResult result;
        dialog_.map.CallMethod(id, args, &result);
        Pump();
        return !result.Succeeded();
    }
    // Clicks over a link line without running what the clicks post.
    static void ClickAcrossQueued(HWND line)
    {
        RECT client;
        GetClientRect(line, &client);
        for (int x = 0; x < client.right; x += 2) {
            const LPARAM at = MAKELPARAM(x, client.bottom / 2);
            SendMessageW(line, WM_MOUSEMOVE, 0, at);
            SendMessageW(line, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageW(line, WM_LBUTTONUP, 0, at);
            SendMessageW(line, WM_MOUSELEAVE, 0, 0);
        }
    }
    long WithText(DISPID id, const wchar_t* text)
    {
        ui::DispatchArgs args;
        args.Bstr(text);
        return Call(id, args);
    }
    long WithI2(DISPID id, short value)
    {
        ui::DispatchArgs args;
        args.I2(value);
        return Call(id, args);
    }

    // Reads MapX's Layers property. Any result that is not VT_DISPATCH yields a wrapper around
    // null, whose loops then see no layers. The AddRef gives the wrapper a reference of its own
    // beside the one the result holds.
    CMapXLayers Layers()
    {
        ui::DispatchResult result;
        mapx_.GetProperty(kLayers, &result);
        IDispatch* layers = V_VT(result.Value()) == VT_DISPATCH ? V_DISPATCH(result.Value()) : nullptr;
        if (layers)
            layers->AddRef();
        return CMapXLayers(layers);
    }
    bool HasLayer(const wchar_t* name)
    {
        const CMapXLayers layers = Layers();
        // MapX collections are indexed from 1, so the loop runs from 1 through GetCount inclusive.
        for (long i = 1; i <= layers.GetCount(); ++i)
            if (layers.Item(i).GetName() == name)
                return true;
        return false;
    }
    // Every feature of the named layer.
    std::vector<Shown> Features(const wchar_t* name)
    {
        std::vector<Shown> shown;
        const CMapXLayers layers = Layers();
        for (long i = 1; i <= layers.GetCount(); ++i) {
            CMapXLayer layer = layers.Item(i);
            if (layer.GetName() != name)
                continue;
            CMapXPoint anywhere;
            anywhere.CreateDispatch(kPointProgId);
            anywhere.Set(0, 0);
            const CMapXFeatures all = layer.SearchWithinDistance(anywhere, 1e6);
            for (long j = 1; j <= all.GetCount(); ++j) {
                const CMapXFeature feature = all.Item(j);
                const short type = feature.GetType();
                shown.push_back(
                    {type, feature.GetCenterX(), feature.GetCenterY(), feature.GetKeyValue(),
                     type == kMapxSymbolFeature ? feature.GetStyle().GetSymbolBitmapName() : L""});
            }
        }
        return shown;
    }
    // Filters the Cars layer by exact, case-sensitive bitmap name. Vehicles use "Car1-32.bmp" and
    // history and replay markers use "PIN2-32.BMP", as the tests pass them.
    std::vector<Shown> Symbols(const wchar_t* symbol)
    {
        std::vector<Shown> found;
        for (const Shown& shown : Features(L"Cars"))
            if (shown.symbol == symbol)
                found.push_back(shown);
        return found;
    }
    // Sets a MapX property to a double, such as the centre or the zoom width. The result is not
    // checked.
    void SetMap(DISPID id, double value)
    {
        ui::DispatchArgs args;
        args.R8(value);
        ui::DispatchResult result;
        mapx_.SetProperty(id, args, &result);
    }
    long CurrentTool()
    {
        ui::DispatchResult result;
        mapx_.GetProperty(kCurrentTool, &result);
        return result.I4();
    }
    // The button messages go straight to the MapX window and are handled synchronously. The pump
    // then runs whatever the tool posted, such as a new trail segment or a status update.
    void Click(int x, int y)
    {
        HWND map = mapx_.ControlWindow();
        SendMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(map, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        Pump();
    }
    // A single move with the button held takes the drag from one corner to the other, giving the
    // rectangle used by the frame-select tests.
    void Drag(POINT from, POINT to)
    {
        HWND map = mapx_.ControlWindow();
        SendMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        SendMessageW(map, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        SendMessageW(map, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        Pump();
    }
    // A click with the object tool in the middle of the map; the pop-up.
    HWND ClickCentre()
    {
        RECT map;
        GetClientRect(mapx_.ControlWindow(), &map);
        SetMap(kCurrentTool, 8);
        Click(map.right / 2, map.bottom / 2);
        return PopUp();
    }
    // Clicks every second pixel along a link line, as a user would.
    void ClickAcross(HWND line)
    {
        ClickAcrossQueued(line);
        Pump();
    }
    // Returns the control's pop-up window found from the page. The same handle comes back for a
    // vehicle's pop-up and a marker's pop-up.
    HWND PopUp() { return quillon_test::PopUpOf(page_); }
    // A double click in the middle of the map, with the cursor there.
    void DoubleClickCentre()
    {
        RECT map;
        GetClientRect(mapx_.ControlWindow(), &map);
        POINT middle{map.right / 2, map.bottom / 2};
        ClientToScreen(mapx_.ControlWindow(), &middle);
        // The screen cursor and the message's coordinates both point at the middle, so either
        // source of the click position gives the same point.
        SetCursorPos(middle.x, middle.y);
        SendMessageW(mapx_.ControlWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                     MAKELPARAM(map.right / 2, map.bottom / 2));
        Pump();
    }
    // The replay of a truck of two channels at (1, 10), (2, 20), (3, 30).
    void PlayThreePoints(const wchar_t* faces)
    {
        ui::DispatchArgs args;
        args.Bstr(L"Truck").I2(2).Bstr(L"1,2,3,").Bstr(L"10,20,30,").Bstr(L"t1,t2,t3,").Bstr(L"5,6,7,");
        args.Bstr(faces);
        Call(kGMVehicleplaybacktrack, args);
    }
    // A replay of three points and a click on the marker of the first
    // position given (index 2 of the replay); the pop-up.
    HWND ShowFirstPlaybackMarker()
    {
        PlayThreePoints(L"");
        ui::DispatchArgs start;
        start.I4(0);
        Call(kGMVehiclesetplaybacktrackparameter, start);
        SetMap(kCentreX, 1);
        SetMap(kCentreY, 10);
        return ClickCentre();
    }
    // Reads the status control on the page. Text longer than 199 characters is cut off.
    std::wstring StatusText()
    {
        wchar_t text[200] = {};
        GetDlgItemTextW(page_, kStatusText, text, 200);
        return text;
    }
    // Returns the payloads of one event, in the order they arrived. The colon in the prefix keeps
    // event 1 from matching a line of event 12: "1:" is not a prefix of "12:…". rfind with
    // position 0 acts as a starts-with test.
    std::vector<std::wstring> Seen(DISPID event)
    {
        std::vector<std::wstring> seen;
        const std::wstring prefix = std::to_wstring(event) + L":";
        for (const std::wstring& line : recorder_.seen)
            if (line.rfind(prefix, 0) == 0)
                seen.push_back(line.substr(prefix.size()));
        return seen;
    }

    // A set drops both duplicates and order. ClickAcross can hit the same link at many x
    // positions, and those tests only check which links fired.
    std::set<std::wstring> SeenOnce(DISPID event)
    {
        const std::vector<std::wstring> seen = Seen(event);
        return std::set<std::wstring>(seen.begin(), seen.end());
    }

    MapDialog dialog_;
    // Host of the MapX control inside the control's page, bound in SetUp. Layer and tool reads and
    // writes go through it.
    ui::ControlHost mapx_;
    ui::EventSinkMap events_;
    EventRecorder recorder_;
    // The control's window and its page. page_ also parents the status control and the pop-up.
    HWND control_ = nullptr;
    HWND page_ = nullptr;
};

TEST_F(QuillonVehiclesTest, ANewVehicleReportsNoAreaAndNoTrackOnceAndARepeatReportsNothing)
{
    // A new vehicle fires one area state and one track state event of -1, since it has neither.
    // The same report again changes no state, so no new event comes.
    EXPECT_EQ(Draw({L"A", 116.5, 39.5}), 1);
    const std::vector<std::wstring> first = {L"A|-1"};
    EXPECT_EQ(Seen(kOnGMVehicleareastatechange), first);
    EXPECT_EQ(Seen(kOnGMVehicletrackstatechange), first);
    EXPECT_EQ(Draw({L"A", 116.5, 39.5}), 1);
    EXPECT_EQ(Seen(kOnGMVehicleareastatechange), first);
    EXPECT_EQ(Seen(kOnGMVehicletrackstatechange), first);

    const std::vector<Shown> cars = Symbols(L"Car1-32.bmp");
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_DOUBLE_EQ(cars[0].x, 116.5);
    EXPECT_DOUBLE_EQ(cars[0].y, 39.5);
    EXPECT_EQ(cars[0].key, L"Truck(40km/h)");
    EXPECT_EQ(WithText(kGMVehiclegetareastate, L"A"), -1);
    // A device the control does not know reads as -1 too.
    EXPECT_EQ(WithText(kGMVehiclegettrackstate, L"unknown"), -1);
}

TEST_F(QuillonVehiclesTest, OnlyTheFirstSampleVehicleIsReportedAsSimulated)
{
    // Both calls return 0, but only the first fires the simulate event. The second call finds the
    // sample vehicle already present.
    EXPECT_EQ(Call(kGMVehicledrawsimulatefirstpt), 0);
    EXPECT_EQ(Call(kGMVehicledrawsimulatefirstpt), 0);
    EXPECT_EQ(Seen(kOnGMVehiclesimulatetrack), std::vector<std::wstring>{L"0020"});
    const std::vector<Shown> sample = Symbols(L"Car1-32.bmp");
    ASSERT_EQ(sample.size(), 1u);
    EXPECT_DOUBLE_EQ(sample[0].x, 116.5); // the map's centre
    EXPECT_EQ(sample[0].key, L"测1234(0km/h)");
    // A report of it now is no simulation.
    Draw({L"0020", 116.6, 39.5});
    EXPECT_EQ(Seen(kOnGMVehiclesimulatetrack).size(), 1u);
}

TEST_F(QuillonVehiclesTest, AreaAndTrackChangesAreReportedOnlyWhenTheStateChanges)
{
    // A square around the vehicle and a track along its meridian.
    Draw({L"A", 116.5, 39.5, 4,
          L"116.000000-39.000000,117.000000-39.000000,117.000000-40.000000,116.000000-40.000000,",
          L"116.500000-39.000000,116.500000-40.000000,"});
    EXPECT_EQ(Seen(kOnGMVehicleareastatechange), std::vector<std::wstring>{L"A|1"});
    EXPECT_EQ(Seen(kOnGMVehicletrackstatechange), std::vector<std::wstring>{L"A|1"});

    // A square east of the vehicle: outside, reported once.
    const wchar_t* east =
        L"118.000000-39.000000,119.000000-39.000000,119.000000-40.000000,118.000000-40.000000,";
    // The first call moves the vehicle outside and fires "A|0". The second sets the same area, so
    // the state stays 0 and no event fires.
    for (int i = 0; i < 2; ++i) {
        ui::DispatchArgs args;
        args.Bstr(L"A").Bstr(L"area-2").Bstr(L"East").Bstr(east);
        Call(kGMVehiclesetareapts, args);
    }
    const std::vector<std::wstring> area = {L"A|1", L"A|0"};
    EXPECT_EQ(Seen(kOnGMVehicleareastatechange), area);
    EXPECT_EQ(WithText(kGMVehiclegetareastate, L"A"), 0);

    // A negative deviation limit puts the vehicle off its track at the next check.
    WithI2(kGMVehiclesettrackdistance, -5);
    EXPECT_EQ(Seen(kOnGMVehicletrackstatechange).size(), 1u);
    Draw({L"A", 116.5, 39.5});
    const std::vector<std::wstring> track = {L"A|1", L"A|0"};
    EXPECT_EQ(Seen(kOnGMVehicletrackstatechange), track);
}

TEST_F(QuillonVehiclesTest, TheFiftiethPositionOfAFollowedVehicleTrimsItsHistoryToTen)
{
    Draw({L"A", 116.0, 39.5});
    ui::DispatchArgs follow;
    follow.Bstr(L"A").I2(1);
    // Following (second argument 1) makes the control keep a history of positions with markers in
    // Cars and segments in Tracks.
    Call(kGMVehiclefindtrackinmap, follow);
    for (int report = 1; report <= 48; ++report)
        Draw({L"A", 116.0 + report * 0.01, 39.5});
    // 49 positions: the current one and 48 behind it, each with a marker
    // and the segment that ends there.
    EXPECT_EQ(Symbols(L"PIN2-32.BMP").size(), 48u);
    EXPECT_EQ(Features(L"Tracks").size(), 48u);

    // This is the fiftieth position. The history drops to ten positions: the current one plus nine
    // behind it, each with a marker and a segment.
    Draw({L"A", 116.49, 39.5});
    const std::vector<Shown> markers = Symbols(L"PIN2-32.BMP");
    ASSERT_EQ(markers.size(), 9u);
    EXPECT_EQ(Features(L"Tracks").size(), 9u);
    // The newest nine stay: the positions of reports 40 to 48.
    double oldest = 1000;
    for (const Shown& marker : markers)
        oldest = std::min(oldest, marker.x);
    EXPECT_NEAR(oldest, 116.40, 1e-9);
    ASSERT_EQ(Symbols(L"Car1-32.bmp").size(), 1u);
    EXPECT_NEAR(Symbols(L"Car1-32.bmp")[0].x, 116.49, 1e-9);

    // Following another vehicle clears the first one's trail.
    Draw({L"B", 117.0, 39.5});
    ui::DispatchArgs other;
    other.Bstr(L"B").I2(1);
    Call(kGMVehiclefindtrackinmap, other);
    EXPECT_TRUE(Symbols(L"PIN2-32.BMP").empty());
    EXPECT_TRUE(Features(L"Tracks").empty());

    WithText(kGMVehicleremovetrack, L"A");
    // Removing A leaves only B's vehicle symbol.
    EXPECT_EQ(Symbols(L"Car1-32.bmp").size(), 1u);
    Call(kGMVehicleremovealltrack);
    EXPECT_TRUE(Features(L"Cars").empty());
}

// Builds "first,…,last," with a trailing comma, as the playback lists expect. Items(0, 2) is
// "0,1,2,".
std::wstring Items(int first, int last)
{
    std::wstring items;
    for (int i = first; i <= last; ++i)
        items += std::to_wstring(i) + L",";
    return items;
}

TEST_F(QuillonVehiclesTest, APlaybackOfThreePointsDrawsTwoSegmentsAndItsSymbolAtTheLastPosition)
{
    // Three positions give two segments, one between each pair of neighbours. The vehicle's symbol
    // sits at the last position, keyed with the name and the last speed.
    PlayThreePoints(L"0,0,0,");
    EXPECT_EQ(Features(L"Tracks").size(), 2u);
    const std::vector<Shown> symbol = Symbols(L"Car1-32.bmp");
    ASSERT_EQ(symbol.size(), 1u);
    EXPECT_DOUBLE_EQ(symbol[0].x, 3);
    EXPECT_DOUBLE_EQ(symbol[0].y, 30);
    EXPECT_EQ(symbol[0].key, L"Truck(7)");

    // The next point to show is index 2: the first position given.
    ui::DispatchArgs start;
    start.I4(0);
    Call(kGMVehiclesetplaybacktrackparameter, start);
    const std::vector<Shown> marker = Symbols(L"PIN2-32.BMP");
    ASSERT_EQ(marker.size(), 1u);
    EXPECT_DOUBLE_EQ(marker[0].x, 1);

    // Stopping removes the replay's symbol, segments and markers.
    Call(kGMVehiclestopplaybacktrack);
    EXPECT_TRUE(Features(L"Cars").empty());
    EXPECT_TRUE(Features(L"Tracks").empty());
}

TEST_F(QuillonVehiclesTest, PlayingSixtyPointsLeavesMarkersOnTheLastFiftyOne)
{
    // One hundred points whose longitude and latitude both equal their index, with empty times,
    // speeds and faces.
    ui::DispatchArgs args;
    args.Bstr(L"Truck")
        .I2(4)
        .Bstr(Items(0, 99).c_str())
        .Bstr(Items(0, 99).c_str())
        .Bstr(L"")
        .Bstr(L"")
        .Bstr(L"");
    Call(kGMVehicleplaybacktrack, args);
    // Sixty-one steps each place a marker at x equal to the step number. Only the newest 51
    // remain, at 10 through 60, so steps 0 through 9 have been trimmed.
    for (long num = 0; num <= 60; ++num) {
        ui::DispatchArgs step;
        step.I4(num);
        Call(kGMVehiclesetplaybacktrackparameter, step);
    }
    std::set<double> shown;
    for (const Shown& marker : Symbols(L"PIN2-32.BMP"))
        shown.insert(marker.x);
    std::set<double> expected;
    for (int played = 10; played <= 60; ++played)
        expected.insert(played);
    EXPECT_EQ(shown, expected);

    // Past the end of the route nothing changes on the map.
    ui::DispatchArgs beyond;
    // Index 100 is past the last index, 99, so the step adds and removes nothing.
    beyond.I4(100);
    Call(kGMVehiclesetplaybacktrackparameter, beyond);
    EXPECT_EQ(Symbols(L"PIN2-32.BMP").size(), expected.size());
}

TEST_F(QuillonVehiclesTest, ShortPlaybackListsReadTheirMissingItemsAsZero)
{
    ui::DispatchArgs args;
    // Three longitudes but only one latitude, with no speeds. The second and third latitudes read
    // as 0, and the empty speed gives the key "Truck()".
    args.Bstr(L"Truck").I2(1).Bstr(L"1,2,3,").Bstr(L"5,").Bstr(L"").Bstr(L"").Bstr(L"");
    Call(kGMVehicleplaybacktrack, args);
    EXPECT_EQ(Features(L"Tracks").size(), 2u);
    const std::vector<Shown> symbol = Symbols(L"Car1-32.bmp");
    ASSERT_EQ(symbol.size(), 1u);
    EXPECT_DOUBLE_EQ(symbol[0].x, 3);
    EXPECT_DOUBLE_EQ(symbol[0].y, 0);
    EXPECT_EQ(symbol[0].key, L"Truck()");
    for (long num = 0; num < 3; ++num) {
        ui::DispatchArgs step;
        step.I4(num);
        Call(kGMVehiclesetplaybacktrackparameter, step);
    }
    EXPECT_EQ(Symbols(L"PIN2-32.BMP").size(), 3u);
}

TEST_F(QuillonVehiclesTest, FourClicksOfTheAreaToolLeaveThreeSidesAndOneClosingLine)
{
    // Mode 3 turns on area drawing and switches MapX to tool 7.
    WithI2(kGMVehicleopendrawtrail, 3);
    EXPECT_EQ(CurrentTool(), 7);
    Click(200, 200);
    Click(300, 200);
    Click(300, 300);
    // After three clicks the layer holds three features. The fourth click raises it to four, and
    // the status then shows the area.
    EXPECT_EQ(Features(L"Trails").size(), 3u);
    Click(200, 300);
    EXPECT_EQ(Features(L"Trails").size(), 4u);
    EXPECT_EQ(StatusText().rfind(L"Total area is: ", 0), 0u) << StatusText();

    // Closing removes every trail, returns MapX to tool 1001 and hides the status control.
    Call(kGMVehicleclosedrawtrail);
    EXPECT_TRUE(Features(L"Trails").empty());
    EXPECT_EQ(CurrentTool(), 1001);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page_, kStatusText)));
}

TEST_F(QuillonVehiclesTest, ThreePointsOneKilometreApartMeasureTwoThousandMetres)
{
    // On the equator 100 pixels are one kilometre.
    RECT map;
    GetClientRect(mapx_.ControlWindow(), &map);
    // Degrees of arc per kilometre on a sphere of kEarthRadiusKm, about 0.008983. A zoom width of
    // that over 100 times the client width makes 100 pixels one kilometre on the equator. A
    // 640-pixel client gives 0.0575 degrees, or 6.4 km.
    const double degrees_per_km = 180.0 / (3.14159265358979323846 * kEarthRadiusKm);
    SetMap(kZoomWidth, degrees_per_km / 100 * map.right);
    SetMap(kCentreX, 0);
    SetMap(kCentreY, 0);
    // Mode 2 measures distance. Centring on (0, 0) puts the clicks on the equator, where the scale
    // above holds.
    WithI2(kGMVehicleopendrawtrail, 2);
    const int middle = map.bottom / 2;
    Click(map.right / 2 - 100, middle);
    // One point has no length yet. Two 100-pixel steps add 1000 m each, and each step leaves one
    // trail segment, two in all.
    EXPECT_EQ(StatusText(), L"Total distance is: 0.0 m");
    Click(map.right / 2, middle);
    Click(map.right / 2 + 100, middle);
    EXPECT_EQ(StatusText(), L"Total distance is: 2000.0 m");
    EXPECT_EQ(Features(L"Trails").size(), 2u);
}

TEST_F(QuillonVehiclesTest, AFrameSelectReportsTheVehiclesStrictlyInsideInOrder)
{
    // Opening frame select returns 0 and switches MapX to tool 5.
    EXPECT_EQ(Call(kGMVehicleopenframeselect), 0);
    EXPECT_EQ(CurrentTool(), 5);
    Drag({10, 10}, {60, 60}); // nothing there
    // An empty frame still fires the event, with an empty payload.
    EXPECT_EQ(Seen(kOnGMVehicleframeselect), std::vector<std::wstring>{L""});

    Draw({L"B", 116.5, 39.5});
    Draw({L"A", 116.52, 39.48});
    Draw({L"C", 118.5, 39.5});
    recorder_.seen.clear();
    // A 240x240 frame centred on the 640x480 client's middle (320, 240) covers B at the centre and
    // A just south-east. C, two degrees east, is outside. The names come in id order, not drawing
    // order, since B was drawn first.
    Drag({200, 120}, {440, 360});
    EXPECT_EQ(Seen(kOnGMVehicleframeselect), std::vector<std::wstring>{L"A,B,"});
    Call(kGMVehiclecloseframeselect);
    EXPECT_EQ(CurrentTool(), 1001);
}

TEST_F(QuillonVehiclesTest, AVehicleOfSixChannelsShowsFourChannelLinksAndWhereItIs)
{
    // Six channels, no area and a track along latitude 39.5. The report centres the map on the
    // vehicle, so ClickCentre hits it.
    Draw({L"A", 116.5, 39.5, 6, L"", L"116.000000-39.500000,117.000000-39.500000,"});
    // The map is centred on the vehicle.
    HWND tip = ClickCentre();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(IsWindowVisible(tip));
    wchar_t position[200] = {};
    GetDlgItemTextW(tip, 204, position, 200);
    // The first region and line, and the first symbol within 100 m.
    EXPECT_EQ(std::wstring(position), L"Position:  Park,Ring,Tower");
    // A vehicle's pop-up has no title; a marker's has.
    wchar_t title[50] = {L'?'};
    GetDlgItemTextW(tip, 203, title, 50);
    EXPECT_EQ(std::wstring(title), L"");
    wchar_t folder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, folder);
    // Saves a picture of the pop-up to the current folder. Nothing here checks it.
    capture_test::WindowPicture(tip).SaveBmp(std::wstring(folder) + L"\\quillon_vehicle_tip.bmp");

    // Every link of the line is clicked once: channels 1 to 4.
    ClickAcross(GetDlgItem(tip, 202));
    const std::set<std::wstring> expected = {L"A|1", L"A|2", L"A|3", L"A|4"};
    EXPECT_EQ(SeenOnce(kOnGMVehiclevideolink), expected);

    // The track link asks for the vehicle's track; no area link without an area.
    ClickAcross(GetDlgItem(tip, 206));
    ASSERT_FALSE(Seen(kOnGMVehiclerequesttrack).empty());
    EXPECT_EQ(Seen(kOnGMVehiclerequesttrack)[0], L"track-1");
    EXPECT_TRUE(Seen(kOnGMVehiclerequestarea).empty());
}

TEST_F(QuillonVehiclesTest, APlaybackMarkersPopUpAsksForTheVideoOfItsPoint)
{
    HWND tip = ShowFirstPlaybackMarker();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(IsWindowVisible(tip));
    wchar_t details[200] = {};
    GetDlgItemTextW(tip, 205, details, 200);
    // Speed and time come from the first replay position: speed 5 and time t1 of PlayThreePoints.
    EXPECT_EQ(std::wstring(details), L"Speed:  5\r\nTime:  t1\r\n");
    ClickAcross(GetDlgItem(tip, 202));
    // Each payload is the replay index, 2, and a channel. The two-channel truck gives channels 1
    // and 2.
    const std::set<std::wstring> expected = {L"2|1", L"2|2"};
    EXPECT_EQ(SeenOnce(kOnGMVehiclePlaybackvideo), expected);

    // Stopping the replay takes the pop-up of its marker away.
    Call(kGMVehiclestopplaybacktrack);
    EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(QuillonVehiclesTest, APointFrameSelectAndADoubleClickNameTheDrawnPoints)
{
    // Draws a named point: id, name, longitude, latitude, four empty strings and a final short of
    // 0.
    auto point = [&](const wchar_t* id, double longitude, double latitude) {
        ui::DispatchArgs args;
        args.Bstr(id).Bstr(L"name").R8(longitude).R8(latitude).Bstr(L"").Bstr(L"").Bstr(L"").Bstr(L"").I2(0);
        Call(kGMDrawpoint, args);
    };
    point(L"P2", 116.5, 39.5);
    point(L"P1", 116.52, 39.48);
    point(L"far", 118.5, 39.5);
    Draw({L"A", 116.51, 39.49});
    // Tool 4 reports only drawn points. Vehicle A lies inside the frame but is absent from the
    // "4|P1,P2," payload, which begins with the tool number.
    SetMap(kCurrentTool, 4);
    Drag({200, 120}, {440, 360});
    EXPECT_EQ(Seen(kOnGMToolused), std::vector<std::wstring>{L"4|P1,P2,"});

    // A double click over the point in the middle of the map names it.
    SetMap(kCurrentTool, 1001);
    DoubleClickCentre();
    EXPECT_EQ(Seen(kOnGMdbclickpoint), std::vector<std::wstring>{L"P2"});
}

TEST_F(QuillonVehiclesTest, AHandlerThatRemovesTheVehicleEndsTheCallForIt)
{
    // The host removes the vehicle the event names, from inside the event.
    struct Remover
    {
        ui::ControlHost* map;
        void Remove(const ui::EventCall& call)
        {
            ui::DispatchArgs args;
            args.Bstr(call.Text(0).c_str());
            ui::DispatchResult result;
            map->CallMethod(kGMVehicleremovetrack, args, &result);
        }
    } remover{&dialog_.map};
    const wchar_t* square =
        L"116.000000-39.000000,117.000000-39.000000,117.000000-40.000000,116.000000-40.000000,";
    const wchar_t* meridian = L"116.500000-39.000000,116.500000-40.000000,";
    // A new planned area or track of the vehicle.
    auto plan = [&](DISPID method, const wchar_t* device, const wchar_t* points) {
        ui::DispatchArgs args;
        args.Bstr(device).Bstr(L"plan-2").Bstr(L"Plan").Bstr(points);
        Call(method, args);
    };
    struct Case
    {
        const char* name;
        const wchar_t* device;
        DISPID event;
        std::function<void()> prepare;
        std::function<void()> call;
    };
    // Each case names the device and event expected, a setup step run before the handler connects,
    // and the call that should fire that event. C starts outside the square and then moves in. D
    // and E get a new area or track.
    const Case cases[] = {
        {"a new vehicle's area state", L"A", kOnGMVehicleareastatechange, nullptr,
         [&] {
             Draw({L"A", 116.5, 39.5});
         }},
        {"a new vehicle's track state", L"B", kOnGMVehicletrackstatechange, nullptr,
         [&] {
             Draw({L"B", 116.5, 39.5});
         }},
        {"the sample vehicle", L"0020", kOnGMVehiclesimulatetrack, nullptr,
         [&] { Call(kGMVehicledrawsimulatefirstpt); }},
        {"a moved vehicle's area state", L"C", kOnGMVehicleareastatechange,
         [&] {
             Draw({L"C", 118.5, 39.5, 4, square});
         },
         [&] {
             Draw({L"C", 116.5, 39.5});
         }},
        {"a new area", L"D", kOnGMVehicleareastatechange,
         [&] {
             Draw({L"D", 116.5, 39.5});
         },
         [&] { plan(kGMVehiclesetareapts, L"D", square); }},
        {"a new track", L"E", kOnGMVehicletrackstatechange,
         [&] {
             Draw({L"E", 116.5, 39.5});
         },
         [&] { plan(kGMVehiclesettrackpts, L"E", meridian); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare)
            c.prepare();
        // The temporary sink connects after the recorder's, so the recorder logs each event before
        // Remover handles it. Disconnecting after the call stops later cases from removing their
        // vehicles early.
        ui::EventSinkMap map;
        const ui::EventSinkEntry<Remover> entries[] = {{IDC_VECTOR_MAP, c.event, &Remover::Remove}};
        ASSERT_EQ(map.Connect(dialog_.Handle(), remover, entries), S_OK);
        recorder_.seen.clear();
        c.call();
        map.Disconnect();
        // The recorder hears each event first: nothing came after the one
        // whose handler removed the vehicle.
        ASSERT_FALSE(recorder_.seen.empty());
        const std::wstring trigger = std::to_wstring(c.event) + L":" + c.device;
        EXPECT_EQ(recorder_.seen.back().rfind(trigger, 0), 0u)
            << testing::PrintToString(recorder_.seen.back());
        // The removed device reads -1, like any unknown vehicle.
        EXPECT_EQ(WithText(kGMVehiclegetareastate, c.device), -1);
    }
    // Every case removed its vehicle, including the sample one, so no vehicle symbol remains.
    EXPECT_TRUE(Symbols(L"Car1-32.bmp").empty());
}

// The view change of a centring fails, and the control's error box runs a
// loop in which a host timer removes every vehicle: the call ends without
// the vehicle it was for, and the control goes on.
TEST_F(QuillonVehiclesTest, AVehicleRemovedWhileAViewChangesErrorIsShownEndsTheCallForIt)
{
    const auto follow = [&](const wchar_t* device) {
        ui::DispatchArgs args;
        args.Bstr(device).I2(1);
        Call(kGMVehiclefindtrackinmap, args);
    };
    // Calls the method directly, without Call's success check and pump, because it runs from
    // inside the error box's loop.
    const auto remove_all = [&] {
        ui::DispatchArgs none;
        ui::DispatchResult result;
        dialog_.map.CallMethod(kGMVehicleremovealltrack, none, &result);
    };
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"centring on one of three vehicles",
         [&] {
             Draw({L"A", 116.4, 39.5});
             Draw({L"B", 116.5, 39.5});
             Draw({L"C", 116.6, 39.5});
         },
         [&] { follow(L"B"); }},
        {"a followed vehicle's report",
         [&] {
             Draw({L"A", 116.4, 39.5});
             follow(L"A");
         },
         [&] {
             Draw({L"A", 116.45, 39.5});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        {
            // The guard runs remove_all while the control's error box is open. Leaving the block
            // closes the box, so box() is checked inside.
            const quillon_test::WhileErrorBoxOpen remover(dialog_.Handle(), remove_all);
            // The control's own zoom read passes, its handler's fails.
            const quillon_test::FailSwitch fail(L"Map 7 get #2");
            c.act();
            EXPECT_NE(remover.box(), nullptr);
        }
        EXPECT_TRUE(Features(L"Cars").empty());
        EXPECT_TRUE(Features(L"Tracks").empty());
        // After the error the control still takes a new vehicle. The final removal clears it
        // before the next case.
        EXPECT_EQ(Draw({L"A", 116.5, 39.5}), 1);
        Call(kGMVehicleremovealltrack);
    }
}

TEST_F(QuillonVehiclesTest, AMarkersPopUpStaysWhenTheVehicleShownBeforeReportsAgain)
{
    Draw({L"A", 116.5, 39.5});
    HWND tip = ClickCentre();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(IsWindowVisible(tip));
    // The marker's pop-up reuses the same window that showed the vehicle.
    ASSERT_EQ(ShowFirstPlaybackMarker(), tip);
    ASSERT_TRUE(IsWindowVisible(tip));
    wchar_t details[200] = {};
    GetDlgItemTextW(tip, 205, details, 200);
    ASSERT_EQ(std::wstring(details), L"Speed:  5\r\nTime:  t1\r\n");
    // A new report from A, the vehicle the window showed before, leaves the marker's pop-up
    // showing.
    Draw({L"A", 116.51, 39.5});
    EXPECT_TRUE(IsWindowVisible(tip));
}

TEST_F(QuillonVehiclesTest, AToolTheHostPicksWhenTheMapIsLoadedStays)
{
    struct Picker
    {
        ui::ControlHost* map;
        // Picks tool 1 from inside the loaded event, before the load returns.
        void OnLoaded(const ui::EventCall&)
        {
            ui::DispatchArgs args;
            args.I2(1);
            ui::DispatchResult result;
            map->CallMethod(kGMSetcurrenttool, args, &result);
        }
    } picker{&dialog_.map};
    // Static, so the entries outlive the loop and stay valid while connected.
    static const ui::EventSinkEntry<Picker> kLoaded[] = {
        {IDC_VECTOR_MAP, kOnGMHtmlinitfinished, &Picker::OnLoaded}};
    ui::EventSinkMap map;
    ASSERT_EQ(map.Connect(dialog_.Handle(), picker, kLoaded), S_OK);
    LoadMap();
    // The tool picked from the event survives the rest of the load.
    EXPECT_EQ(CurrentTool(), 1);
    map.Disconnect();
}

TEST_F(QuillonVehiclesTest, ADrawnPointsLinksNameThePointAndTheLink)
{
    ui::DispatchArgs args;
    // Point arguments: id, name, position, a text, a links heading, then links separated by CRLF.
    // Each link's click reports "<id>|<link>".
    args.Bstr(L"P").Bstr(L"Depot").R8(116.5).R8(39.5).Bstr(L"open all day\r\n").Bstr(L"Links:");
    args.Bstr(L"a\r\nb\r\n").Bstr(L"").I2(0);
    Call(kGMDrawpoint, args);
    HWND tip = ClickCentre();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(IsWindowVisible(tip));
    ClickAcross(GetDlgItem(tip, 202));
    const std::set<std::wstring> expected = {L"P|a", L"P|b"};
    EXPECT_EQ(SeenOnce(kOnGMHyperlinkclick), expected);
}

TEST_F(QuillonVehiclesTest, LinkClicksStillQueuedWhenTheControlGoesFireNothing)
{
    Draw({L"A", 116.5, 39.5});
    HWND tip = ClickCentre();
    ASSERT_NE(tip, nullptr);
    // The clicks are handled, but what they post stays queued. Destroying the dialog before the
    // pump means those posts reach no control.
    ClickAcrossQueued(GetDlgItem(tip, 202));
    DestroyWindow(dialog_.Handle());
    Pump();
    EXPECT_TRUE(Seen(kOnGMVehiclevideolink).empty());
}

TEST_F(QuillonVehiclesTest, ADoubleClickWithoutAMapXPointNamesNothing)
{
    ui::DispatchArgs args;
    args.Bstr(L"P").Bstr(L"name").R8(116.5).R8(39.5).Bstr(L"").Bstr(L"").Bstr(L"").Bstr(L"").I2(0);
    Call(kGMDrawpoint, args);
    // Collects any error box shown, so the test can require that none appeared.
    quillon_test::ErrorBoxLog errors;
    {
        const quillon_test::FailSwitch fail(L"Point 3 method");
        DoubleClickCentre();
    }
    EXPECT_TRUE(Seen(kOnGMdbclickpoint).empty());
    EXPECT_EQ(errors.Take(), "");
}

// A map call refused in the middle of a method: the host hears of it, and
// the control's records still match the layers, so that what follows (a
// report, the next replay step, the removal of everything) works on them
// and leaves the layers empty.
TEST_F(QuillonVehiclesTest, ARefusedMapCallLeavesTheRecordsMatchingTheLayers)
{
    struct Case
    {
        const char* name;
        const wchar_t* refused;
        std::function<void()> prepare;
        std::function<bool()> act; // true when refused
        std::function<void()> next;
    };
    const auto follow_a = [&] {
        Draw({L"A", 116.0, 39.5});
        ui::DispatchArgs follow;
        follow.Bstr(L"A").I2(1);
        Call(kGMVehiclefindtrackinmap, follow);
    };
    const auto report_a = [&](double longitude) {
        ui::DispatchArgs args;
        ReportArgs({L"A", longitude, 39.5}, &args);
        return Refused(kGMVehicledrawtrack, args);
    };
    const auto replay_from_start = [&] {
        ui::DispatchArgs start;
        start.I4(0);
        Call(kGMVehiclesetplaybacktrackparameter, start);
    };
    ui::DispatchArgs point_p;
    point_p.Bstr(L"P").Bstr(L"name").R8(116.5).R8(39.5).Bstr(L"").Bstr(L"").Bstr(L"").Bstr(L"").I2(0);
    const Case cases[] = {
        {"a removal whose delete is refused", L"Layer 22 method",
         [&] {
             Draw({L"A", 116.5, 39.5});
         },
         [&] {
             ui::DispatchArgs args;
             args.Bstr(L"A");
             return Refused(kGMVehicleremovetrack, args);
         },
         [&] {
             Draw({L"A", 116.6, 39.5});
         }},
        {"a trim whose delete is refused", L"Layer 22 method",
         [&] {
             follow_a();
             for (int report = 1; report <= 48; ++report)
                 Draw({L"A", 116.0 + report * 0.01, 39.5});
         },
         [&] { return report_a(116.49); },
         [&] {
             Draw({L"A", 116.5, 39.5});
         }},
        {"a stop whose marker delete is refused", L"Layer 22 method #2",
         [&] {
             PlayThreePoints(L"");
             replay_from_start();
         },
         [&] {
             ui::DispatchArgs none;
             return Refused(kGMVehiclestopplaybacktrack, none);
         },
         replay_from_start},
        {"a report whose marker is refused after its segment", L"Layer 21 method #2", follow_a,
         [&] { return report_a(116.1); },
         [&] {
             Draw({L"A", 116.2, 39.5});
         }},
        {"a line whose second segment is refused", L"Layer 21 method #2", [] {},
         [&] {
             ui::DispatchArgs args;
             args.Bstr(L"L").Bstr(L"Ring").Bstr(L"116.0-39.5,116.1-39.5,116.2-39.6,");
             return Refused(kGMDrawline, args);
         },
         [] {}},
        // The map took the feature but will not tell its id.
        {"a new vehicle whose symbol's id is refused", L"Feature 1 get #1", [] {},
         [&] { return report_a(116.1); },
         [&] {
             Draw({L"A", 116.2, 39.5});
         }},
        {"a followed vehicle's segment whose id is refused", L"Feature 1 get #1", follow_a,
         [&] { return report_a(116.1); },
         [&] {
             Draw({L"A", 116.2, 39.5});
         }},
        {"a point whose symbol's id is refused", L"Feature 1 get #1", [] {},
         [&] { return Refused(kGMDrawpoint, point_p); }, [&] { Call(kGMDrawpoint, point_p); }},
        {"a replay whose segment's id is refused", L"Feature 1 get #1", [] {},
         [&] {
             ui::DispatchArgs args;
             args.Bstr(L"Truck").I2(2).Bstr(L"1,2,3,").Bstr(L"10,20,30,").Bstr(L"").Bstr(L"").Bstr(L"");
             return Refused(kGMVehicleplaybacktrack, args);
         },
         replay_from_start},
        {"a replay marker whose id is refused", L"Feature 1 get #1", [&] { PlayThreePoints(L""); },
         [&] {
             ui::DispatchArgs start;
             start.I4(0);
             return Refused(kGMVehiclesetplaybacktrackparameter, start);
         },
         replay_from_start},
    };
    // Each case ends by clearing every kind of feature. It must leave all three layers empty, show
    // no error box and keep the control's window alive.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quillon_test::ErrorBoxLog errors;
        c.prepare();
        {
            const quillon_test::FailSwitch fail(c.refused);
            EXPECT_TRUE(c.act());
        }
        c.next();
        EXPECT_TRUE(IsWindow(control_));
        Call(kGMVehicleremovealltrack);
        Call(kGMVehiclestopplaybacktrack);
        Call(kGMVehicledeletealltrail);
        Call(kGMDeleteallpoints);
        EXPECT_TRUE(Features(L"Cars").empty());
        EXPECT_TRUE(Features(L"Tracks").empty());
        EXPECT_TRUE(Features(L"Trails").empty());
        EXPECT_EQ(errors.Take(), "");
    }
}

// Out of memory at any allocation of a report, a new vehicle's or that of
// a followed one whose segment and marker join its history: every feature
// the map took has a record, so that removing the vehicles empties the
// layers.
TEST_F(QuillonVehiclesTest, AReportThatRunsOutOfMemoryLeavesNoFeatureWithoutARecord)
{
    struct Case
    {
        const char* name;
        bool followed;
    };
    for (const Case& c : {Case{"a new vehicle", false}, Case{"a followed vehicle", true}}) {
        // Refuses one allocation after granting `granted` of them, counting up until a report
        // completes with nothing refused. Each pass starts from empty layers, since the previous
        // pass removed everything. The cap of 1000 stops a report that never completes.
        for (int granted = 0;; ++granted) {
            SCOPED_TRACE(std::string(c.name) + ", allocation " + std::to_string(granted + 1) + " refused");
            quillon_test::ErrorBoxLog errors;
            if (c.followed) {
                Draw({L"A", 116.0, 39.5});
                ui::DispatchArgs follow;
                follow.Bstr(L"A").I2(1);
                Call(kGMVehiclefindtrackinmap, follow);
            }
            ui::DispatchArgs args;
            ReportArgs({L"A", 116.1, 39.5}, &args);
            ui::DispatchResult result;
            const RefusedCall call = CallRefusingAllocation(
                "Quillon.ocx", [&] { dialog_.map.CallMethod(kGMVehicledrawtrack, args, &result); }, 1, granted);
            Pump();
            ASSERT_TRUE(call.installed);
            // Running out of memory must not throw out of the method call.
            EXPECT_FALSE(call.threw);
            Call(kGMVehicleremovealltrack);
            // A feature left behind stays for every later row.
            ASSERT_TRUE(Features(L"Cars").empty());
            ASSERT_TRUE(Features(L"Tracks").empty());
            if (!call.refused)
                break;
            ASSERT_LT(granted, 1000);
        }
    }
}

} // namespace
