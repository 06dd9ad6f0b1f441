// A PC where DirectDraw cannot be had (none there, a remote session, a
// display driver without it): the engine's every DirectDraw call is refused,
// and a playing port still shows its pictures, through the GDI render.
#include "engine/core/api/play_api.h"
#include "tests/app/controls_win32/screen_grab.h"
#include "tests/engine/media_win32/test_window.h"
#include "tests/engine/player_win32/recording_fixture.h"
#include "tests/engine/win32/import_slot.h"

#include <gtest/gtest.h>

#include <ddraw.h>

#include <atomic>
#include <set>

namespace player_test {
namespace {

constexpr std::uint32_t kPort = 101;

std::atomic<int> g_refusals{0};

HRESULT WINAPI RefuseCreate(GUID*, void**, REFIID, IUnknown*)
{
    ++g_refusals;
    return DDERR_NODIRECTDRAWSUPPORT;
}

HRESULT WINAPI RefuseEnumerate(LPDDENUMCALLBACKEXA, void*, DWORD)
{
    ++g_refusals;
    return DDERR_NODIRECTDRAWSUPPORT;
}

// While it lives, Morvant.dll's calls into ddraw.dll are refused.
class DirectDrawRefused
{
  public:
    DirectDrawRefused()
        : engine_(GetModuleHandleA("Morvant.dll")),
          create_(ReplaceImport(engine_, "DirectDrawCreateEx", reinterpret_cast<void*>(&RefuseCreate))),
          enumerate_(ReplaceImport(engine_, "DirectDrawEnumerateExA", reinterpret_cast<void*>(&RefuseEnumerate)))
    {
    }
    ~DirectDrawRefused()
    {
        ReplaceImport(engine_, "DirectDrawCreateEx", create_);
        ReplaceImport(engine_, "DirectDrawEnumerateExA", enumerate_);
    }
    DirectDrawRefused(const DirectDrawRefused&) = delete;
    DirectDrawRefused& operator=(const DirectDrawRefused&) = delete;

    bool installed() const { return create_ && enumerate_; }

  private:
    HMODULE engine_;
    void* create_;
    void* enumerate_;
};

// Colours on a grid over the window's client area as the display shows it.
std::size_t ColoursShown(HWND window)
{
    const controls_test::ScreenGrab grab = controls_test::GrabClient(window);
    std::set<COLORREF> colours;
    for (int y = 4; y < grab.Height(); y += 8)
        for (int x = 4; x < grab.Width(); x += 8)
            colours.insert(grab.At(x, y));
    return colours.size();
}

TEST(PlayerWithoutDirectDraw, APlayingPortShowsItsPicturesThroughGdi)
{
    const DirectDrawRefused refused;
    ASSERT_TRUE(refused.installed());
    const std::string path = WriteRecording("kestrin_player_without_directdraw.tqv");
    TestWindow window(0, 0, kFixtureWidth, kFixtureHeight);
    const std::size_t before = ColoursShown(window.handle());
    ASSERT_EQ(PLAY_OpenFile(kPort, path.c_str()), 1u);
    ASSERT_EQ(PLAY_Play(kPort, window.handle()), 1u) << "last error " << PLAY_GetLastError(kPort);

    EXPECT_TRUE(WaitUntil([&] { return PLAY_GetPlayedFrames(kPort) >= 2 * kFixtureFrameRate; }, 15000));
    EXPECT_GT(g_refusals.load(), 0) << "DirectDraw was never asked for";
    // The test picture's colour bars and gradients, on a window that was black.
    EXPECT_EQ(before, 1u);
    EXPECT_GE(ColoursShown(window.handle()), 8u);

    EXPECT_EQ(PLAY_Stop(kPort), 1u);
    EXPECT_EQ(PLAY_CloseFile(kPort), 1u);
    DeleteFileA(path.c_str());
}

} // namespace
} // namespace player_test
