/*
 * Tests the DirectDraw renderers on a real test window and device list. Offscreen blitting needs a
 * capability check over DDCAPS. Device enumeration must survive refused allocations. The offscreen
 * renderer takes its capability predicate by injection. The colour key is read back from the
 * primary surface. The overlay must outlast a window moved off the screen. Most render paths are
 * checked only for not returning a given error code, since results depend on the platform's
 * driver.
 */
#include "engine/media/dd_offscreen_render.h"
#include "engine/media/dd_overlay_render.h"
#include "engine/media/ddraw_device_list.h"
#include "test_picture.h"
#include "test_window.h"
#include "tests/engine/win32/refused_allocation.h"

#include <gtest/gtest.h>

namespace {

// Passed to every Init.
constexpr int32_t kPort = 101;

// Only dwSize, dwCaps and dwFXCaps are set; every other field is zero.
DDCAPS CapsWith(DWORD caps, DWORD fx_caps)
{
    DDCAPS driver_caps{};
    driver_caps.dwSize = sizeof(driver_caps);
    driver_caps.dwCaps = caps;
    driver_caps.dwFXCaps = fx_caps;
    return driver_caps;
}

// Both blit flags and all four shrink and stretch flags are needed; dropping any one gives false,
// while an extra overlay flag does not hurt.
TEST(OffscreenCapability, NeedsFourCCBlitsAndScalingBothWays)
{
    constexpr DWORD kBlits = DDCAPS_BLT | DDCAPS_BLTFOURCC;
    constexpr DWORD kScaling =
        DDFXCAPS_BLTSHRINKX | DDFXCAPS_BLTSHRINKY | DDFXCAPS_BLTSTRETCHX | DDFXCAPS_BLTSTRETCHY;
    EXPECT_TRUE(media::OffscreenBlitCapable(CapsWith(kBlits | DDCAPS_OVERLAY, kScaling)));
    for (const DWORD missing : {DWORD{DDCAPS_BLT}, DWORD{DDCAPS_BLTFOURCC}})
        EXPECT_FALSE(media::OffscreenBlitCapable(CapsWith(kBlits & ~missing, kScaling))) << missing;
    for (const DWORD missing : {DWORD{DDFXCAPS_BLTSHRINKX}, DWORD{DDFXCAPS_BLTSHRINKY},
                                DWORD{DDFXCAPS_BLTSTRETCHX}, DWORD{DDFXCAPS_BLTSTRETCHY}})
        EXPECT_FALSE(media::OffscreenBlitCapable(CapsWith(kBlits, kScaling & ~missing))) << missing;
}

// DirectDraw calls the enumeration back in its own frames, which no
// exception may reach: a device that cannot be recorded for want of memory
// ends the enumeration, and the list keeps no device.
TEST(DDrawDevices, AnEnumerationThatRunsOutOfMemoryKeepsNoDevice)
{
    {
        // Without at least one device here, the zero kept below would prove nothing.
        const media::DDrawDeviceList listed;
        ASSERT_FALSE(listed.records().empty()) << "the platform lists its adapter as a device";
    }
    // Starts nonzero so that a lambda that never ran fails the zero check.
    std::size_t kept = 99;
    const RefusedCall call = CallRefusingAllocation(nullptr, [&] {
        const media::DDrawDeviceList devices;
        kept = devices.records().size();
    });
    ASSERT_TRUE(call.installed);
    EXPECT_TRUE(call.refused) << "allocates";
    EXPECT_FALSE(call.threw) << "an exception left the enumeration";
    EXPECT_EQ(kept, 0u);
}

// Passed to DDOffscreenRender in place of the capability check over DDCAPS.
bool AlwaysCapable(const DDCAPS&)
{
    return true;
}
bool NeverCapable(const DDCAPS&)
{
    return false;
}

struct OffscreenFixture : ::testing::Test
{
    TestWindow window{100, 100, 352, 288};
    media::DDrawDeviceList devices;
    // Two colour bars, white and black, at the window's size.
    TestPicture picture = ColourBars(352, 288, {{235, 128, 128}, {16, 128, 128}});

