// Many ports drawing into the panes of one window of the calling thread, as
// the main program plays its channels, then stopped one after another from
// that thread, which pumps no messages meanwhile (as the program's close of
// its panes does): however busy the timer workers and the drawing are, no
// callback is stuck, so every stop and close answers 1.
#include "engine/core/api/play_api.h"
#include "tests/engine/media_win32/test_window.h"
#include "tests/engine/port_lifetime_win32/recording_file.h"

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

} // namespace
