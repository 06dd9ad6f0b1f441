// Play controls on a playing port: the speed table, seeking by time and
// frame, stepping, and several ports kept in step.
#include "engine/core/api/play_api.h"
#include "tests/engine/media_win32/test_window.h"
#include "tests/engine/player_win32/recording_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace player_test {
namespace {

void __stdcall NoteIndex(std::uint32_t, void* user, std::uint32_t ready)
{
    static_cast<std::atomic<int>*>(user)->store(ready ? 1 : 0);
}

// A recording open on a port with its index built, played on demand.
class PlayingPort
{
  public:
    PlayingPort(std::uint32_t port, const std::string& path) : port_(port)
    {
        PLAY_SetFileRefCallBackEx(port_, &NoteIndex, &index_);
        opened_ =
            PLAY_OpenFile(port_, path.c_str()) == 1 && WaitUntil([&] { return index_.load() == 1; }, 10000);
    }
    PlayingPort(std::uint32_t port, const std::string& path, HWND window) : PlayingPort(port, path)
    {
        opened_ = opened_ && Play(window);
    }
    ~PlayingPort()
    {
        PLAY_Stop(port_);
        PLAY_CloseFile(port_);
        PLAY_SetFileRefCallBackEx(port_, nullptr, nullptr);
    }
    bool Play(HWND window) { return PLAY_Play(port_, window) == 1; }
    bool opened() const { return opened_; }

  private:
    std::uint32_t port_;
    std::atomic<int> index_{-1};
    bool opened_ = false;
};

class PlayerControl : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { path_ = WriteRecording("kestrin_player_control.tqv"); }
    static void TearDownTestSuite() { DeleteFileA(path_.c_str()); }

    static std::string path_;
    TestWindow window_{0, 0, kFixtureWidth, kFixtureHeight};
};

std::string PlayerControl::path_;

TEST_F(PlayerControl, FastFourTimesReachesTheTopOfTheTableAndAFifthFails)
{
    constexpr std::uint32_t port = 110;
    PlayingPort playing(port, path_, window_.handle());
    ASSERT_TRUE(playing.opened());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PLAY_Fast(port), 1u) << i;
    EXPECT_EQ(PLAY_Fast(port), 0u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(PLAY_Slow(port), 1u) << i;
    EXPECT_EQ(PLAY_Slow(port), 0u);
    // Play again resumes at normal speed.
    EXPECT_EQ(PLAY_Play(port, window_.handle()), 1u);
    EXPECT_EQ(PLAY_Fast(port), 1u);
}

TEST_F(PlayerControl, SeekingToTheFilesLengthShowsTheLastFrame)
{
    constexpr std::uint32_t port = 111;
    PlayingPort playing(port, path_, window_.handle());
    ASSERT_TRUE(playing.opened());
    ASSERT_EQ(PLAY_GetFileTotalFrames(port), kFixtureFrames);
    const std::uint32_t length_ms = PLAY_GetFileTime(port) * 1000;
    ASSERT_GT(length_ms, 0u);
    EXPECT_EQ(PLAY_SetPlayedTimeEx(port, length_ms + 1), 0u);
    ASSERT_EQ(PLAY_SetPlayedTimeEx(port, length_ms), 1u);
    EXPECT_TRUE(WaitUntil([&] { return PLAY_GetCurrentFrameNum(port) == kFixtureFrames - 1; }, 3000))
        << PLAY_GetCurrentFrameNum(port);
}

TEST_F(PlayerControl, SteppingBackAndForwardLandsOnTheFramesAsked)
{
    constexpr std::uint32_t port = 112;
    PlayingPort playing(port, path_, window_.handle());
    ASSERT_TRUE(playing.opened());
    ASSERT_TRUE(WaitUntil([&] { return PLAY_GetPlayedFrames(port) > 5; }, 3000));
    ASSERT_EQ(PLAY_Pause(port, 1), 1u);
    ASSERT_EQ(PLAY_SetCurrentFrameNum(port, 120), 1u);
    EXPECT_TRUE(WaitUntil([&] { return PLAY_GetCurrentFrameNum(port) == 120; }, 3000));
    ASSERT_EQ(PLAY_BackOne(port), 1u);
    EXPECT_TRUE(WaitUntil([&] { return PLAY_GetCurrentFrameNum(port) == 119; }, 3000))
        << PLAY_GetCurrentFrameNum(port);
    // A step shows the next decoded picture: on a busy machine it may not
    // be decoded yet.
    EXPECT_TRUE(WaitUntil([&] { return PLAY_GetBufferValue(port, 3) > 0; }, 3000));
    ASSERT_EQ(PLAY_OneByOne(port), 1u);
    EXPECT_TRUE(WaitUntil([&] { return PLAY_GetCurrentFrameNum(port) == 120; }, 3000))
        << PLAY_GetCurrentFrameNum(port);
    EXPECT_EQ(PLAY_SetCurrentFrameNum(port, kFixtureFrames), 0u);
}

