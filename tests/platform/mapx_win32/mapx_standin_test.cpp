// The MapX stand-in's contract as the map control relies on it: a geoset
// with its searches (a quote in the name too), distances in kilometres,
// feature ids per layer, the events with their exact argument types, the
// journal of member calls and features that can be seen.
#include "mapcontrol/mapx/map_error_box.h"
#include "mapcontrol/mapx/map_x.h"
#include "platform/ui/event_sink.h"
#include "standin_switches.h"
#include "tests/engine/win32/refused_allocation.h"
#include "window_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace quillon;
using quillon_test::FailSwitch;

// The control id the map is created with; every event sink entry below is keyed on it.
constexpr int kMapId = 300;
// The fill colours the picture test expects for a symbol and for a region.
constexpr COLORREF kSymbolFill = RGB(0, 64, 200);
constexpr COLORREF kRegionFill = RGB(196, 222, 176);

// GetTempPathW's result ends in a backslash, so the name is simply appended.
std::wstring TempFile(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

// At zoom 0.4 across the 400-pixel window one degree is 1000 pixels; the park spans x 116.25 to
// 116.35 and y 39.8 to 39.95, and the gates sit 0.05 degree north and south of y 39.9.
const char kGeoset[] = "# test geoset\n"
                       "centre 116.4 39.9\n"
                       "zoom 0.4\n"
                       "layer \"Districts\" key \"Name\"\n"
                       "region \"Park\" 116.25 39.8, 116.35 39.8, 116.35 39.95, 116.25 39.95\n"
                       "layer \"Places\" key \"Name\"\n"
                       "symbol \"Gate \"\"North\"\"\" 116.45 39.95\n"
                       "symbol \"Gate South\" 116.45 39.85\n";

// Event types as text, one letter group per argument: "I2 R8 BOOL&".
std::string TypesOf(const ui::EventCall& call)
{
    std::string text;
    for (UINT i = 0; i < call.Count(); ++i) {
        const VARTYPE type = call.Type(i);
        const char* name = "?";
        // The by-reference flag is masked off to name the base type and shown again as a trailing
        // "&"; a type not listed is printed as "?".
        switch (type & ~VT_BYREF) {
        case VT_I2:
            name = "I2";
            break;
        case VT_I4:
            name = "I4";
            break;
        case VT_R4:
            name = "R4";
            break;
        case VT_R8:
            name = "R8";
            break;
        case VT_BOOL:
            name = "BOOL";
            break;
        case VT_DISPATCH:
            name = "DISPATCH";
            break;
        default:
            break;
        }
        // The first name gets no leading space, and an event without arguments gives an empty
        // string.
        text += (text.empty() ? "" : " ") + std::string(name) + ((type & VT_BYREF) ? "&" : "");
    }
    return text;
}

class MapWindow
{
  public:
    std::vector<std::string> events;
    void OnEvent(const ui::EventCall& call)
    {
        // Each event is logged as its dispatch id, a colon and a space, then its argument types,
        // so an event without arguments reads "6: ".
        events.push_back(std::to_string(call.Id()) + ": " + TypesOf(call));
    }
};

class MapxStandInTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The old journal is deleted and its path set before the control is created, so the file
        // holds only this test's member calls.
        journal_ = TempFile(L"mapx_journal.txt");
        DeleteFileW(journal_.c_str());
        SetEnvironmentVariableW(L"KESTRIN_MAPX_JOURNAL", journal_.c_str());
        ASSERT_EQ(ui::InitControlHosting(), S_OK);
        parent_ = CreateWindowExW(0, L"STATIC", L"map", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 400,
                                  300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        ASSERT_TRUE(map_.Create(parent_, RECT{0, 0, 400, 300}, kMapId))
            << "is MapX.ocx registered (Regocx.bat)?";
        geoset_ = TempFile(L"mapx_test.gst");
        // The geoset is written to a temp file and loaded, so each test starts from the same view
        // and the same two layers.
        std::ofstream(geoset_.c_str(), std::ios::binary) << kGeoset;
        map_.SetGeoSet(geoset_.c_str());
    }
    void TearDown() override
    {
        // The dispatch is released before the parent window and the control hosting go away.
        map_.ReleaseDispatch();
        if (parent_)
            DestroyWindow(parent_);
        ui::EndControlHosting();
        // Unsetting the variable keeps the journal path out of later tests in this process.
        SetEnvironmentVariableW(L"KESTRIN_MAPX_JOURNAL", nullptr);
    }

    // Makes a layer whose table is held in memory, with one string field "name", and adds it to
    // the map's layers after the geoset's two.
    CMapXLayer InMemoryLayer(const wchar_t* name)
    {
        CMapXFields fields;
        fields.CreateDispatch(kFieldsProgId);
        fields.AddStringField(L"name", 50);
        CMapXLayerInfo info;
        info.CreateDispatch(kLayerInfoProgId);
        info.SetType(6);
        info.AddParameter(L"Name", name);
        info.AddParameter(L"Fields", fields);
        info.AddParameter(L"TableStorageType", L"MemTable");
        return map_.GetLayers().Add(info);
    }

    // A symbol feature at (x, y) keyed by name, attached to this map before its type, point and
    // key are set.
    CMapXFeature Symbol(const wchar_t* name, double x, double y)
    {
        CMapXFeature feature;
        feature.CreateDispatch(kFeatureProgId);
        feature.Attach(map_.Dispatch());
        feature.SetType(kMapxSymbolFeature);
        CMapXPoint point;
        point.CreateDispatch(kPointProgId);
        point.Set(x, y);
        feature.SetPoint(point);
        feature.SetKeyValue(name);
        return feature;
    }

    // The whole journal file as bytes, so a test can search it for the entries it expects.
    std::string Journal() const
    {
        std::ifstream file(journal_.c_str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::wstring journal_;
    std::wstring geoset_;
    HWND parent_ = nullptr;
    CMapX map_;
};

TEST_F(MapxStandInTest, LoadsTheGeosetWithItsView)
{
    EXPECT_DOUBLE_EQ(map_.GetCenterX(), 116.4);
    EXPECT_DOUBLE_EQ(map_.GetCenterY(), 39.9);
    EXPECT_DOUBLE_EQ(map_.GetZoom(), 0.4);
    CMapXLayers layers = map_.GetLayers();
    ASSERT_EQ(layers.GetCount(), 2);
    // Layers are numbered from 1, in the order the geoset lists them.
    EXPECT_EQ(layers.Item(1).GetName(), L"Districts");
    EXPECT_EQ(layers.Item(2).GetKeyField(), L"Name");
    // A file that is no geoset is an error of the call.
    const std::wstring bad = TempFile(L"mapx_bad.gst");
    // "layer Places" lacks the quoted name and the key part, so SetGeoSet throws; a file that does
    // not exist throws too.
    std::ofstream(bad.c_str(), std::ios::binary) << "layer Places\n";
    EXPECT_THROW(map_.SetGeoSet(bad.c_str()), MapxError);
    EXPECT_THROW(map_.SetGeoSet(TempFile(L"no_such.gst").c_str()), MapxError);
}

TEST_F(MapxStandInTest, SearchesByNameWithAQuoteInside)
{
    CMapXLayer places = map_.GetLayers().Item(2);
    // The doubled quotes match the single quotes of the stored name.
    CMapXFeatures exact = places.Search(L"Name=\"Gate \"\"North\"\"\"");
    ASSERT_EQ(exact.GetCount(), 1);
    EXPECT_EQ(exact.Item(1).GetKeyValue(), L"Gate \"North\"");
    EXPECT_DOUBLE_EQ(exact.Item(1).GetCenterX(), 116.45);
    EXPECT_DOUBLE_EQ(exact.Item(1).GetCenterY(), 39.95);
    // "like" ignores case, so both gates match "%gate%"; only one name holds a quote, and "="
    // needs the whole name.
    EXPECT_EQ(places.Search(L"Name like \"%gate%\"").GetCount(), 2);
    EXPECT_EQ(places.Search(L"Name like \"%\"\"%\"").GetCount(), 1);
    EXPECT_EQ(places.Search(L"Name=\"Gate\"").GetCount(), 0);
    // An unescaped quote ends the literal: the condition is malformed.
    EXPECT_THROW(places.Search(L"Name=\"Gate \"North\"\""), MapxError);
}

TEST_F(MapxStandInTest, SearchesAtAPointAndWithinADistance)
{
    CMapXPoint point;
    point.CreateDispatch(kPointProgId);
    // This point lies inside the park region of layer 1 and on no symbol of layer 2.
    point.Set(116.30, 39.90);
    EXPECT_EQ(map_.GetLayers().Item(1).SearchAtPoint(point).GetCount(), 1);
    EXPECT_EQ(map_.GetLayers().Item(2).SearchAtPoint(point).GetCount(), 0);
    // Both gates are 0.05 degree of latitude away, about 5.57 km, so they fall inside 6 km and
    // outside 5 km.
    point.Set(116.45, 39.90);
    // Both gates lie 0.05 degree (about 5.6 km) away.
    EXPECT_EQ(map_.GetLayers().Item(2).SearchWithinDistance(point, 6).GetCount(), 2);
    EXPECT_EQ(map_.GetLayers().Item(2).SearchWithinDistance(point, 5).GetCount(), 0);
}

TEST_F(MapxStandInTest, DistanceIsInKilometres)
{
    EXPECT_NEAR(map_.Distance(0, 0, 1, 0), 111.32, 0.01);
    // One degree of latitude at longitude 116 gives the same 111.32 km as at the equator.
    EXPECT_NEAR(map_.Distance(116.0, 39.9, 116.0, 40.9), 111.32, 0.01);
}

TEST_F(MapxStandInTest, FeatureIdsAreUniquePerLayer)
{
    CMapXLayer cars = InMemoryLayer(L"Cars");
    CMapXLayer trails = InMemoryLayer(L"Trails");
    // The two new layers follow the geoset's two.
    EXPECT_EQ(map_.GetLayers().GetCount(), 4);
    EXPECT_EQ(cars.AddFeature(Symbol(L"a", 116.4, 39.9)).GetFeatureID(), 1);
    EXPECT_EQ(cars.AddFeature(Symbol(L"b", 116.4, 39.9)).GetFeatureID(), 2);
    EXPECT_EQ(trails.AddFeature(Symbol(L"c", 116.4, 39.9)).GetFeatureID(), 1);
    // The deleted id is not reused, so the next feature in cars gets 3, and "%" matches the two
    // features left, a and d.
    cars.DeleteFeature(2);
    EXPECT_EQ(cars.AddFeature(Symbol(L"d", 116.4, 39.9)).GetFeatureID(), 3);
    EXPECT_EQ(cars.Search(L"name like \"%\"").GetCount(), 2);
}

TEST_F(MapxStandInTest, ConvertsBetweenMapAndScreen)
{
    float sx = 0, sy = 0;
    double x = 116.5, y = 39.9;
    // With last argument 0 the map point is converted to the screen: 0.1 degree east of the centre
    // at 1000 pixels per degree gives x 300, and the centre's latitude gives y 150.
    map_.ConvertCoord(&sx, &sy, &x, &y, 0);
    EXPECT_FLOAT_EQ(sx, 300);
    EXPECT_FLOAT_EQ(sy, 150);
    sx = 100;
    // With 1 the conversion runs the other way: 100 pixels left of centre is 0.1 degree west,
    // 116.3.
    map_.ConvertCoord(&sx, &sy, &x, &y, 1);
    EXPECT_NEAR(x, 116.3, 1e-9);
    // 40 pixels at 1000 per degree move the centre 0.04 degree north, to 39.94.
    map_.Pan(0, 40);
    EXPECT_NEAR(map_.GetCenterY(), 39.94, 1e-9);
    // ZoomTo sets the width and the centre in one call.
    map_.ZoomTo(0.2, 116.0, 40.0);
    EXPECT_DOUBLE_EQ(map_.GetZoom(), 0.2);
    EXPECT_DOUBLE_EQ(map_.GetCenterX(), 116.0);
}

TEST_F(MapxStandInTest, EventsArriveWithTheirDeclaredTypes)
{
    MapWindow owner;
    ui::EventSinkMap sinks;
    // The same handler records all eight event ids, so the log shows each event's argument types.
    const ui::EventSinkEntry<MapWindow> entries[] = {
        {kMapId, 3, &MapWindow::OnEvent},    {kMapId, 6, &MapWindow::OnEvent},
        {kMapId, 11, &MapWindow::OnEvent},   {kMapId, 12, &MapWindow::OnEvent},
        {kMapId, -600, &MapWindow::OnEvent}, {kMapId, -601, &MapWindow::OnEvent},
        {kMapId, -607, &MapWindow::OnEvent}, {kMapId, -606, &MapWindow::OnEvent},
    };
    ASSERT_EQ(sinks.Connect(parent_, owner, entries), S_OK);
    const long fired[] = {3, 6, 11, 12, -600, -601, -607, -606};
    for (long event : fired) {
        ui::DispatchArgs args;
        args.I4(event);
        ui::DispatchResult result;
        // Method 900 with an event id makes the control fire that event; the log below has one
        // entry per call, in firing order.
        map_.Host().CallMethod(900, args, &result);
        ASSERT_EQ(result.hr, S_OK) << event;
    }
    const std::vector<std::string> expected = {
        "3: I2 R8 R8 R8 R8 R8 BOOL BOOL BOOL&",
        "6: ",
        "11: I2 I4 DISPATCH BOOL BOOL BOOL&",
        "12: I4 I2 R4& R4& BOOL&",
        "-600: ",
        "-601: ",
        "-607: I2 I2 I4 I4",
        "-606: I2 I2 R4 R4",
    };
    // Each event carries the exact VARIANT types it is declared with, the by-reference ones
    // included.
    EXPECT_EQ(owner.events, expected);

    // A change of view is reported as it happens.
    owner.events.clear();
    // Setting the zoom fires only event 6.
    map_.SetZoom(0.1);
    EXPECT_EQ(owner.events, std::vector<std::string>{"6: "});
    // The sinks are disconnected before the fixture destroys the window.
    sinks.Disconnect();
}

TEST_F(MapxStandInTest, ACustomToolReportsWhereItWasUsed)
{
    std::vector<double> used;
    struct Recorder
    {
        std::vector<double>* used;
        void OnToolUsed(const ui::EventCall& call)
        {
            // The first argument is the tool number, then the two map coordinates where the tool
            // was used.
            used->assign({static_cast<double>(call.I2(0)), call.R8(1), call.R8(2)});
        }
    } recorder{&used};
    ui::EventSinkMap tool_sink;
    const ui::EventSinkEntry<Recorder> tool_entries[] = {{kMapId, 3, &Recorder::OnToolUsed}};
    ASSERT_EQ(tool_sink.Connect(parent_, recorder, tool_entries), S_OK);

    // Tool 1 becomes current, so a click is reported through event 3 with that number.
    map_.CreateCustomTool(1, 0, 21);
    map_.SetCurrentTool(1);
    // The map's centre pixel; a point tool reports the position clicked.
    SendMessageW(map_.Host().ControlWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 150));
    SendMessageW(map_.Host().ControlWindow(), WM_LBUTTONUP, 0, MAKELPARAM(200, 150));
    ASSERT_EQ(used.size(), 3u);
    EXPECT_EQ(used[0], 1);
    EXPECT_NEAR(used[1], 116.4, 1e-9);
    EXPECT_NEAR(used[2], 39.9, 1e-9);
    // The neutral tool uses nothing.
    used.clear();
    map_.SetCurrentTool(1001);
    SendMessageW(map_.Host().ControlWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    SendMessageW(map_.Host().ControlWindow(), WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(used.empty());
    tool_sink.Disconnect();
}

// The error a call raises; code 0 and no text when it raises none.
template <class Call> MapxError ErrorOf(Call call)
{
    try {
        call();
    } catch (const MapxError& error) {
        return error;
    }
    return MapxError(S_OK, L"");
}

TEST_F(MapxStandInTest, TheFailSwitchFailsTheChosenMemberInItsOwnWords)
{
    {
        // The switch names the member GetZoom reads, so GetCenterX still answers while GetZoom
        // fails with E_FAIL and a text naming the switch.
        const FailSwitch fail(L"Map 7 get");
        EXPECT_DOUBLE_EQ(map_.GetCenterX(), 116.4);
        const MapxError error = ErrorOf([&] { map_.GetZoom(); });
        EXPECT_EQ(error.Code(), E_FAIL);
        EXPECT_EQ(error.Description(), L"The MapX stand-in refuses Map 7 get");
    }
    // Once the switch leaves scope, the same getter answers again.
    EXPECT_DOUBLE_EQ(map_.GetZoom(), 0.4);
    // The stand-in's own refusals say why.
    const MapxError zoom = ErrorOf([&] { map_.SetZoom(0); });
    EXPECT_EQ(zoom.Code(), E_INVALIDARG);
    EXPECT_EQ(zoom.Description(), L"The zoom width must be above 0.");
    const MapxError missing = ErrorOf([&] { map_.SetGeoSet(TempFile(L"no_such.gst").c_str()); });
    EXPECT_EQ(missing.Description(), L"The geoset file cannot be read.");
}

TEST_F(MapxStandInTest, AMemberThatThrowsFailsOnlyItsCall)
{
    const FailSwitch fail(L"Map 7 get throw");
    const MapxError error = ErrorOf([&] { map_.GetZoom(); });
    EXPECT_EQ(error.Code(), E_UNEXPECTED);
    EXPECT_EQ(error.Description(), L"The MapX stand-in throws at Map 7 get");
    EXPECT_DOUBLE_EQ(map_.GetCenterX(), 116.4);
}

TEST_F(MapxStandInTest, AnObjectWhoseMakingThrowsIsNotMade)
{
    // "Point new" fails the making of a point object, so CoCreateInstance returns E_UNEXPECTED and
    // leaves the out pointer null.
    const FailSwitch fail(L"Point new");
    IDispatch* point = nullptr;
    EXPECT_EQ(CoCreateInstance(MapxClassId(kPointProgId), nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&point)),
              E_UNEXPECTED);
    EXPECT_EQ(point, nullptr);
}

// The map's window is called by the system, through whose frames no
// exception may unwind: a message whose handling runs out of memory inside
// the stand-in is left to the default procedure, and the map goes on.
TEST_F(MapxStandInTest, AMessageThatRunsOutOfMemoryInTheMapIsLeftToTheDefault)
{
    HWND window = map_.Host().ControlWindow();
    ASSERT_NE(window, nullptr);
    LRESULT answer = -1;
    // Allocations from within MapX.ocx are refused only while this message is sent; the flags tell
    // whether the refusal was installed, whether it was hit and whether an exception escaped.
    const RefusedCall call = CallRefusingAllocation(
        "MapX.ocx", [&] { answer = SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10)); });
    ASSERT_TRUE(call.installed);
    EXPECT_TRUE(call.refused) << "allocates";
    EXPECT_FALSE(call.threw) << "an exception left the window procedure";
    // The message falls to the default procedure, which answers 0 for WM_MOUSEMOVE.
    EXPECT_EQ(answer, 0);
    EXPECT_DOUBLE_EQ(map_.GetZoom(), 0.4) << "the map still answers";
}

