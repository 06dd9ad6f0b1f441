// The vector-map control in a dialog of the class layer, as the map window
// hosts it: with the MapX stand-in the map host page holds the map as child
// 300 and keeps covering the control when it is resized; without MapX the
// dialog still opens and the methods answer their defaults; controls on two
// threads of one process work side by side.
#include "bare_site.h"
#include "map_dialog.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/ui/control_host.h"
#include "platform/ui/dispatch_journal.h"
#include "platform/ui/resources.h"
#include "window_capture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

using quillon_test::BareSite;
using quillon_test::MapDialog;
using quillon_test::PageOf;

constexpr int kMapId = 300;
constexpr COLORREF kStandInBackground = RGB(236, 240, 226);

using ServerCall = HRESULT(WINAPI*)();

RECT ScreenRect(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return rect;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Call(ui::ControlHost& map, DISPID id, ui::DispatchArgs& args)
{
    ui::DispatchResult result;
    map.CallMethod(id, args, &result);
    return SUCCEEDED(result.hr) ? ui::DescribeVariant(*result.Value()) : "failed";
}

class QuillonHostingTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ui::SetResourceModule(GetModuleHandleW(nullptr));
        ASSERT_EQ(ui::InitControlHosting(), S_OK);
    }
    void TearDown() override
    {
        if (dialog_.Handle())
            DestroyWindow(dialog_.Handle());
        ui::EndControlHosting();
    }
    MapDialog dialog_;
};

TEST_F(QuillonHostingTest, ThePageHoldsTheMapAndCoversTheControlAfterAResize)
{
    ASSERT_TRUE(dialog_.Create());
    HWND control = dialog_.map.ControlWindow();
    ASSERT_NE(control, nullptr) << "is Quillon.ocx registered (Regocx.bat)?";
    HWND page = PageOf(control);
    ASSERT_NE(page, nullptr);
    HWND map = GetDlgItem(page, kMapId);
    ASSERT_NE(map, nullptr) << "is MapX.ocx registered (Regocx.bat)?";
    EXPECT_TRUE(IsWindowVisible(page));
    EXPECT_TRUE(SameRect(ScreenRect(page), ScreenRect(control)));

    SetWindowPos(dialog_.map.Handle(), nullptr, 0, 0, 360, 250, SWP_NOZORDER | SWP_NOMOVE);
    RECT client;
    GetClientRect(control, &client);
    EXPECT_EQ(client.right, 360);
    EXPECT_EQ(client.bottom, 250);
    EXPECT_TRUE(SameRect(ScreenRect(page), ScreenRect(control)));
    EXPECT_TRUE(SameRect(ScreenRect(map), ScreenRect(control)));

    capture_test::WindowPicture picture(control);
    wchar_t folder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, folder);
    picture.SaveBmp(std::wstring(folder) + L"\\quillon_hosted.bmp");
    // The map draws its empty ground over the whole control, corners too;
    // only the navigation column by the right edge lies over it.
    EXPECT_EQ(picture.At(2, 2), kStandInBackground);
    EXPECT_EQ(picture.At(357, 247), kStandInBackground);
    EXPECT_EQ(picture.Count(RECT{0, 0, 300, 250}, kStandInBackground), 300 * 250);
    EXPECT_EQ(picture.Count(RECT{300, 210, 360, 250}, kStandInBackground), 60 * 40);
}

