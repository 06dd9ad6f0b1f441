// A recording played end to end into a window: paced pictures, the file-end
// message, and the raw copy of the played input.
#include "engine/core/play_api.h"
#include "tests/engine/media_win32/test_window.h"
#include "tests/engine/player_win32/recording_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace player_test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kPort = 101;
constexpr UINT kFileEndMessage = WM_APP + 7;

struct DisplayCount
{
    std::atomic<std::uint32_t> pictures{0};
    std::atomic<std::int64_t> first_ms{-1};
    std::atomic<std::int64_t> last_ms{0};
    Clock::time_point start = Clock::now();
};

void __stdcall CountPicture(std::uint32_t, const std::uint8_t*, std::uint32_t, std::uint32_t, std::uint32_t,
                            std::uint32_t, std::uint32_t, void* user)
{
    auto* count = static_cast<DisplayCount*>(user);
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - count->start).count();
    std::int64_t unset = -1;
    count->first_ms.compare_exchange_strong(unset, now);
    count->last_ms = now;
    ++count->pictures;
}

std::uint32_t CountMessages(HWND window, UINT message, unsigned ms)
{
    std::uint32_t count = 0;
    WaitUntil(
        [&] {
            MSG msg;
            while (PeekMessageA(&msg, window, message, message, PM_REMOVE)) {
                EXPECT_EQ(msg.wParam, 0u);
                EXPECT_EQ(msg.lParam, static_cast<LPARAM>(kPort));
                ++count;
            }
            return false;
        },
        ms);
    return count;
}

TEST(PlayerPlay, TwoHundredFiftyPicturesInTenSecondsThenOneFileEndMessage)
{
    const std::string path = WriteRecording("kestrin_player_play.tqv");
    TestWindow window(0, 0, kFixtureWidth, kFixtureHeight);
    DisplayCount count;
    ASSERT_EQ(PLAY_SetFileEndMsg(kPort, window.handle(), kFileEndMessage), 1u);
    ASSERT_EQ(PLAY_SetDisplayCallBack(kPort, &CountPicture, &count), 1u);
    ASSERT_EQ(PLAY_OpenFile(kPort, path.c_str()), 1u);
    ASSERT_EQ(PLAY_Play(kPort, window.handle()), 1u);

    EXPECT_TRUE(WaitUntil([&] { return count.pictures.load() >= kFixtureFrames; }, 15000));
    EXPECT_EQ(count.pictures.load(), kFixtureFrames);
    // 250 pictures at 25 per second: the last is shown 9.96 s after the first.
    EXPECT_NEAR(static_cast<double>(count.last_ms.load() - count.first_ms.load()), 9960.0, 500.0);
    // The end is noticed once however long the port idles at it.
    EXPECT_EQ(CountMessages(window.handle(), kFileEndMessage, 1500), 1u);

    EXPECT_EQ(PLAY_Stop(kPort), 1u);
    EXPECT_EQ(PLAY_CloseFile(kPort), 1u);
    PLAY_SetDisplayCallBack(kPort, nullptr, nullptr);
    DeleteFileA(path.c_str());
}

TEST(PlayerPlay, DataRecordIsAByteCopyOfThePlayedInput)
{
    const std::string path = WriteRecording("kestrin_player_record.tqv");
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string copy = std::string(folder) + "kestrin_records\\sub\\copy.tqv";
    TestWindow window(0, 0, kFixtureWidth, kFixtureHeight);
    constexpr std::uint32_t port = 102;
    ASSERT_EQ(PLAY_OpenFile(port, path.c_str()), 1u);
    ASSERT_EQ(PLAY_StartDataRecord(port, copy.c_str(), 0), 1u); // folders made on the way
    ASSERT_EQ(PLAY_Play(port, window.handle()), 1u);
    const std::vector<std::uint8_t> original = ReadWholeFile(path);
    // The input is copied as it is read, well ahead of the pictures shown.
    EXPECT_TRUE(WaitUntil([&] { return ReadWholeFile(copy).size() >= original.size(); }, 15000));
    EXPECT_EQ(PLAY_StopDataRecord(port), 1u);
    EXPECT_EQ(ReadWholeFile(copy), original);
    PLAY_Stop(port);
    PLAY_CloseFile(port);
    DeleteFileA(copy.c_str());
    DeleteFileA(path.c_str());
}

} // namespace
} // namespace player_test