TEST(MapErrorBox, ATestRunLogsTheTextInsteadOfWaiting)
{
    const std::wstring log = TempFile(L"map_error_box.txt");
    DeleteFileW(log.c_str());
    // With the variable set, the text goes to this file instead of a box that would wait for a
    // click; the variable is unset again straight after.
    SetEnvironmentVariableW(L"KESTRIN_MAP_ERROR_LOG", log.c_str());
    ShowMapErrorBox(nullptr, L"Unable to open \x5730\x56FE file");
    SetEnvironmentVariableW(L"KESTRIN_MAP_ERROR_LOG", nullptr);
    std::ifstream file(log.c_str(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The wide text appears in the file as its multibyte bytes, followed by one newline.
    EXPECT_EQ(text, "Unable to open \xE5\x9C\xB0\xE5\x9B\xBE file\n");
}

TEST_F(MapxStandInTest, TheJournalHasEveryMemberCall)
{
    map_.Distance(0, 0, 1, 0);
    InMemoryLayer(L"Cars").AddFeature(Symbol(L"car", 116.4, 39.9));
    const std::string journal = Journal();
    // Each entry gives the object, the member number, get, put or method, the typed arguments, the
    // HRESULT and the result; only the first digits of the distance are matched, so its later
    // digits may vary.
    EXPECT_NE(
        journal.find("Map 37 method R8:0.000000 R8:0.000000 R8:1.000000 R8:0.000000 -> 0x00000000 R8:111.3"),
        std::string::npos)
        << journal;
    // Any BSTR put on Map member 10 passes; its value is not checked.
    EXPECT_NE(journal.find("Map 10 put BSTR:"), std::string::npos) << journal;
    EXPECT_NE(journal.find("LayerInfo 2 method BSTR:\"Name\" BSTR:\"Cars\" -> 0x00000000 EMPTY"),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("Feature 17 put BSTR:\"car\""), std::string::npos) << journal;
    EXPECT_NE(journal.find("Layer 21 method DISPATCH -> 0x00000000 DISPATCH"), std::string::npos) << journal;
}

TEST_F(MapxStandInTest, FeaturesCanBeSeen)
{
    CMapXLayer cars = InMemoryLayer(L"Cars");
    cars.AddFeature(Symbol(L"car", 116.4, 39.9));
    CMapXFeature line;
    line.CreateDispatch(kFeatureProgId);
    line.SetType(kMapxLineFeature);
    CMapXStyle style = line.GetStyle();
    style.SetLineColor(RGB(255, 0, 0));
    style.SetLineWidth(3);
    CMapXPoints points;
    points.CreateDispatch(kPointsProgId);
    points.AddXY(116.45, 39.8);
    points.AddXY(116.55, 39.8);
    line.GetParts().Add(points);
    cars.AddFeature(line);

    // The map's window is captured after both features are added, and the bitmap is saved in the
    // current folder.
    capture_test::WindowPicture picture(map_.Handle());
    wchar_t folder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, folder);
    picture.SaveBmp(std::wstring(folder) + L"\\mapx_standin.bmp");
    // The symbol at the centre, the park region left of it, the red line
    // below right (0.1 degree is 100 pixels at this zoom).
    EXPECT_EQ(picture.At(200, 150), kSymbolFill);
    // Pixel 130 is 0.07 degree west of the centre, at 116.33, inside the park's 116.25 to 116.35.
    EXPECT_EQ(picture.At(130, 150), kRegionFill);
    // The line from 116.45 to 116.55 at y 39.8 runs from x 250 to 350 at screen y 250; at width 3
    // over about 100 pixels, more than 200 red pixels fall in this band.
    EXPECT_GT(picture.Count(RECT{250, 245, 350, 255}, RGB(255, 0, 0)), 200);
}

} // namespace
