// End to end: the GPS fixes of a recording on a vehicle-disk image, read
// through the real Morvant.dll's GPS callback while the recording plays,
// become symbol features on the MapX stand-in through the MapX wrappers,
// one per fix at its position, as the journal and the screen show.
#include "engine/core/api/play_api.h"
#include "mapcontrol/dlg_tool_tip.h"
#include "mapcontrol/map_bitmap.h"
#include "mapcontrol/map_texts.h"
#include "mapcontrol/mapx/map_x.h"
#include "platform/ui/control_host.h"
#include "platform/ui/resources.h"
#include "tests/app/screens/disk_recording.h"
#include "tools/mkdisk/riri_image.h"
#include "tools/mkstream/tqav_writer.h"
#include "window_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace quillon;

constexpr std::uint32_t kPort = 153;
constexpr int kMapId = 300;
constexpr COLORREF kSymbolFill = RGB(0, 64, 200);
constexpr double kUnitsPerDegree = 3600000.0;

struct Fix
{
    double longitude;
    double latitude;
};

const Fix kFixes[] = {{116.30, 39.90}, {116.35, 39.93}, {116.40, 39.96}, {116.45, 39.93}, {116.50, 39.88}};

// The recorder's 128-byte GPS record: longitude and latitude in units of
// 1/3,600,000 degree at bytes 4 and 8.
mkstream::Bytes GpsRecord(const Fix& fix)
{
    mkstream::Bytes record(128, 0);
    const std::uint32_t longitude = static_cast<std::uint32_t>(fix.longitude * kUnitsPerDegree + 0.5);
    const std::uint32_t latitude = static_cast<std::uint32_t>(fix.latitude * kUnitsPerDegree + 0.5);
    for (int i = 0; i < 4; ++i) {
        record[4 + i] = static_cast<std::uint8_t>(longitude >> (8 * i));
        record[8 + i] = static_cast<std::uint8_t>(latitude >> (8 * i));
    }
    return record;
}

// One second per fix: a key frame, then the fix.
mkstream::Bytes TrackRecording()
{
    const std::uint32_t start = mkdisk::packed(2013, 5, 17, 10, 0, 0);
    mkstream::Bytes out;
    std::uint32_t sequence = 1;
    for (const Fix& fix : kFixes) {
        const std::uint32_t time = mkdisk::packed_later(start, sequence - 1);
        mkstream::TqavFrameSpec key;
        key.type = mkstream::kTqavKey;
        key.sequence = sequence++;
        key.packed_time = time;
        key.extensions = mkstream::TqavPictureItem(2, 176, 144);
        mkstream::PutBytes(key.extensions, mkstream::TqavCodecItem(2, 25));
        key.content = mkstream::Bytes(400, 0x11);
        mkstream::PutBytes(out, mkstream::TqavFrame(key));
        mkstream::PutBytes(out, mkstream::TqavDataFrame(10, time, GpsRecord(fix)));
    }
    return out;
}

struct Collected
{
    std::mutex lock;
    std::vector<Fix> fixes;
    HANDLE all = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

void PLAY_CALLBACK OnGps(const std::uint8_t* payload, const PLAY_GPS_INFO* info, void* user)
{
    auto* collected = static_cast<Collected*>(user);
    if (!payload || info->nLength < 12)
        return;
    std::int32_t longitude = 0, latitude = 0;
    std::memcpy(&longitude, payload + 4, 4);
    std::memcpy(&latitude, payload + 8, 4);
    std::lock_guard<std::mutex> hold(collected->lock);
    collected->fixes.push_back({longitude / kUnitsPerDegree, latitude / kUnitsPerDegree});
    if (collected->fixes.size() == sizeof kFixes / sizeof kFixes[0])
        SetEvent(collected->all);
}

std::string TempPath(const char* name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

void SetImages(const std::string& path)
{
    SetEnvironmentVariableA("KESTRIN_DISK_IMAGES", path.c_str());
    _putenv_s("KESTRIN_DISK_IMAGES", path.c_str());
}

// The fixes as the map window would get them from the engine.
std::vector<Fix> ReadFixesThroughTheEngine()
{
    const std::string image = TempPath("quillon_gps_track.img");
    std::string error, path;
    EXPECT_TRUE(screens::WriteDiskWithStream(TrackRecording(), image, &error)) << error;
    SetImages(image);
    EXPECT_TRUE(screens::FindDiskRecordings(&path, &error)) << error;
    Collected collected;
    EXPECT_EQ(PLAY_OpenFile(kPort, path.c_str()), 1u) << path;
    EXPECT_EQ(PLAY_SetGPSCallBack(kPort, &OnGps, &collected), 1u);
    EXPECT_EQ(PLAY_Play(kPort, nullptr), 1u);
    // A watchdog, not a measure: the recording lasts five seconds.
    EXPECT_EQ(WaitForSingleObject(collected.all, 60000), WAIT_OBJECT_0) << "not every fix came";
    PLAY_Stop(kPort);
    PLAY_CloseFile(kPort);
    CloseHandle(collected.all);
    std::remove(image.c_str());
    return collected.fixes;
}

// The in-memory layer of drawn points, as the control makes it.
CMapXLayer AddCarsLayer(CMapX& map)
{
    CMapXFields fields;
    fields.CreateDispatch(kFieldsProgId);
    fields.AddStringField(L"name", 16);
    CMapXLayerInfo info;
    info.CreateDispatch(kLayerInfoProgId);
    info.SetType(6);
    info.AddParameter(L"Name", L"Cars");
    info.AddParameter(L"Fields", fields);
    info.AddParameter(L"TableStorageType", L"MemTable");
    return map.GetLayers().Add(info);
}

// As a drawn point is made: the map's style set to the pin symbol.
CMapXFeature DrawPoint(CMapX& map, CMapXLayer& cars, const Fix& fix, std::size_t number)
{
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
    feature.SetKeyValue(std::to_wstring(number).c_str());
    return cars.AddFeature(feature);
}

std::wstring WriteGeoset()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring geoset = std::wstring(folder) + L"quillon_gps.gst";
    std::ofstream(geoset.c_str(), std::ios::binary) << "centre 116.4 39.92\nzoom 0.3\n"
                                                       "layer \"Roads\" key \"Name\"\n"
                                                       "line \"Ring\" 116.25 39.85, 116.55 39.85\n";
    return geoset;
}

TEST(GpsTrackEndToEnd, EveryFixOfTheRecordingBecomesOneSymbolAtItsPosition)
{
    const std::vector<Fix> fixes = ReadFixesThroughTheEngine();
    ASSERT_EQ(fixes.size(), sizeof kFixes / sizeof kFixes[0]);
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        EXPECT_NEAR(fixes[i].longitude, kFixes[i].longitude, 1e-6) << i;
        EXPECT_NEAR(fixes[i].latitude, kFixes[i].latitude, 1e-6) << i;
    }

    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring journal = std::wstring(folder) + L"quillon_gps_journal.txt";
    const std::wstring geoset = WriteGeoset();
    DeleteFileW(journal.c_str());
    SetEnvironmentVariableW(L"KESTRIN_MAPX_JOURNAL", journal.c_str());

