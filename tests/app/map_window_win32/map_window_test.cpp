// The live map of the main window with both map controls hosted: GPS fixes
// reported as the engine reports them become one track line, the car marker
// and the view on the active map; settings changes and the web map's script
// error reach the right control; a vector map whose file does not open
// keeps the window hidden.
#include "app/core/app_messages.h"
#include "app/core/posted_block.h"
#include "app/core/settings.h"
#include "map_journal.h"
#include "platform/belvash/belvash_ids.h"

namespace map_window_test {
namespace {

using main_window_test::Pump;
using main_window_test::PumpUntil;

class LiveMapTest : public MapWindowTest
{
  protected:
    void ShowLiveMap()
    {
        ShowWindow(LiveMap(), SW_SHOW);
        Pump(50);
    }
    // Waits for the track step that draws the car marker on the control.
    bool WaitForCar(const char* control)
    {
        return PumpUntil([&] { return Find(Calls(control), "9 method BSTR:\"12506\"") >= 0; });
    }
    // The step asks the zoom level, zooms in when it is below 6, then draws
    // the line.
    static void ExpectLineAfterRange(const std::vector<std::string>& calls, int range, int line)
    {
        ASSERT_GE(range, 0);
        if (line == range + 2)
            EXPECT_EQ(0, calls[range + 1].find("25 method I2:8 ")) << calls[range + 1];
        else
            EXPECT_EQ(range + 1, line);
    }
    // Five fixes 0.0001 degrees apart, heading north-east.
    void PostFiveFixes()
    {
        for (int i = 0; i < 5; ++i)
            PostFix(113.9 + i * 0.0001, 22.5 + i * 0.0001);
    }

    void ExpectTrailsDeletedOn(int map_type, const char* deleted, const char* kept)
    {
        OpenWithMaps(map_type);
        SetMapSetting(L"map_track", L"0");
        ForgetCalls();
        SendMessageW(LiveMap(), kestrin::WM_MAP_CONFIG_CHANGED, 3, 0);
        EXPECT_EQ((std::vector<std::string>{"16 method -> 0x00000000 I2:0"}), Calls(deleted));
        EXPECT_TRUE(Calls(kept).empty());
        // With the track on, nothing is deleted.
        SetMapSetting(L"map_track", L"1");
        ForgetCalls();
        SendMessageW(LiveMap(), kestrin::WM_MAP_CONFIG_CHANGED, 3, 0);
        EXPECT_TRUE(Calls(deleted).empty());
    }
};

TEST_F(LiveMapTest, FixesMakeOneLineNewestFirstOnTheVectorMap)
{
    OpenWithMaps(0);
    ShowLiveMap();
    PlayGpsChannel();
    ForgetCalls();
    PostFiveFixes();
    ASSERT_TRUE(WaitForCar(kVectorMap));
    const std::vector<std::string> calls = Calls(kVectorMap);
    const int range = Find(calls, "26 method R8&:");
    const int line = Find(calls, "67 method");
    ExpectLineAfterRange(calls, range, line);
    EXPECT_NE(std::string::npos,
              calls[line].find("BSTR:\"113.900400-22.500400,113.900300-22.500300,113.900200-22.500200,"
                               "113.900100-22.500100,113.900000-22.500000,\" I2:1 "));
    ASSERT_LT(line + 1, static_cast<int>(calls.size()));
    EXPECT_EQ(0, calls[line + 1].find("9 method BSTR:\"12506\" BSTR:\"\" R8:113.900400 R8:22.500400"));
    EXPECT_NE(std::string::npos, calls[line + 1].find("BSTR:\"normalcar_ne.BMP\" I2:0"));
    // The web map is loaded but hidden: the track never reaches it.
    EXPECT_EQ(-1, Find(Calls(kWebMap), "68 method"));
    EXPECT_EQ(-1, Find(Calls(kWebMap), "9 method"));
}

TEST_F(LiveMapTest, FixesAreCorrectedThenDrawnOldestFirstOnTheWebMap)
{
    OpenWithMaps(1);
    ShowLiveMap();
    PlayGpsChannel();
    ForgetCalls();
    PostFiveFixes();
    ASSERT_TRUE(WaitForCar(kWebMap));
    const std::vector<std::string> calls = Calls(kWebMap);
    const int range = Find(calls, "26 method R8&:");
    const int line = Find(calls, "68 method");
    ExpectLineAfterRange(calls, range, line);
    ASSERT_EQ(5, range);
    for (int i = 0; i < 5; ++i) {
        char corrected[96];
        std::snprintf(corrected, sizeof corrected, "63 method R8:%.6f R8:%.6f R8&:", 22.5 + i * 0.0001,
                      113.9 + i * 0.0001);
        EXPECT_EQ(0, calls[i].find(corrected)) << calls[i];
    }
    EXPECT_NE(std::string::npos,
              calls[line].find("BSTR:\"113.900000-22.500000,113.900100-22.500100,113.900200-22.500200,"
                               "113.900300-22.500300,113.900400-22.500400,\" I2:1 "));
    EXPECT_NE(std::string::npos, calls[line + 1].find("BSTR:\"images\\common\\normalcar_ne.gif\" I2:0"));
    EXPECT_EQ(-1, Find(Calls(kVectorMap), "67 method"));
    EXPECT_EQ(-1, Find(Calls(kVectorMap), "68 method")); // 68 closes the vector map's tip window
    // The control read the five items of the line.
    EXPECT_NE(std::string::npos, BelvashJournal().find("68 0 1 113.900000,22.500000 113.900100,22.500100 "
                                                       "113.900200,22.500200 113.900300,22.500300 "
                                                       "113.900400,22.500400\n"));
}

TEST_F(LiveMapTest, ScriptErrorReloadsThePageOnTheNextShowOnce)
{
    OpenWithMaps(1);
    ShowLiveMap();
    // The page's load ends with event 1, which the window logs.
    ASSERT_TRUE(PumpUntil([&] { return BelvashJournal().find("fire 1") != std::string::npos; }));
    HWND control = GetWindow(GetDlgItem(LiveMap(), 1003), GW_CHILD);
    ASSERT_NE(nullptr, control);
    const wchar_t text[] = L"'GBrowserIsCompatible' is undefined";
    COPYDATASTRUCT error{belvash::kFireScriptError, sizeof text - sizeof(wchar_t),
                         const_cast<wchar_t*>(text)};
    ASSERT_TRUE(SendMessageW(control, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&error)));
    ForgetCalls();
    for (int show = 0; show < 2; ++show) {
        ShowWindow(LiveMap(), SW_HIDE);
        ShowWindow(LiveMap(), SW_SHOW);
        Pump(50);
    }
    const std::vector<std::string> calls = Calls(kWebMap);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(0, calls[0].find("1 method BSTR:\""));
    EXPECT_NE(std::string::npos, calls[0].find("map\\G-Map\\Index_chinese.html\" BSTR:\"chinese\""));
    EXPECT_TRUE(Calls(kVectorMap).empty());
}

TEST_F(LiveMapTest, OtherScriptErrorReloadsNothing)
{
    OpenWithMaps(1);
    HWND control = GetWindow(GetDlgItem(LiveMap(), 1003), GW_CHILD);
    ASSERT_NE(nullptr, control);
    const wchar_t text[] = L"'map' is undefined";
    COPYDATASTRUCT error{belvash::kFireScriptError, sizeof text - sizeof(wchar_t),
                         const_cast<wchar_t*>(text)};
    SendMessageW(control, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&error));
    ForgetCalls();
    ShowLiveMap();
    EXPECT_TRUE(Calls(kWebMap).empty());
}

