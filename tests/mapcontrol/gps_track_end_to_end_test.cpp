// End to end: the GPS fixes of a recording on a vehicle-disk image, read
// through the real Morvant.dll's GPS callback while the recording plays,
// become symbol features on the MapX stand-in through the MapX wrappers,
// one per fix at its position, as the journal and the screen show.
#include "gps_recording.h"
#include "mapcontrol/dlg_tool_tip.h"
#include "mapcontrol/map_bitmap.h"
#include "mapcontrol/map_texts.h"
#include "mapcontrol/mapx/map_x.h"
#include "platform/ui/control_host.h"
#include "platform/ui/resources.h"
#include "window_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace quillon;
using quillon_test::Fix;
using quillon_test::kFixes;
using quillon_test::ReadFixesThroughTheEngine;

constexpr int kMapId = 300;
// The colour expected at each pin symbol's centre and counted across the picture.
constexpr COLORREF kSymbolFill = RGB(0, 64, 200);

// The in-memory layer of drawn points, as the control makes it.
CMapXLayer AddCarsLayer(CMapX& map)
{
    // A "Cars" layer with one 16-character string field, "name", stored as a memory table; the
    // type 6 is passed as it stands.
    CMapXFields fields;
    fields.CreateDispatch(kFieldsProgId);
    fields.AddStringField(L"name", 16);
    CMapXLayerInfo info;
    info.CreateDispatch(kLayerInfoProgId);
    info.SetType(6);
    info.AddParameter(L"Name", L"Cars");
    info.AddParameter(L"Fields", fields);
    info.AddParameter(L"TableStorageType", L"MemTable");
    // The new layer is returned, and DrawPoint adds its features to it.
    return map.GetLayers().Add(info);
}

// As a drawn point is made: the map's style set to the pin symbol.
CMapXFeature DrawPoint(CMapX& map, CMapXLayer& cars, const Fix& fix, std::size_t number)
{
    // The style is taken from the map's default and given the pin bitmap at size 20, drawn
    // transparent.
    CMapXStyle style = map.GetDefaultStyle();
    style.SetSymbolType(1);
    style.SetSymbolBitmapName(L"PIN4-32.BMP");
    style.SetSymbolBitmapTransparent(true);
    style.SetSymbolBitmapSize(20);
    CMapXFeature feature;
    feature.CreateDispatch(kFeatureProgId);
    feature.Attach(map.Dispatch());
    feature.SetType(kMapxSymbolFeature);
    feature.SetStyle(style);
    CMapXPoint point;
    point.CreateDispatch(kPointProgId);
    point.Set(fix.longitude, fix.latitude);
    feature.SetPoint(point);
    // The key is the 1-based fix number, and the first test expects AddFeature's feature ID to
    // equal it: the first fix gets ID 1.
    feature.SetKeyValue(std::to_wstring(number).c_str());
    return cars.AddFeature(feature);
}

std::wstring WriteGeoset()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // Both tests write this same file in the temp folder and do not delete it.
    const std::wstring geoset = std::wstring(folder) + L"quillon_gps.gst";
    // Its centre, 116.4 39.92, lies among the fixes, which span 116.30 to 116.50 in longitude and
    // 39.88 to 39.96 in latitude.
    std::ofstream(geoset.c_str(), std::ios::binary) << "centre 116.4 39.92\nzoom 0.3\n"
                                                       "layer \"Roads\" key \"Name\"\n"
                                                       "line \"Ring\" 116.25 39.85, 116.55 39.85\n";
    return geoset;
}

