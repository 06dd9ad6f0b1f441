// End to end: the GPS fixes of a recording on a vehicle-disk image, read
// through the real Morvant.dll, reported one by one to the real
// Quillon.ocx as a followed vehicle: its symbol, markers and segments stand
// on the fixes, and the segments' lengths and the control's route length
// add up to the great-circle distance along them.
#include "event_recorder.h"
#include "gps_recording.h"
#include "map_dialog.h"
#include "mapcontrol/mapx/mapx_wrappers.h"
#include "mapcontrol/model/great_circle.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/ui/resources.h"
#include "window_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace quillon;
using quillon_test::Fix;
using quillon_test::MapDialog;
using quillon_test::PageOf;
using quillon_test::Pump;

constexpr int kMapId = 300;
constexpr DISPID kLayers = 5;
constexpr double kEarthRadiusMetres = 6378137.0;

std::wstring WriteGeoset()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring geoset = std::wstring(folder) + L"quillon_vehicle_track.gst";
    std::ofstream(geoset.c_str(), std::ios::binary) << "centre 116.4 39.92\nzoom 0.3\n"
                                                       "layer \"Roads\" key \"Name\"\n"
                                                       "line \"Ring\" 116.25 39.85, 116.55 39.85\n";
    return geoset;
}

// The features of one of the control's layers, found through the map.
std::vector<CMapXFeature> LayerFeatures(ui::ControlHost& mapx, const wchar_t* name)
{
    ui::DispatchResult result;
    mapx.GetProperty(kLayers, &result);
    IDispatch* dispatch = V_VT(result.Value()) == VT_DISPATCH ? V_DISPATCH(result.Value()) : nullptr;
    if (dispatch)
        dispatch->AddRef();
    const CMapXLayers layers(dispatch);
    std::vector<CMapXFeature> features;
    for (long i = 1; i <= layers.GetCount(); ++i) {
        CMapXLayer layer = layers.Item(i);
        if (layer.GetName() != name)
            continue;
        CMapXPoint anywhere;
        anywhere.CreateDispatch(kPointProgId);
        anywhere.Set(0, 0);
        const CMapXFeatures all = layer.SearchWithinDistance(anywhere, 1e6);
        for (long j = 1; j <= all.GetCount(); ++j)
            features.push_back(all.Item(j));
    }
    return features;
}

double GreatCircleMetres(const Fix& a, const Fix& b)
{
    return VectorAngle(GeodeticToUnitVector(a.latitude, a.longitude),
                       GeodeticToUnitVector(b.latitude, b.longitude)) *
           kEarthRadiusMetres;
}

// Haversine on the map's sphere of 6378.137 km at geodetic latitudes.
double MapSphereMetres(const Fix& a, const Fix& b)
{
    const double radians = 3.14159265358979323846 / 180;
    const double dlat = (b.latitude - a.latitude) * radians, dlon = (b.longitude - a.longitude) * radians;
    const double h = std::sin(dlat / 2) * std::sin(dlat / 2) + std::cos(a.latitude * radians) *
                                                                   std::cos(b.latitude * radians) *
                                                                   std::sin(dlon / 2) * std::sin(dlon / 2);
    return 2 * kEarthRadiusMetres * std::asin(std::sqrt(h));
}