// With the vector map and a map file that does not open, the window is not
// shown and the "ResetMapPath" box tells why. The map it holds is the one
// loaded at its start: a map path changed afterwards (a change declined in
// the settings dialog is written without a restart) shows no empty window;
// the next start loads the file and the window shows.
TEST_F(LiveMapTest, AMapFileThatDoesNotOpenKeepsTheVectorMapHiddenAndSaysSo)
{
    SetMapSetting(L"map_path", L"C:\\nowhere\\missing.gst");
    OpenWithMaps(0);
    boxes.texts.clear();
    ShowLiveMap();
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"ResetMapPath")});
    EXPECT_FALSE(IsWindowVisible(LiveMap()));

    SetMapSetting(L"map_path", geoset_.c_str());
    ShowLiveMap();
    EXPECT_FALSE(IsWindowVisible(LiveMap())) << "the window holds no map";
    EXPECT_EQ(boxes.texts.size(), 2u);

    Close();
    OpenWithMaps(0);
    boxes.texts.clear();
    ShowLiveMap();
    EXPECT_TRUE(IsWindowVisible(LiveMap()));
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(LiveMapTest, TrackTurnedOffDeletesTheVectorTrailsOnly)
{
    ExpectTrailsDeletedOn(0, kVectorMap, kWebMap);
}

TEST_F(LiveMapTest, TrackTurnedOffDeletesTheWebTrailsOnly)
{
    ExpectTrailsDeletedOn(1, kWebMap, kVectorMap);
}

TEST_F(LiveMapTest, MapTypeChangeSwitchesTheShownMapAndLoadsTheWebPage)
{
    OpenWithMaps(0);
    HWND web = GetDlgItem(LiveMap(), 1003), vector = GetDlgItem(LiveMap(), 1012);
    EXPECT_TRUE(IsWindowVisible(vector) || !IsWindowVisible(LiveMap()));
    EXPECT_FALSE(GetWindowLongPtrW(web, GWL_STYLE) & WS_VISIBLE);
    SetMapSetting(L"map_type", L"1");
    ForgetCalls();
    EXPECT_EQ(1, SendMessageW(LiveMap(), kestrin::WM_MAP_CONFIG_CHANGED, 2, 0));
    EXPECT_TRUE(GetWindowLongPtrW(web, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(GetWindowLongPtrW(vector, GWL_STYLE) & WS_VISIBLE);
    ASSERT_EQ(1u, Calls(kWebMap).size());
    EXPECT_EQ(0, Calls(kWebMap)[0].find("1 method"));
    wchar_t title[64] = {};
    GetWindowTextW(LiveMap(), title, 64);
    EXPECT_EQ(kestrin::GetLangString(L"ConfigDLG", L"GoogleMap", L"").str(), title);
    EXPECT_NE(L'\0', title[0]);
}

TEST_F(LiveMapTest, PostedPointIsTakenAndFreedByTheWindow)
{
    OpenWithMaps(0);
    ShowLiveMap();
    ForgetCalls();
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<kestrin::GPSPAIR> point(new kestrin::GPSPAIR{0, 22.5, 113.9 + i * 0.001});
        ASSERT_TRUE(kestrin::PostHeapBlock(LiveMap(), kestrin::WM_MAP_ADD_POINT, 0, std::move(point)));
    }
    ASSERT_TRUE(WaitForCar(kVectorMap));
    EXPECT_GE(Find(Calls(kVectorMap),
                   "67 method BSTR:\"0\" BSTR:\"\" BSTR:\"113.901000-22.500000,113.900000-22.500000,\""),
              0);
}

} // namespace
} // namespace map_window_test