std::uint32_t ShownSecond(std::uint32_t port)
{
    std::uint32_t time[6] = {};
    std::uint32_t length = 0;
    PLAY_QueryInfo(port, PLAY_QUERY_CURRENT_TIME, reinterpret_cast<std::uint8_t*>(time), sizeof time,
                   &length);
    return time[3] * 3600 + time[4] * 60 + time[5];
}

void __stdcall CountShown(std::uint32_t, const std::uint8_t*, std::uint32_t, std::uint32_t, std::uint32_t,
                          std::uint32_t, std::uint32_t, void* user)
{
    ++*static_cast<std::atomic<int>*>(user);
}

// The port ahead is held back for seconds; a seek asked meanwhile is still
// carried out at once.
TEST_F(PlayerControl, ASeekDuringTheSynchronisationWaitIsCarriedOut)
{
    // 40 KB behind each picture: a read holds a quarter of a second, so the
    // hold stops the pictures soon.
    const std::string path = WriteRecording("kestrin_player_sync_seek.tqv", true, 40960);
    constexpr std::uint32_t behind = 113;
    constexpr std::uint32_t ahead = 114;
    auto slow = std::make_unique<PlayingPort>(behind, path, window_.handle());
    auto fast = std::make_unique<PlayingPort>(ahead, path, window_.handle());
    ASSERT_TRUE(slow->opened() && fast->opened());
    ASSERT_TRUE(WaitUntil([&] { return ShownSecond(behind) != 0; }, 5000));
    ASSERT_EQ(PLAY_Pause(behind, 1), 1u);
    ASSERT_EQ(PLAY_SetCurrentFrameNum(ahead, 200), 1u);
    ASSERT_TRUE(WaitUntil([&] { return ShownSecond(ahead) >= ShownSecond(behind) + 5; }, 5000));
    const std::uint32_t ports[] = {behind, ahead};
    ASSERT_EQ(PLAY_Synchronous(ports, 2), 1u);
    Sleep(500); // the pictures it had queued are shown

    std::atomic<int> shown{0};
    ASSERT_EQ(PLAY_SetDisplayCallBack(ahead, &CountShown, &shown), 1u);
    ASSERT_EQ(PLAY_SetCurrentFrameNum(ahead, 50), 1u);
    EXPECT_TRUE(WaitUntil([&] { return shown.load() > 0; }, 2000)) << "the seek waited for the others";
    PLAY_SetDisplayCallBack(ahead, nullptr, nullptr);
    slow.reset();
    fast.reset();
    DeleteFileA(path.c_str());
}

// Each start opens the port's renders, which takes a while under Wine: the
// ports are started paused and then resumed together, and must stay in step
// while they play on and are compared every 10 ms.
void ExpectPortsInStep(std::uint32_t count, HWND window)
{
    // 40 KB behind each picture: a 256 KB read holds a quarter of a second.
    const std::string path = WriteRecording("kestrin_player_sync.tqv", true, 40960);
    std::vector<std::uint32_t> ports;
    std::vector<std::unique_ptr<PlayingPort>> playing;
    for (std::uint32_t i = 0; i < count; ++i) {
        ports.push_back(120 + i);
        playing.push_back(std::make_unique<PlayingPort>(ports.back(), path));
        ASSERT_TRUE(playing.back()->opened()) << i;
    }
    std::atomic<bool> run{true};
    std::atomic<int> compared{0};
    std::thread sync([&] {
        while (run) {
            if (PLAY_Synchronous(ports.data(), static_cast<std::int32_t>(ports.size())) == 1)
                ++compared;
            Sleep(10);
        }
    });
    for (std::size_t i = 0; i < ports.size(); ++i) {
        ASSERT_TRUE(playing[i]->Play(window));
        PLAY_Pause(ports[i], 1);
    }
    for (std::uint32_t port : ports)
        PLAY_Pause(port, 0);
    WaitUntil([&] { return ShownSecond(ports.back()) != 0; }, 5000);
    const std::uint32_t started = ShownSecond(ports.front());
    std::uint32_t widest = 0;
    for (int sample = 0; sample < 30; ++sample) {
        Sleep(100);
        std::vector<std::uint32_t> seconds;
        for (std::uint32_t port : ports)
            seconds.push_back(ShownSecond(port));
        const auto [low, high] = std::minmax_element(seconds.begin(), seconds.end());
        if (*low != 0)
            widest = std::max(widest, *high - *low);
    }
    EXPECT_GE(ShownSecond(ports.front()), started + 2) << "the ports play on";
    run = false;
    sync.join();
    playing.clear();
    DeleteFileA(path.c_str());
    EXPECT_GT(compared.load(), 100);
    // Ports more than one second apart hold the leader back; sampling one
    // port after another adds at most one more.
    EXPECT_LE(widest, 2u);
}

TEST_F(PlayerControl, TwoPortsStayInStep)
{
    ExpectPortsInStep(2, window_.handle());
}

TEST_F(PlayerControl, SixteenPortsStayInStep)
{
    ExpectPortsInStep(16, window_.handle());
}

} // namespace
} // namespace player_test
