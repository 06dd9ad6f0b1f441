/*
 * Calls Morvant.dll exports through function pointers looked up by name, with one library kept
 * loaded for the whole run. Ports run from 101 to 500, are refused past that and can be taken
 * again after release. TearDown frees all of them, so tests do not see each other's ports. The
 * tests also pin constant answers, range checks, distinct ports under concurrent callers, and the
 * display device callback.
 */
#include "tests/engine/win32/morvant_library.h"

#include <cstdint>
#include <vector>

namespace {

using U32Fn = std::uint32_t(__stdcall*)();
using PortFn = std::uint32_t(__stdcall*)(std::uint32_t);
using GetFreePortFn = std::uint32_t(__stdcall*)(std::uint32_t*);
using GetQualityFn = std::uint32_t(__stdcall*)(std::uint32_t, std::uint32_t*);
using SetQualityFn = std::uint32_t(__stdcall*)(std::uint32_t, std::uint32_t);
using DeviceCallbackFn = int(__stdcall*)(GUID*, char*, char*, void*, HMONITOR);

class MorvantFrame : public ::testing::Test
{
protected:
    // One library for the whole run: the port table lives as long as the DLL.
    static MorvantLibrary& library()
    {
        // A function-local static loads once, on first use, and unloads at process exit, so port
        // state carries over between tests unless TearDown resets it.
        static MorvantLibrary lib;
        return lib;
    }

    void SetUp() override { ASSERT_TRUE(library().loaded()) << "Morvant.dll not found beside the test"; }

    // Gives every port of 101..500 back, so each test starts from a free table.
    void TearDown() override
    {
        // Releasing a port that is already free is harmless here, since the result is ignored.
        auto release = library().get<PortFn>("PLAY_ReleasePort");
        for (std::uint32_t port = 101; port <= 500; ++port)
            release(port);
    }
};

TEST_F(MorvantFrame, LibraryValues)
{
    EXPECT_EQ(library().get<U32Fn>("PLAY_GetSdkVersion")(), 0x00031304u);
    EXPECT_EQ(library().get<U32Fn>("PLAY_GetFileHeadLength")(), 128u);
    EXPECT_EQ(library().get<PortFn>("PLAY_GetCapsEx")(7), 0u);
    const std::uint32_t caps = library().get<U32Fn>("PLAY_GetCaps")();
    // Either no DirectDraw at all (0), or the DirectDraw bit with whatever else.
    EXPECT_TRUE(caps == 0 || (caps & 0x01)) << std::hex << caps;
    EXPECT_EQ(caps & ~0x1FFu, 0u);
}

TEST_F(MorvantFrame, HandsOutPorts101To500ThenFails)
{
    auto get_free = library().get<GetFreePortFn>("PLAY_GetFreePort");
    auto release = library().get<PortFn>("PLAY_ReleasePort");
    std::vector<std::uint32_t> ports;
    std::uint32_t port = 0;
    // get_free answers nonzero and writes a port while any is free; the loop ends at the first
    // zero, so 400 entries mean the whole 101..500 range was handed out.
    while (get_free(&port))
        ports.push_back(port);
    ASSERT_EQ(ports.size(), 400u);
    EXPECT_EQ(ports.front(), 101u);
    EXPECT_EQ(ports.back(), 500u);

    // The sentinel shows that a failed call leaves the out value untouched.
    port = 12345;
    EXPECT_EQ(get_free(&port), 0u);
    EXPECT_EQ(port, 12345u);

    // After 333 is released it is the only free port, so the next call must hand back exactly that
    // one.
    ASSERT_EQ(release(333), 1u);
    ASSERT_EQ(get_free(&port), 1u);
    EXPECT_EQ(port, 333u);
}

TEST_F(MorvantFrame, RangeChecksComeFirst)
{
    auto release = library().get<PortFn>("PLAY_ReleasePort");
    auto last_error = library().get<PortFn>("PLAY_GetLastError");
    auto get_free = library().get<GetFreePortFn>("PLAY_GetFreePort");
    auto set_quality = library().get<SetQualityFn>("PLAY_SetPicQuality");
    auto get_quality = library().get<GetQualityFn>("PLAY_GetPictureQuality");

    EXPECT_EQ(release(501), 0u);
    EXPECT_EQ(release(0xFFFFFFFFu), 0u);
    EXPECT_EQ(last_error(501), 0u);
    EXPECT_EQ(last_error(101), 0u);
    EXPECT_EQ(get_free(nullptr), 0u);

    // quality starts at 99 so the failed read on port 501 can be seen not to write. Port 120 then
    // accepts 3 and reads it back, even though it was never taken with PLAY_GetFreePort.
    std::uint32_t quality = 99;
    EXPECT_EQ(set_quality(501, 3), 0u);
    EXPECT_EQ(get_quality(501, &quality), 0u);
    EXPECT_EQ(quality, 99u);
    EXPECT_EQ(get_quality(120, nullptr), 0u);
    EXPECT_EQ(set_quality(120, 3), 1u);
    EXPECT_EQ(get_quality(120, &quality), 1u);
    EXPECT_EQ(quality, 3u);
}

TEST_F(MorvantFrame, PortsHandedOutConcurrentlyAreDistinct)
{
    // Each worker asks for up to 100 ports; four of them need all 400, so every call must succeed.
    struct Worker
    {
        GetFreePortFn get_free;
        std::vector<std::uint32_t> ports;
        static DWORD WINAPI Run(void* self)
        {
            auto* w = static_cast<Worker*>(self);
            std::uint32_t port = 0;
            for (int i = 0; i < 100 && w->get_free(&port); ++i)
                w->ports.push_back(port);
            return 0;
        }
    };
    Worker workers[4];
    HANDLE threads[4];
    for (int i = 0; i < 4; ++i) {
        workers[i].get_free = library().get<GetFreePortFn>("PLAY_GetFreePort");
        threads[i] = CreateThread(nullptr, 0, &Worker::Run, &workers[i], 0, nullptr);
        ASSERT_NE(threads[i], nullptr);
    }
    ASSERT_EQ(WaitForMultipleObjects(4, threads, TRUE, 30000), WAIT_OBJECT_0);
    // Indexed by port number up to 500; a port seen twice means two threads were handed the same
    // one.
    std::vector<bool> seen(501, false);
    for (int i = 0; i < 4; ++i) {
        CloseHandle(threads[i]);
        ASSERT_EQ(workers[i].ports.size(), 100u);
        for (std::uint32_t port : workers[i].ports) {
            ASSERT_FALSE(seen[port]) << port;
            seen[port] = true;
        }
    }
}

TEST_F(MorvantFrame, DisplayDeviceCallbackAppendsAndStopsEnumeration)
{
    auto count = library().get<U32Fn>("PLAY_GetDDrawDeviceTotalNums");
    auto callback = library().get<DeviceCallbackFn>("Callback");
    const std::uint32_t before = count();
    char description[] = "Primary Display Driver";
    char driver[] = "display";
    // The callback is called directly with a made-up device; it must answer 0 and raise the device
    // total by one.
    EXPECT_EQ(callback(nullptr, description, driver, nullptr, nullptr), 0);
    EXPECT_EQ(count(), before + 1);
}

} // namespace
