// The exported frame around the player: index hand-over and its callback,
// argument checks, and the refusals that protect a playing port.
#include "engine/core/api/play_api.h"
#include "tests/engine/media_win32/test_window.h"
#include "tests/engine/player_win32/recording_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace player_test {
namespace {

// The fields are atomics because the index callback may run on another thread. ready starts at 99,
// which is neither 0 nor 1, so a missing report can be told apart.
struct IndexNotes
{
    std::atomic<int> calls{0};
    std::atomic<std::uint32_t> ready{99};
    std::atomic<DWORD> thread{0};
};

// calls is bumped last, so a waiter that sees it rise also sees that call's ready value and
// thread.
void __stdcall NoteIndex(std::uint32_t, void* user, std::uint32_t ready)
{
    auto* notes = static_cast<IndexNotes*>(user);
    notes->ready = ready;
    notes->thread = GetCurrentThreadId();
    ++notes->calls;
}

// Opens the recording on the port and waits for its index callback.
bool OpenAndNoteIndex(std::uint32_t port, const std::string& path, IndexNotes& notes)
{
    // The callback is registered before the open, so the index report cannot be missed.
    PLAY_SetFileRefCallBackEx(port, &NoteIndex, &notes);
    // Returns false if the open fails or no index report arrives within the wait.
    return PLAY_OpenFile(port, path.c_str()) == 1 &&
           WaitUntil([&] { return notes.calls.load() >= 1; }, 10000);
}

TEST(PlayerFrame, AHandedInIndexIsReportedOnTheCallersThread)
{
    const std::string path = WriteRecording("kestrin_player_index.tqv");
    constexpr std::uint32_t port = 140;
    IndexNotes first;
    ASSERT_TRUE(OpenAndNoteIndex(port, path, first));
    std::uint32_t length = 0;
    // A null buffer only fills in length, and the call answers 0.
    EXPECT_EQ(PLAY_GetRefValue(port, nullptr, &length), 0u); // length only
    std::vector<std::uint8_t> blob(length);
    ASSERT_EQ(PLAY_GetRefValue(port, blob.data(), &length), 1u);
    ASSERT_EQ(PLAY_CloseFile(port), 1u);

    IndexNotes second;
    PLAY_SetFileRefCallBackEx(port, &NoteIndex, &second);
    // When the index is handed in before the open, OpenFile reports it at once on the calling
    // thread, so no wait is needed.
    ASSERT_EQ(PLAY_SetRefValue(port, blob.data(), length), 1u);
    ASSERT_EQ(PLAY_OpenFile(port, path.c_str()), 1u);
    EXPECT_EQ(second.calls.load(), 1);
    EXPECT_EQ(second.ready.load(), 1u);
    EXPECT_EQ(second.thread.load(), GetCurrentThreadId());
    EXPECT_EQ(PLAY_GetFileTotalFrames(port), kFixtureFrames);
    EXPECT_EQ(PLAY_CloseFile(port), 1u);
    PLAY_SetFileRefCallBackEx(port, nullptr, nullptr);
    DeleteFileA(path.c_str());
}

struct Previews
{
    std::atomic<int> pictures{0};
    std::atomic<std::uint32_t> size{0};
    std::atomic<std::uint32_t> port{0};
};

void __stdcall NotePreview(std::uint32_t port, const std::uint8_t* picture, std::uint32_t size,
                           const PLAY_FRAME_INFO*, std::uint32_t, void* user)
{
    auto* previews = static_cast<Previews*>(user);
    // Calls without a picture are skipped, so only delivered pictures are counted.
    if (!picture)
        return;
    previews->port = port;
    previews->size = size;
    ++previews->pictures;
}

// Returns an empty vector if the open fails, the index is not ready, or the copy fails. The port
// is closed and its callback cleared in every case.
std::vector<std::uint8_t> IndexBlobOf(const std::string& path, std::uint32_t port)
{
    IndexNotes notes;
    std::vector<std::uint8_t> blob;
    std::uint32_t length = 0;
    if (OpenAndNoteIndex(port, path, notes) && notes.ready.load() == 1) {
        PLAY_GetRefValue(port, nullptr, &length);
        blob.resize(length);
        if (PLAY_GetRefValue(port, blob.data(), &length) != 1)
            blob.clear();
    }
    PLAY_CloseFile(port);
    PLAY_SetFileRefCallBackEx(port, nullptr, nullptr);
    return blob;
}

// Two callers at once: each gets its own pictures, one after the other on
// the engine's port 50.
TEST(PlayerFrame, PreviewPicturesOverATimeSpanComeThroughPortFifty)
{
    const std::string path = WriteRecording("kestrin_player_preview.tqv");
    const std::vector<std::uint8_t> blob = IndexBlobOf(path, 145);
    ASSERT_FALSE(blob.empty());
    const int flag = 0;
    Previews previews[2];
    std::uint32_t results[2] = {};
    auto extract = [&](int i) {
        results[i] = PLAY_PlayAllTime(path.c_str(), blob.data(), static_cast<std::uint32_t>(blob.size()), 0, 0,
                                      0x7FFFFFFF, 0, &flag, 3, &NotePreview, &previews[i]);
    };
    // Two threads call at once, and each must get its own three pictures of 4:2:0 size, reported
    // on port 50.
    std::thread other(extract, 1);
    extract(0);
    other.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(results[i], 1u) << i;
        EXPECT_EQ(previews[i].pictures.load(), 3) << i;
        EXPECT_EQ(previews[i].port.load(), 50u);
        EXPECT_EQ(previews[i].size.load(), kFixtureWidth * kFixtureHeight * 3 / 2);
    }
    EXPECT_EQ(PLAY_PlayAllTime(path.c_str(), blob.data(), static_cast<std::uint32_t>(blob.size()), 5, 0, 5, 0,
                               &flag, 3, &NotePreview, &previews[0]),
              0u)
        << "an empty span";
    DeleteFileA(path.c_str());
}

