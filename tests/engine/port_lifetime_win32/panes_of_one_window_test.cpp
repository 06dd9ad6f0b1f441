// Many ports drawing into the panes of one window of the calling thread, as
// the main program plays its channels, then stopped one after another from
// that thread, which pumps no messages meanwhile (as the program's close of
// its panes does): however busy the timer workers and the drawing are, no
// callback is stuck, so every stop and close answers 1. And the opening of
// a pane's port costs the calling thread no DirectDraw start-up once one
// port has found what the display driver serves.
#include "engine/core/api/play_api.h"
#include "tests/engine/media_win32/test_window.h"
#include "tests/engine/port_lifetime_win32/recording_file.h"
#include "tests/engine/win32/import_slot.h"

#include <ddraw.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

namespace {

constexpr int kPorts = 16;
constexpr int kColumns = 4;
constexpr int kPaneWidth = 176;
constexpr int kPaneHeight = 144;
constexpr std::uint32_t kFirstPort = 220;
// Long enough for every port to draw on a loaded machine.
constexpr DWORD kDrawWaitMs = 15000;

std::array<std::atomic<int>, kPorts> g_drawn{};

void PLAY_CALLBACK CountDraw(std::uint32_t port, HDC, void*)
{
    ++g_drawn[port - kFirstPort];
}

bool EveryPortDrew(int pictures)
{
    for (const std::atomic<int>& drawn : g_drawn)
        if (drawn < pictures)
            return false;
    return true;
}

TEST(PanesOfOneWindow, EveryStopFromTheWindowsOwnThreadAnswersOne)
{
    // CIF pictures, each scaled down into its pane, for 8 s.
    std::size_t pictures = 0;
    const std::string path =
        port_test::WriteRecording("kestrin_panes.tqv", std::vector<port_test::Run>(8, {"cif_25.h264", 352, 288}),
                                  &pictures);
    TestWindow window(0, 0, kColumns * kPaneWidth, kPorts / kColumns * kPaneHeight);
    std::vector<HWND> panes;
    for (int i = 0; i < kPorts; ++i) {
        panes.push_back(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, i % kColumns * kPaneWidth,
                                        i / kColumns * kPaneHeight, kPaneWidth, kPaneHeight, window.handle(),
                                        nullptr, GetModuleHandleA(nullptr), nullptr));
        const std::uint32_t port = kFirstPort + i;
        ASSERT_EQ(PLAY_RigisterDrawFun(port, CountDraw, nullptr), 1u);
        ASSERT_EQ(PLAY_OpenFile(port, path.c_str()), 1u);
        ASSERT_EQ(PLAY_Play(port, panes.back()), 1u);
    }
    const DWORD start = GetTickCount();
    while (!EveryPortDrew(3) && GetTickCount() - start < kDrawWaitMs) {
        window.Pump();
        Sleep(10);
    }
    EXPECT_TRUE(EveryPortDrew(3));
    for (int i = 0; i < kPorts; ++i)
        EXPECT_EQ(PLAY_Stop(kFirstPort + i), 1u) << "port " << kFirstPort + i;
    for (int i = 0; i < kPorts; ++i) {
        EXPECT_EQ(PLAY_CloseFile(kFirstPort + i), 1u) << "port " << kFirstPort + i;
        PLAY_RigisterDrawFun(kFirstPort + i, nullptr, nullptr);
    }
    DeleteFileA(path.c_str());
}

// Counts the engine's DirectDraw objects and device enumerations through
// its import table: under Wine each starts a Direct3D device, about 0.4 s
// on the thread that opens or plays the port.
class DirectDrawStarts
{
  public:
    DirectDrawStarts()
    {
        const HMODULE engine = GetModuleHandleA("Morvant.dll");
        real_create_ = reinterpret_cast<CreateFn>(
            ReplaceImport(engine, "DirectDrawCreateEx", reinterpret_cast<void*>(&CountCreate)));
        real_enumerate_ = reinterpret_cast<EnumerateFn>(
            ReplaceImport(engine, "DirectDrawEnumerateExA", reinterpret_cast<void*>(&CountEnumerate)));
    }
    ~DirectDrawStarts()
    {
        const HMODULE engine = GetModuleHandleA("Morvant.dll");
        ReplaceImport(engine, "DirectDrawCreateEx", reinterpret_cast<void*>(real_create_));
        ReplaceImport(engine, "DirectDrawEnumerateExA", reinterpret_cast<void*>(real_enumerate_));
    }
    bool Installed() const { return real_create_ && real_enumerate_; }

    static std::atomic<int> made;

  private:
    using CreateFn = HRESULT(WINAPI*)(GUID*, void**, REFIID, IUnknown*);
    using EnumerateFn = HRESULT(WINAPI*)(LPDDENUMCALLBACKEXA, void*, DWORD);
    static HRESULT WINAPI CountCreate(GUID* device, void** ddraw, REFIID iid, IUnknown* outer)
    {
        ++made;
        return real_create_(device, ddraw, iid, outer);
    }
    static HRESULT WINAPI CountEnumerate(LPDDENUMCALLBACKEXA callback, void* context, DWORD flags)
    {
        ++made;
        return real_enumerate_(callback, context, flags);
    }
    static CreateFn real_create_;
    static EnumerateFn real_enumerate_;
};

std::atomic<int> DirectDrawStarts::made{0};
DirectDrawStarts::CreateFn DirectDrawStarts::real_create_ = nullptr;
DirectDrawStarts::EnumerateFn DirectDrawStarts::real_enumerate_ = nullptr;

bool DriverServesOffscreenBlits()
{
    IDirectDraw7* ddraw = nullptr;
    if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&ddraw), IID_IDirectDraw7, nullptr)))
        return false;
    DDCAPS caps{};
    caps.dwSize = sizeof caps;
    const bool serves = SUCCEEDED(ddraw->GetCaps(&caps, nullptr)) && (caps.dwCaps & DDCAPS_BLTFOURCC);
    ddraw->Release();
    return serves;
}

// Under Wine the driver blits no FourCC surface: every play falls back to
// the GDI render, and only the first port needs DirectDraw to learn that.
TEST(PanesOfOneWindow, APortOpenedAfterTheFirstStartsNoDirectDrawWhereItsDriverServesNoOffscreenRender)
{
    if (DriverServesOffscreenBlits())
        GTEST_SKIP() << "this display driver serves the offscreen render";
    std::size_t pictures = 0;
    const std::string path =
        port_test::WriteRecording("kestrin_pane_open.tqv", {{"cif_25.h264", 352, 288}}, &pictures);
    TestWindow window(0, 0, kPaneWidth, kPaneHeight);
    DirectDrawStarts starts;
    ASSERT_TRUE(starts.Installed());
    for (const std::uint32_t port : {kFirstPort, kFirstPort + 1}) {
        DirectDrawStarts::made = 0;
        ASSERT_EQ(PLAY_OpenFile(port, path.c_str()), 1u);
        ASSERT_EQ(PLAY_Play(port, window.handle()), 1u);
        EXPECT_EQ(PLAY_Stop(port), 1u);
        EXPECT_EQ(PLAY_CloseFile(port), 1u);
    }
    EXPECT_EQ(DirectDrawStarts::made, 0) << "DirectDraw objects and enumerations of the second port";
    DeleteFileA(path.c_str());
}

} // namespace