    ASSERT_EQ(ui::InitControlHosting(), S_OK);
    HWND parent = CreateWindowExW(0, L"STATIC", L"track", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                                  400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    CMapX map;
    ASSERT_TRUE(map.Create(parent, RECT{0, 0, 400, 300}, kMapId)) << "is MapX.ocx registered (Regocx.bat)?";
    map.SetGeoSet(geoset.c_str());
    CMapXLayer cars = AddCarsLayer(map);
    for (std::size_t i = 0; i < fixes.size(); ++i)
        EXPECT_EQ(DrawPoint(map, cars, fixes[i], i + 1).GetFeatureID(), static_cast<long>(i + 1));

    capture_test::WindowPicture picture(map.Handle());
    wchar_t here[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, here);
    picture.SaveBmp(std::wstring(here) + L"\\quillon_gps_track.bmp");
    for (const Fix& fix : fixes) {
        float sx = 0, sy = 0;
        double x = fix.longitude, y = fix.latitude;
        map.ConvertCoord(&sx, &sy, &x, &y, 0);
        EXPECT_EQ(picture.At(static_cast<int>(sx), static_cast<int>(sy)), kSymbolFill)
            << fix.longitude << " " << fix.latitude;
    }
    // One symbol per fix in the picture: the diamonds' pixels.
    EXPECT_GT(picture.Count(RECT{0, 0, 400, 300}, kSymbolFill), 5 * 40);
    EXPECT_LT(picture.Count(RECT{0, 0, 400, 300}, kSymbolFill), 5 * 250);

    map.ReleaseDispatch();
    DestroyWindow(parent);
    ui::EndControlHosting();
    SetEnvironmentVariableW(L"KESTRIN_MAPX_JOURNAL", nullptr);

    std::ifstream file(journal.c_str(), std::ios::binary);
    const std::string lines((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t added = 0;
    for (std::size_t at = lines.find("Layer 21 method"); at != std::string::npos;
         at = lines.find("Layer 21 method", at + 1))
        ++added;
    EXPECT_EQ(added, fixes.size()) << lines;
    for (const Fix& fix : fixes) {
        char call[80];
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
    const CMapXFeatures found = cars.SearchAtPoint(at, 0);
    ASSERT_EQ(found.GetCount(), 1);
    const CMapXFeature feature = found.Item(1);
    wchar_t position[64];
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
    EXPECT_EQ(SaveWindowToBitmap(-1, -1, file.c_str(), parent), TRUE);
    std::ifstream in(file.c_str(), std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 54u);
    auto le32 = [&](std::size_t offset) {
        return static_cast<long>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                 bytes[offset + 3] << 24);
    };
    EXPECT_EQ(le32(18), 400);
    EXPECT_EQ(le32(22), 300);
    EXPECT_EQ(static_cast<std::size_t>(le32(2)), bytes.size());

    tip.DestroyWindow();
    map.ReleaseDispatch();
    DestroyWindow(parent);
    ui::EndControlHosting();
}

} // namespace