TEST(PlayerFrame, AFailedIndexBuildIsReportedOnceAsNotReady)
{
    const std::string path = WriteRecording("kestrin_player_untimed.tqv", false);
    constexpr std::uint32_t port = 141;
    IndexNotes notes;
    ASSERT_TRUE(OpenAndNoteIndex(port, path, notes));
    // The pause gives time for a second report to arrive; only one is accepted.
    Sleep(200);
    EXPECT_EQ(notes.calls.load(), 1);
    EXPECT_EQ(notes.ready.load(), 0u);
    EXPECT_EQ(PLAY_CloseFile(port), 1u);
    PLAY_SetFileRefCallBackEx(port, nullptr, nullptr);
    DeleteFileA(path.c_str());
}

// A second open is refused. While playing, closing fails with last error 2 and the port cannot be
// released; after Stop, both succeed.
TEST(PlayerFrame, APlayingPortIsNeitherClosedNorReleased)
{
    const std::string path = WriteRecording("kestrin_player_busy.tqv");
    TestWindow window(0, 0, kFixtureWidth, kFixtureHeight);
    constexpr std::uint32_t port = 142;
    ASSERT_EQ(PLAY_OpenFile(port, path.c_str()), 1u);
    EXPECT_EQ(PLAY_OpenFile(port, path.c_str()), 0u); // already open
    ASSERT_EQ(PLAY_Play(port, window.handle()), 1u);
    EXPECT_EQ(PLAY_CloseFile(port), 0u);
    EXPECT_EQ(PLAY_GetLastError(port), 2u);
    EXPECT_EQ(PLAY_ReleasePort(port), 0u);
    EXPECT_EQ(PLAY_Stop(port), 1u);
    EXPECT_EQ(PLAY_CloseFile(port), 1u);
    EXPECT_EQ(PLAY_ReleasePort(port), 1u);
    DeleteFileA(path.c_str());
}

TEST(PlayerFrame, ArgumentChecksOfTheSetUpFunctions)
{
    constexpr std::uint32_t port = 143;
    struct Case
    {
        std::uint32_t frames;
        std::uint32_t result;
    } display_buffers[] = {{5, 0}, {6, 1}, {50, 1}, {51, 0}};
    for (const Case& c : display_buffers)
        EXPECT_EQ(PLAY_SetDisplayBuf(port, c.frames), c.result) << c.frames;
    EXPECT_EQ(PLAY_GetDisplayBuf(port), 50u);
    // Fluency 0 and 8 are refused and 7 is accepted.
    EXPECT_EQ(PLAY_AdjustFluency(port, 0), 0u);
    EXPECT_EQ(PLAY_AdjustFluency(port, 8), 0u);
    EXPECT_EQ(PLAY_AdjustFluency(port, 7), 1u);
    EXPECT_EQ(PLAY_SetDisplayRegion(port, 16, nullptr, nullptr, 0), 0u);

    std::uint32_t type = 0;
    EXPECT_EQ(PLAY_GetTimerType(port, &type, 0), 1u);
    // Port 143 reads timer type 2 here.
    EXPECT_EQ(type, 2u);
    EXPECT_EQ(PLAY_GetTimerType(3, &type, 0), 0u) << "no objects made on port 3 yet";
}