    int32_t Render(media::VideoRender& render, const RECT* source = nullptr)
    {
        return render.Render(picture.y.data(), picture.u.data(), picture.v.data(), picture.width,
                             picture.height, source);
    }
};

// Init gives 9 when the predicate refuses, and Close still gives 0.
TEST_F(OffscreenFixture, RefusedCapabilityGivesNineAndHoldsNothing)
{
    media::DDOffscreenRender render(NeverCapable);
    render.SetDeviceList(&devices);
    EXPECT_EQ(render.Init(kPort, window.handle(), 352, 288, nullptr), 9);
    // Render sets up again and fails the same way.
    EXPECT_EQ(Render(render), 9);
    EXPECT_EQ(render.Close(), 0);
}

// Neither call needs Init or a device list: a null plane or zero width returns 0 at once.
TEST_F(OffscreenFixture, MissingPlanesOrSizeDrawNothingWithoutError)
{
    media::DDOffscreenRender render(NeverCapable);
    EXPECT_EQ(render.Render(nullptr, picture.u.data(), picture.v.data(), 352, 288, nullptr), 0);
    EXPECT_EQ(render.Render(picture.y.data(), picture.u.data(), picture.v.data(), 0, 288, nullptr), 0);
}

// Past the capability check (faked): the FourCC surfaces, packing, monitor
// tracking and blits of the platform, with and without a draw hook.
TEST_F(OffscreenFixture, PastTheCapabilityCheckEveryPathReturnsWithoutFault)
{
    // Static, so the hook lambda needs no capture and converts to the RenderDrawHook function
    // pointer.
    static int hook_calls = 0;
    const media::RenderDrawHook hook = [](int32_t, HDC) { ++hook_calls; };
    // Each path runs once without a hook and once with the counting hook.
    for (const media::RenderDrawHook h : {media::RenderDrawHook{nullptr}, hook}) {
        media::DDOffscreenRender render(AlwaysCapable);
        render.SetDeviceList(&devices);
        hook_calls = 0;
        // Wine creates the FourCC surfaces; only the blit capability is missing.
        ASSERT_EQ(render.Init(kPort, window.handle(), 352, 288, h), 0);
        const RECT region{100, 50, 300, 250};
        const RECT beyond{-50, -50, 900, 900};
        // Any result of 0 or below passes; positive results fail.
        EXPECT_LE(Render(render), 0);
        EXPECT_LE(Render(render, &region), 0);
        EXPECT_LE(Render(render, &beyond), 0);
        render.SetScanLineWait(1);
        EXPECT_LE(Render(render), 0);
        window.MoveClientTo(1100, 900); // partly off the screen
        render.UpdatePosition();
        EXPECT_LE(Render(render), 0);
        // The hook ran only when one was given.
        EXPECT_EQ(hook_calls > 0, h != nullptr);
        window.MoveClientTo(-400, -300); // wholly above and left
        // With the window wholly off screen, Render returns exactly 0.
        EXPECT_EQ(Render(render), 0);
        window.MoveClientTo(100, 100);
    }
}

TEST(ColourKey, IsReadBackFromThePrimarySurface)
{
    TestWindow window(100, 100, 64, 64);
    void* object = nullptr;
    ASSERT_TRUE(SUCCEEDED(DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr)));
    auto* ddraw = static_cast<IDirectDraw7*>(object);
    // A primary surface needs a cooperative level on the window first.
    ASSERT_TRUE(SUCCEEDED(ddraw->SetCooperativeLevel(window.handle(), DDSCL_NORMAL)));
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DDSD_CAPS;
    description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface7* primary = nullptr;
    ASSERT_TRUE(SUCCEEDED(ddraw->CreateSurface(&description, &primary, nullptr)));
    // The display is 24-bit (Xvfb) or 32-bit: the key's pixel is its RGB value.
    EXPECT_EQ(media::ColourKeyToPixel(primary, RGB(0x12, 0x34, 0x56)) & 0xFFFFFF, 0x123456u);
    primary->Release();
    ddraw->Release();
}

struct OverlayFixture : OffscreenFixture
{
};

TEST_F(OverlayFixture, DrawsAndSurvivesTheWindowLeavingTheScreen)
{
    static int hook_calls = 0;
    // The overlay is built with colour key RGB(16, 0, 16).
    media::DDOverlayRender render(RGB(16, 0, 16));
    render.SetDeviceList(&devices);
    ASSERT_EQ(render.Init(kPort, window.handle(), 352, 288, [](int32_t, HDC) { ++hook_calls; }), 0);
    // Resets after Init, so only Render's hook calls count.
    hook_calls = 0;
    const int32_t shown = Render(render);
    EXPECT_NE(shown, 23);
    // One visible Render calls the hook exactly once.
    EXPECT_EQ(hook_calls, 1);
    struct Move
    {
        int x, y;
    };
    for (const Move& m : {Move{1180, 100}, Move{100, 900}, Move{-200, -100}, Move{1400, 1100}}) {
        window.MoveClientTo(m.x, m.y);
        const int32_t result = Render(render);
        EXPECT_NE(result, 24) << m.x << "," << m.y;
    }
    window.MoveClientTo(-500, -400);
    hook_calls = 0;
    // Wholly off screen: 0 and no hook call.
    EXPECT_EQ(Render(render), 0);
    EXPECT_EQ(hook_calls, 0);
    // A new picture size re-inits the overlay from inside Render.
    const TestPicture small = ColourBars(176, 144, {{126, 128, 128}});
    window.MoveClientTo(100, 100);
    // Within Render, the re-init for 176 x 144 must not fail with the 9 seen for a refused
    // capability.
    EXPECT_NE(render.Render(small.y.data(), small.u.data(), small.v.data(), 176, 144, nullptr), 9);
    EXPECT_EQ(render.Close(), 0);
}

TEST(DeviceList, FindsNoDeviceForAMonitorItDoesNotList)
{
    TestWindow window(100, 100, 64, 64);
    media::DDrawDeviceList devices;
    GUID device{};
    // Set nonzero so that a failed lookup can be seen to clear it; it is checked only when the
    // list is empty.
    device.Data1 = 0x1234;
    const bool found = devices.FindDeviceForWindow(window.handle(), device);
    if (devices.records().empty()) {
        EXPECT_FALSE(found);
        EXPECT_EQ(device.Data1, 0u);
    }
}

} // namespace