TEST(VehicleTrackEndToEnd, TheFixesOfARecordingBecomeAFollowedVehiclesTrail)
{
    const std::vector<Fix> fixes = quillon_test::ReadFixesThroughTheEngine();
    ASSERT_EQ(fixes.size(), quillon_test::kFixes.size());

    ui::SetResourceModule(GetModuleHandleW(nullptr));
    ASSERT_EQ(ui::InitControlHosting(), S_OK);
    MapDialog dialog;
    ASSERT_TRUE(dialog.Create());
    HWND control = dialog.map.ControlWindow();
    ASSERT_NE(control, nullptr) << "is Quillon.ocx registered (Regocx.bat)?";
    ui::ControlHost mapx;
    ASSERT_TRUE(mapx.Bind(PageOf(control), kMapId)) << "is MapX.ocx registered (Regocx.bat)?";
    auto call = [&](DISPID id, ui::DispatchArgs& args) {
        ui::DispatchResult result;
        dialog.map.CallMethod(id, args, &result);
        EXPECT_TRUE(result.Succeeded()) << id;
        Pump();
        return result.I4();
    };
    const std::wstring geoset = WriteGeoset();
    ui::DispatchArgs load;
    load.Bstr(geoset.c_str()).Bstr(L"english");
    call(kGMSethtmlfilepath, load);

    for (std::size_t i = 0; i < fixes.size(); ++i) {
        ui::DispatchArgs report;
        report.Bstr(L"GPS-1").Bstr(L"Truck").Bstr(L"2013-05-17 10:00:00").Bstr(L"30km/h").I2(4);
        report.R8(fixes[i].longitude).R8(fixes[i].latitude).R4(0).Bstr(L"").Bstr(L"").Bstr(L"");
        report.Bstr(L"").Bstr(L"").Bstr(L"").Bstr(L"").Bstr(L"").Bstr(L"").Bstr(L"").Bstr(L"");
        EXPECT_EQ(call(kGMVehicledrawtrack, report), 1) << i;
        if (i == 0) {
            ui::DispatchArgs follow;
            follow.Bstr(L"GPS-1").I2(1);
            call(kGMVehiclefindtrackinmap, follow);
        }
    }

    // The symbol on the last fix, a marker on every earlier one.
    std::vector<Fix> vehicle, markers;
    for (const CMapXFeature& feature : LayerFeatures(mapx, L"Cars")) {
        const Fix at{feature.GetCenterX(), feature.GetCenterY()};
        (feature.GetStyle().GetSymbolBitmapName() == L"Car1-32.bmp" ? vehicle : markers).push_back(at);
    }
    ASSERT_EQ(vehicle.size(), 1u);
    EXPECT_NEAR(vehicle[0].longitude, fixes.back().longitude, 1e-9);
    EXPECT_NEAR(vehicle[0].latitude, fixes.back().latitude, 1e-9);
    ASSERT_EQ(markers.size(), fixes.size() - 1);
    for (std::size_t i = 0; i + 1 < fixes.size(); ++i) {
        bool found = false;
        for (const Fix& marker : markers)
            found = found || (std::fabs(marker.longitude - fixes[i].longitude) < 1e-9 &&
                              std::fabs(marker.latitude - fixes[i].latitude) < 1e-9);
        EXPECT_TRUE(found) << i;
    }

    // One segment between each two fixes, labelled with its whole metres.
    const std::vector<CMapXFeature> segments = LayerFeatures(mapx, L"Tracks");
    ASSERT_EQ(segments.size(), fixes.size() - 1);
    double labelled = 0, great_circle = 0;
    for (const CMapXFeature& segment : segments)
        labelled += std::wcstod(segment.GetKeyValue().c_str(), nullptr);
    for (std::size_t i = 1; i < fixes.size(); ++i)
        great_circle += GreatCircleMetres(fixes[i - 1], fixes[i]);
    // The map measures on a sphere at geodetic latitudes, the great circle
    // at geocentric ones: they agree to a few parts in a thousand.
    EXPECT_NEAR(labelled, great_circle, great_circle * 0.005);

    // The route length the control gives for the same fixes is the map's
    // great-circle sum, which the whole-metre labels round.
    std::wstring route;
    double map_sum = 0;
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        wchar_t item[64];
        std::swprintf(item, 64, L"%f-%f,", fixes[i].longitude, fixes[i].latitude);
        route += item;
        if (i > 0)
            map_sum += MapSphereMetres(fixes[i - 1], fixes[i]);
    }
    ui::DispatchArgs length;
    length.Bstr(route.c_str());
    ui::DispatchResult metres;
    dialog.map.CallMethod(kGMGetdistancebylnglats, length, &metres);
    EXPECT_NEAR(metres.R8(), map_sum, 0.01);
    EXPECT_NEAR(labelled, map_sum, 0.5 * segments.size());

    DestroyWindow(dialog.Handle());
    ui::EndControlHosting();
}

} // namespace