TEST(PlayerFrame, TimerTypeOneHasSixteenHolders)
{
    // Ports 0..15 start with it; port 3 gives it up, then 20 takes it once.
    ASSERT_EQ(PLAY_SetTimerType(3, 2, 0), 1u);
    // Port 20 takes the slot port 3 gave up. Asking a second time still answers 1.
    EXPECT_EQ(PLAY_SetTimerType(20, 1, 0), 1u);
    EXPECT_EQ(PLAY_SetTimerType(20, 1, 0), 1u);
    // All sixteen slots are held, so port 21 is refused and stays at type 2.
    EXPECT_EQ(PLAY_SetTimerType(21, 1, 0), 0u);
    std::uint32_t type = 0;
    EXPECT_EQ(PLAY_GetTimerType(21, &type, 0), 1u);
    EXPECT_EQ(type, 2u);
    // Port 20 gives its slot back before port 3 asks, so the slot is free when port 3 takes it
    // again.
    PLAY_SetTimerType(20, 2, 0);
    PLAY_SetTimerType(3, 1, 0);
}

TEST(PlayerFrame, SynchronousTakesOneToSixtyFourPorts)
{
    std::uint32_t ports[65] = {};
    // A null list, 0 ports and 65 ports are all refused.
    EXPECT_EQ(PLAY_Synchronous(nullptr, 1), 0u);
    EXPECT_EQ(PLAY_Synchronous(ports, 0), 0u);
    EXPECT_EQ(PLAY_Synchronous(ports, 65), 0u);
    EXPECT_EQ(PLAY_Synchronous(ports, 1), 0u) << "port 0 is not open";
}

TEST(PlayerFrame, QueryOfTheFileTimeRangeNeedsSeventyTwoBytes)
{
    const std::string path = WriteRecording("kestrin_player_query.tqv");
    constexpr std::uint32_t port = 144;
    IndexNotes notes;
    ASSERT_TRUE(OpenAndNoteIndex(port, path, notes));
    std::uint8_t small[64] = {};
    std::uint32_t length = 0;
    // A 64-byte buffer is refused. The needed length, 72, is reported, and the buffer is left all
    // zeros.
    EXPECT_EQ(PLAY_QueryInfo(port, PLAY_QUERY_FILE_TIME_RANGE, small, sizeof small, &length), 0u);
    EXPECT_EQ(length, 72u);
    EXPECT_EQ(std::count(std::begin(small), std::end(small), 0), 64);
    PLAY_TIME range[2] = {};
    EXPECT_EQ(PLAY_QueryInfo(port, PLAY_QUERY_FILE_TIME_RANGE, reinterpret_cast<std::uint8_t*>(range),
                             sizeof range, &length),
              1u);
    EXPECT_EQ(range[0].year, 2026);
    EXPECT_EQ(range[0].month, 2); // March, counted from 0
    EXPECT_EQ(range[0].minute, 30);
    EXPECT_EQ(range[1].second, 9); // 250 frames at 25 per second
    EXPECT_EQ(PLAY_CloseFile(port), 1u);
    PLAY_SetFileRefCallBackEx(port, nullptr, nullptr);
    DeleteFileA(path.c_str());
}

TEST(PlayerFrame, RenderAllWindowRefusesAnIdBeyondThePorts)
{
    TestWindow window(0, 0, kFixtureWidth, kFixtureHeight);
    PLAY_RENDER_ALL_PARAM param{};
    param.window = window.handle();
    param.id = 450;
    // An id of 450 is refused and output stays 0; 449 is accepted.
    EXPECT_EQ(PLAY_OpenRenderAllWindow(&param), 0u);
    EXPECT_EQ(param.output, 0u);
    param.id = 449;
    ASSERT_EQ(PLAY_OpenRenderAllWindow(&param), 1u);
    std::vector<std::uint8_t> grey(kFixtureWidth * kFixtureHeight * 3 / 2, 128);
    param.width = kFixtureWidth;
    param.height = kFixtureHeight;
    param.picture = grey.data();
    EXPECT_EQ(PLAY_RenderAllWindow(&param), 1u);
    // Closing zeroes output, so a later render on the same parameters is refused.
    EXPECT_EQ(PLAY_CloseRenderAllWindow(&param), 1u);
    EXPECT_EQ(param.output, 0u);
    EXPECT_EQ(PLAY_RenderAllWindow(&param), 0u);
}

} // namespace
} // namespace player_test