TEST_F(QuillonHostingTest, WithoutMapXTheMethodsAnswerTheirDefaults)
{
    HMODULE mapx = LoadLibraryW(L"MapX.ocx");
    ASSERT_NE(mapx, nullptr);
    auto unregister = reinterpret_cast<ServerCall>(GetProcAddress(mapx, "DllUnregisterServer"));
    auto register_again = reinterpret_cast<ServerCall>(GetProcAddress(mapx, "DllRegisterServer"));
    ASSERT_EQ(unregister(), S_OK);

    const bool created = dialog_.Create();
    HWND control = dialog_.map.ControlWindow();
    HWND page = control ? PageOf(control) : nullptr;
    std::string zoom, range, distance;
    double lng = 7, lat = 8;
    short level = 9;
    if (control) {
        ui::DispatchArgs zoom_args, range_args, distance_args;
        zoom_args.I2(5);
        zoom = Call(dialog_.map, quillon::kGMSetmapzoom, zoom_args);
        range_args.R8Ref(&lng).R8Ref(&lat).I2Ref(&level);
        range = Call(dialog_.map, quillon::kGMGetmapcurrentrange, range_args);
        distance_args.Bstr(L"116.000000-39.000000,117.000000-39.000000,");
        distance = Call(dialog_.map, quillon::kGMGetdistancebylnglats, distance_args);
    }
    EXPECT_EQ(register_again(), S_OK);
    FreeLibrary(mapx);

    ASSERT_TRUE(created);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GetDlgItem(page, kMapId), nullptr);
    EXPECT_EQ(zoom, "I2:0");
    EXPECT_EQ(range, "I2:0");
    EXPECT_EQ(distance, "R8:0.000000");
}

TEST_F(QuillonHostingTest, ControlsOnTwoThreadsOfOneProcessWorkSideBySide)
{
    // Each thread its own apartment and control; both look up language
    // texts (the trail hint) and MapX class ids (the point of a lookup).
    auto run = [](int* failures) {
        if (ui::InitControlHosting() != S_OK) {
            ++*failures;
            return;
        }
        {
            MapDialog dialog;
            if (!dialog.Create() || !dialog.map.ControlWindow())
                ++*failures;
            for (int i = 0; i < 100 && dialog.map.ControlWindow(); ++i) {
                ui::DispatchArgs trail, at;
                trail.I2(0);
                at.R8(116.4).R8(39.9);
                ui::DispatchResult result;
                dialog.map.CallMethod(quillon::kGMVehicleopendrawtrail, trail, &result);
                *failures += result.Succeeded() ? 0 : 1;
                dialog.map.CallMethod(quillon::kGMGetgeographybylnglat, at, &result);
                *failures += result.Succeeded() ? 0 : 1;
            }
            if (dialog.Handle())
                DestroyWindow(dialog.Handle());
        }
        ui::EndControlHosting();
    };
    int here = 0, there = 0;
    std::thread other(run, &there);
    run(&here);
    other.join();
    EXPECT_EQ(here, 0);
    EXPECT_EQ(there, 0);
}

// Released without Close, the control's window still ends as a closed
// control's does: its own end runs (the map is redrawn once the trails are
// gone) before the window goes.
TEST_F(QuillonHostingTest, AControlReleasedWithoutCloseStillEndsItsWindow)
{
    HWND frame = CreateWindowExW(0, L"STATIC", L"container", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    BareSite site(frame);
    IOleObject* control = nullptr;
    ASSERT_EQ(CoCreateInstance(quillon::kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                               reinterpret_cast<void**>(&control)),
              S_OK);
    ASSERT_EQ(control->SetClientSite(&site), S_OK);
    RECT rect{0, 0, 600, 400};
    ASSERT_EQ(control->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, frame, &rect), S_OK);
    HWND window = GetWindow(frame, GW_CHILD);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(GetDlgItem(PageOf(window), kMapId), nullptr) << "is MapX.ocx registered (Regocx.bat)?";

    wchar_t folder[MAX_PATH], journal[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"qr", 0, journal);
    SetEnvironmentVariableW(L"KESTRIN_MAPX_JOURNAL", journal);
    control->Release();
    SetEnvironmentVariableW(L"KESTRIN_MAPX_JOURNAL", nullptr);
    std::ifstream file(journal);
    const std::string lines((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    DeleteFileW(journal);
    DestroyWindow(frame);

    EXPECT_FALSE(IsWindow(window));
    EXPECT_NE(lines.find("Map -550 method"), std::string::npos) << lines;
}

} // namespace
