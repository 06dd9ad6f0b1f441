#include "engine/base/lock_waits.h"
#include "engine/media/dd_offscreen_render.h"
#include "engine/media/render_manager.h"
#include "test_picture.h"
#include "test_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

using media::TqRenderManager;

constexpr int32_t kPort = 101;
constexpr uint32_t kColourKey = RGB(16, 0, 16);

const TestPicture& GreyPicture()
{
    static const TestPicture picture = ColourBars(352, 288, {{126, 128, 128}});
    return picture;
}

int32_t RenderGrey(TqRenderManager& manager)
{
    const TestPicture& p = GreyPicture();
    return manager.Render(p.y.data(), p.u.data(), p.v.data(), p.width, p.height, nullptr);
}

// What the offscreen render must answer on this display: 0 when the driver
// reports FourCC stretch blits, else 9 (Wine reports none).
int32_t ExpectedOffscreenOpen()
{
    void* object = nullptr;
    if (FAILED(DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr)))
        return 9;
    auto* ddraw = static_cast<IDirectDraw7*>(object);
    DDCAPS caps{};
    caps.dwSize = sizeof(caps);
    const bool capable = SUCCEEDED(ddraw->GetCaps(&caps, nullptr)) && media::OffscreenBlitCapable(caps);
    ddraw->Release();
    return capable ? 0 : 9;
}

TEST(RenderManager, EachModeOnA352x288Window)
{
    TestWindow window(100, 100, 352, 288);
    struct Case
    {
        const char* name;
        int32_t mode;
        int32_t expected_open;
    };
    const Case cases[] = {
        {"offscreen", media::kRenderModeOffscreen, ExpectedOffscreenOpen()},
        {"overlay", media::kRenderModeOverlay, 0},
        {"GDI", media::kRenderModeGdi, 0},
        {"other value means GDI", 7, 0},
    };
    for (const Case& c : cases) {
        TqRenderManager manager;
        EXPECT_EQ(manager.Render(nullptr, nullptr, nullptr, 352, 288, nullptr), 9) << c.name;
        EXPECT_EQ(manager.Open(kPort, window.handle(), 352, 288, nullptr, c.mode, kColourKey),
                  c.expected_open)
            << c.name;
        const int32_t rendered = RenderGrey(manager);
        EXPECT_EQ(rendered, c.expected_open == 0 ? 0 : 9) << c.name;
        EXPECT_EQ(manager.Close(), 0) << c.name;
        EXPECT_EQ(RenderGrey(manager), 9) << c.name;
    }
}

// A manager whose GDI render works, on a 352 x 288 window.
struct GdiManager : ::testing::Test
{
    TestWindow window{100, 100, 352, 288};
    TqRenderManager manager;
    void SetUp() override
    {
        ASSERT_EQ(manager.Open(kPort, window.handle(), 352, 288, nullptr, media::kRenderModeGdi, 0), 0);
    }
};

TEST_F(GdiManager, FailedOpenKeepsTheEarlierRender)
{
    if (ExpectedOffscreenOpen() == 0)
        GTEST_SKIP() << "the offscreen render opens on this display";
    EXPECT_EQ(manager.Open(kPort, window.handle(), 352, 288, nullptr, media::kRenderModeOffscreen, 0), 9);
    EXPECT_EQ(RenderGrey(manager), 0);
}

TEST_F(GdiManager, ReopenReInitsAWorkingRenderInPlaceWhateverTheMode)
{
    // The offscreen mode would fail here (Wine): the GDI render is kept.
    EXPECT_EQ(manager.Reopen(kPort, window.handle(), 352, 288, nullptr, media::kRenderModeOffscreen, 0), 0);
    EXPECT_EQ(RenderGrey(manager), 0);
}

TEST(RenderManager, ReopenWithoutARenderOpensTheMode)
{
    TestWindow window(100, 100, 352, 288);
    TqRenderManager manager;
    EXPECT_EQ(manager.Reopen(kPort, window.handle(), 352, 288, nullptr, media::kRenderModeGdi, 0), 0);
    EXPECT_EQ(RenderGrey(manager), 0);
}

// A draw hook that holds its drawing thread, and so the lock every manager
// draws under, until let go.
HANDLE g_hook_entered = nullptr;
HANDLE g_hook_release = nullptr;

void HoldingHook(int32_t, HDC)
{
    SetEvent(g_hook_entered);
    WaitForSingleObject(g_hook_release, 20000);
}

// A draw hook may call an export of another port whose stop waits for a
// thread that is drawing or opening sound beside it: that thread's wait for
// the drawing lock is seen as a wait for the hook's thread (lock_waits.h),
// so that the export answers at once instead of polling out the stop's bound.
TEST(RenderManager, AThreadWaitingToDrawIsSeenToWaitForTheThreadInTheDrawHook)
{
    TestWindow window(100, 100, 352, 288);
    g_hook_entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_hook_release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    TqRenderManager hooked;
    TqRenderManager other;
    ASSERT_EQ(hooked.Open(kPort, window.handle(), 352, 288, &HoldingHook, media::kRenderModeGdi, 0), 0);
    ASSERT_EQ(other.Open(kPort + 1, window.handle(), 352, 288, nullptr, media::kRenderModeGdi, 0), 0);
    std::atomic<DWORD> drawer{0};
    std::thread draw([&] {
        drawer = GetCurrentThreadId();
        RenderGrey(hooked);
    });
    ASSERT_EQ(WaitForSingleObject(g_hook_entered, 10000), WAIT_OBJECT_0);

    struct Case
    {
        const char* name;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"a picture", [&] { RenderGrey(other); }},
        {"the sound", [&] { other.OpenAudio(1, 8000, 16); }},
    };
    std::vector<std::atomic<DWORD>> waiters(std::size(cases));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        threads.emplace_back([&, i] {
            waiters[i] = GetCurrentThreadId();
            cases[i].call();
        });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const DWORD start = GetTickCount();
        while (!engine::WaitsFor(waiters[i], drawer) && GetTickCount() - start < 5000)
            Sleep(5);
        EXPECT_TRUE(engine::WaitsFor(waiters[i], drawer)) << cases[i].name;
    }
    SetEvent(g_hook_release);
    draw.join();
    for (std::thread& thread : threads)
        thread.join();
    CloseHandle(g_hook_entered);
    CloseHandle(g_hook_release);
}

} // namespace