TEST(GpsTrackEndToEnd, EveryFixOfTheRecordingBecomesOneSymbolAtItsPosition)
{
    // 1e-6 degree is 3.6 units of 1/3,600,000 degree, so only the rounding of the stored integers
    // may show.
    const std::vector<Fix> fixes = ReadFixesThroughTheEngine();
    ASSERT_EQ(fixes.size(), kFixes.size());
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        EXPECT_NEAR(fixes[i].longitude, kFixes[i].longitude, 1e-6) << i;
        EXPECT_NEAR(fixes[i].latitude, kFixes[i].latitude, 1e-6) << i;
    }

    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring journal = std::wstring(folder) + L"quillon_gps_journal.txt";
    const std::wstring geoset = WriteGeoset();
    // The old journal is deleted and the variable set before the map is created, so the counts
    // below see only this run's lines.
    DeleteFileW(journal.c_str());
    SetEnvironmentVariableW(L"KESTRIN_MAPX_JOURNAL", journal.c_str());

    ASSERT_EQ(ui::InitControlHosting(), S_OK);
    HWND parent = CreateWindowExW(0, L"STATIC", L"track", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                                  400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    CMapX map;
    // Create fails when MapX.ocx is not registered, hence the message.
    ASSERT_TRUE(map.Create(parent, RECT{0, 0, 400, 300}, kMapId)) << "is MapX.ocx registered (Regocx.bat)?";
    map.SetGeoSet(geoset.c_str());
    CMapXLayer cars = AddCarsLayer(map);
    for (std::size_t i = 0; i < fixes.size(); ++i)
        EXPECT_EQ(DrawPoint(map, cars, fixes[i], i + 1).GetFeatureID(), static_cast<long>(i + 1));

    // Captured after all five points are drawn.
    capture_test::WindowPicture picture(map.Handle());
    wchar_t here[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, here);
    picture.SaveBmp(std::wstring(here) + L"\\quillon_gps_track.bmp");
    for (const Fix& fix : fixes) {
        float sx = 0, sy = 0;
        double x = fix.longitude, y = fix.latitude;
        // Fills sx and sy with the window pixel for the fix's longitude and latitude; the pixel
        // there, truncated to whole numbers, must have the symbol's fill.
        map.ConvertCoord(&sx, &sy, &x, &y, 0);
        EXPECT_EQ(picture.At(static_cast<int>(sx), static_cast<int>(sy)), kSymbolFill)
            << fix.longitude << " " << fix.latitude;
    }
    // One symbol per fix in the picture: the diamonds' pixels.
    EXPECT_GT(picture.Count(RECT{0, 0, 400, 300}, kSymbolFill), 5 * 40);
    // Five symbols at between 40 and 250 such pixels each: more than 200 and fewer than 1250 in
    // all, which fails when a symbol is missing or the fill spreads.
    EXPECT_LT(picture.Count(RECT{0, 0, 400, 300}, kSymbolFill), 5 * 250);

    // Map released, window destroyed and hosting ended before the journal is read; the variable is
    // cleared so no later map writes to this file.
    map.ReleaseDispatch();
    DestroyWindow(parent);
    ui::EndControlHosting();
    SetEnvironmentVariableW(L"KESTRIN_MAPX_JOURNAL", nullptr);

    std::ifstream file(journal.c_str(), std::ios::binary);
    const std::string lines((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Counts each "Layer 21 method" in the whole text, searching on from one past the last match;
    // five fixes must give five.
    std::size_t added = 0;
    for (std::size_t at = lines.find("Layer 21 method"); at != std::string::npos;
         at = lines.find("Layer 21 method", at + 1))
        ++added;
    EXPECT_EQ(added, fixes.size()) << lines;
    for (const Fix& fix : fixes) {
        char call[80];
        // %.6f gives six decimals, so 116.30 becomes "116.300000", the form in which each point's
        // two R8 arguments are expected in the journal.
        std::snprintf(call, sizeof call, "Point 3 method R8:%.6f R8:%.6f", fix.longitude, fix.latitude);
        EXPECT_NE(lines.find(call), std::string::npos) << call;
    }
}

// The first fix read through the engine, placed as a point: the pop-up of
// the point under it names that position, and the map window saved as a
// picture has the window's size.
TEST(GpsTrackEndToEnd, TheFirstFixShowsItsPositionInThePopUpAndTheSavedMapHasTheWindowsSize)
{
    const std::vector<Fix> fixes = ReadFixesThroughTheEngine();
    ASSERT_FALSE(fixes.empty());
    const Fix first = fixes.front();
    // The pop-up's resources come from this module and its texts from the English language file.
    ui::SetResourceModule(GetModuleHandleW(nullptr));
    GetLanguageText(L"", ModuleFolder() + L"MapInfoLanguage\\english.ini");

    ASSERT_EQ(ui::InitControlHosting(), S_OK);
    HWND parent = CreateWindowExW(0, L"STATIC", L"track", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                                  400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    CMapX map;
    ASSERT_TRUE(map.Create(parent, RECT{0, 0, 400, 300}, kMapId)) << "is MapX.ocx registered (Regocx.bat)?";
    map.SetGeoSet(WriteGeoset().c_str());
    CMapXLayer cars = AddCarsLayer(map);
    DrawPoint(map, cars, first, 1);

    // What a click there finds, and the pop-up filled for it.
    CMapXPoint at;
    at.CreateDispatch(kPointProgId);
    at.Set(first.longitude, first.latitude);
    // A search at the fix's own position with distance 0 must find just the one point drawn.
    const CMapXFeatures found = cars.SearchAtPoint(at, 0);
    ASSERT_EQ(found.GetCount(), 1);
    const CMapXFeature feature = found.Item(1);
    wchar_t position[64];
    // The position text comes from the found feature's centre, so the check at control 204 shows
    // the point landed where the fix says.
    std::swprintf(position, 64, L"%0.6f %0.6f", feature.GetCenterX(), feature.GetCenterY());
    CDlgToolTip tip;
    ASSERT_TRUE(tip.Create(parent));
    TipFill fill;
    fill.title = L"Details";
    fill.position = position;
    tip.SetInfo(fill);
    wchar_t shown[100] = {};
    GetDlgItemTextW(tip, 204, shown, 100);
    wchar_t expected[100];
    std::swprintf(expected, 100, L"Position:  %0.6f %0.6f", first.longitude, first.latitude);
    EXPECT_EQ(std::wstring(shown), expected);

    wchar_t here[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, here);
    const std::wstring file = std::wstring(here) + L"\\quillon_saved_map.bmp";
    // The saved bitmap must have the parent window's 400 by 300 size.
    EXPECT_EQ(SaveWindowToBitmap(-1, -1, file.c_str(), parent), TRUE);
    std::ifstream in(file.c_str(), std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // A BMP has a 14-byte file header and a 40-byte info header; width sits at 18, height at 22
    // and file size at 2, each 32-bit little-endian.
    ASSERT_GE(bytes.size(), 54u);
    auto le32 = [&](std::size_t offset) {
        return static_cast<long>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                 bytes[offset + 3] << 24);
    };
    EXPECT_EQ(le32(18), 400);
    EXPECT_EQ(le32(22), 300);
    // The size written in the header matches the bytes on disk, so the file is whole.
    EXPECT_EQ(static_cast<std::size_t>(le32(2)), bytes.size());

    tip.DestroyWindow();
    map.ReleaseDispatch();
    DestroyWindow(parent);
    ui::EndControlHosting();
}

} // namespace
