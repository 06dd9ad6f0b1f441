// The player's modes and seeks against the journal engine: the
// synchronisation thread at normal speed, fast modes, aligning and seeking.
#include "app/core/app_messages.h"
#include "app/core/language.h"
#include "engine_journal.h"
#include "player_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace player_test;
using kestrin::CPlayer;

class PlayerModes : public ::testing::Test, public PlayerBench
{
  protected:
    void SetUp() override
    {
        FAKE_Reset();
        TakeJournal();
        FAKE_SetResult("PLAY_GetFileTime", 600);
        player.InstallFileCallbacks();
        for (int pane = 0; pane < 16; ++pane)
            player.SetPaneWindow(pane, RecordingControl::PaneWindow(pane));
        ASSERT_EQ(player.OpenFile(paths), 1);
        player.Play(control, 1);
    }
    void TearDown() override
    {
        player.CloseVideo(control);
        main.Take();
        FAKE_Reset();
    }
    void AllIndexesBuilt()
    {
        for (std::uint32_t port : {102u, 105u, 108u})
            IndexBuilt(port);
    }
    // True once no PLAY_Synchronous came for 100 ms (within 5 s).
    static bool SynchronisationStops()
    {
        for (int waited = 0; waited < 5000; waited += 100) {
            TakeJournal();
            Sleep(100);
            if (Lines(TakeJournal(), "PLAY_Synchronous").empty())
                return true;
        }
        return false;
    }
};

TEST_F(PlayerModes, NormalSpeedSynchronisesTheStartedPorts)
{
    const std::vector<std::string> calls = WaitForLines("PLAY_Synchronous", 5);
    ASSERT_GE(calls.size(), 5u);
    for (const std::string& call : calls)
        EXPECT_EQ(call, "PLAY_Synchronous(102,105,108)");
}

TEST_F(PlayerModes, FastStopsTheThreadAndNormalSpeedAlignsAndRestartsIt)
{
    ASSERT_FALSE(WaitForLines("PLAY_Synchronous", 1).empty());
    AllIndexesBuilt();
    TakeJournal();
    player.SetPlayMode(1041);
    EXPECT_EQ(Lines(TakeJournal(), "PLAY_Fast").size(), 32u); // two passes over 101..116
    EXPECT_TRUE(SynchronisationStops());

    FAKE_SetResult("PLAY_GetPlayedTimeEx", 0); // 102 has not played yet
    FAKE_SetPortResult("PLAY_GetPlayedTimeEx", 105, 42000);
    player.SetPlayMode(1023);
    const std::string journal = TakeJournal();
    const std::vector<std::string> aligned = Lines(journal, "PLAY_SetPlayedTimeEx");
    ASSERT_EQ(aligned.size(), 16u);
    EXPECT_EQ(aligned[0], "PLAY_SetPlayedTimeEx(101,42000)");
    EXPECT_EQ(aligned[15], "PLAY_SetPlayedTimeEx(116,42000)");
    // The replay of each started port into its pane comes first.
    EXPECT_LT(journal.find("PLAY_Play(102,1001)"), journal.find("PLAY_SetPlayedTimeEx"));
    EXPECT_FALSE(WaitForLines("PLAY_Synchronous", 3).empty());
}

TEST_F(PlayerModes, FrameSteppingThenFastPausesFirst)
{
    AllIndexesBuilt();
    player.SetPlayMode(1019);
    TakeJournal();
    player.SetPlayMode(1041);
    const std::string journal = TakeJournal();
    ASSERT_NE(journal.find("PLAY_Pause(116,1)"), std::string::npos);
    EXPECT_LT(journal.find("PLAY_Pause(116,1)"), journal.find("PLAY_Fast(101)"));
}

// A new playback (closed, set to normal speed while nothing plays, started)
// after any other mode keeps its channels in step, and its next mode
// pauses nothing.
TEST_F(PlayerModes, ANewPlaybackAfterAnyModeStartsInStepWithoutAPause)
{
    struct Case
    {
        int mode;
        const char* name;
    };
    for (const Case& c : {Case{1041, "fast"}, Case{1050, "slow"}, Case{1047, "reverse"}, Case{1019, "frame step"},
                          Case{1018, "frame back"}, Case{1044, "key frames"}}) {
        player.SetPlayMode(c.mode);
        player.CloseVideo(control);
        ASSERT_EQ(player.OpenFile(paths), 1);
        player.SetPlayMode(1023);
        TakeJournal();
        player.Play(control, 1);
        EXPECT_GE(WaitForLines("PLAY_Synchronous", 3).size(), 3u) << c.name;
        player.SetPlayMode(1041);
        EXPECT_TRUE(Lines(TakeJournal(), "PLAY_Pause").empty()) << c.name;
    }
}

// Key frames chosen while nothing plays, after a reverse playback: the next
// playback applies them once its indexes are ready.
TEST_F(PlayerModes, AModeChosenAfterReversePlayIsAppliedOnceTheIndexesAreReady)
{
    AllIndexesBuilt();
    player.SetPlayMode(1047);
    player.CloseVideo(control);
    ASSERT_EQ(player.OpenFile(paths), 1);
    player.SetPlayMode(1044);
    player.Play(control, 1);
    TakeJournal();
    AllIndexesBuilt();
    EXPECT_EQ(Lines(TakeJournal(), "PLAY_PlayIFrame").size(), 16u);
}

TEST_F(PlayerModes, SeekingToAPermilleOfTheFirstChannel)
{
    AllIndexesBuilt();
    TakeJournal();
    SYSTEMTIME at{};
    ASSERT_EQ(player.SeekToPosition(500, &at), 1);
    const std::vector<std::string> seeks = Lines(TakeJournal(), "PLAY_SetPlayedTimeEx");
    ASSERT_EQ(seeks.size(), 3u);
    EXPECT_EQ(seeks[0], "PLAY_SetPlayedTimeEx(102,300000)");
    EXPECT_EQ(seeks[2], "PLAY_SetPlayedTimeEx(108,300000)");
    // The file starts at 2026-03-04 05:06:07 in the journal engine.
    EXPECT_EQ(at.wYear, 2026);
    EXPECT_EQ(at.wHour, 5);
    EXPECT_EQ(at.wMinute, 11);
    EXPECT_EQ(at.wSecond, 7);

    FAKE_SetPortResult("PLAY_GetFileTime", 108, 200); // shorter than the target
    EXPECT_EQ(player.SeekToPosition(500, nullptr), 0);
    EXPECT_TRUE(Lines(TakeJournal(), "PLAY_SetPlayedTimeEx").empty());
}

TEST_F(PlayerModes, SeeksWaitForTheIndexes)
{
    EXPECT_EQ(player.SeekToPosition(500, nullptr), 0);
    EXPECT_TRUE(Lines(TakeJournal(), "PLAY_SetPlayedTimeEx").empty());
}

TEST_F(PlayerModes, AQuickSeekGoesToTheFractionOfTheShortestChannel)
{
    AllIndexesBuilt();
    FAKE_SetPortResult("PLAY_GetFileTime", 105, 400);
    TakeJournal();
    player.QuickSearchPlay(0.25f);
    const std::string journal = TakeJournal();
    const std::vector<std::string> seeks = Lines(journal, "PLAY_SetPlayedTimeEx");
    ASSERT_EQ(seeks.size(), 3u);
    EXPECT_EQ(seeks[0], "PLAY_SetPlayedTimeEx(102,100000)");
    EXPECT_EQ(Lines(journal, "PLAY_ResetBuffer").size(), 12u); // four buffers of each port
    EXPECT_EQ(Lines(journal, "PLAY_Play").size(), 3u);
}

// The timer that answers the player's information box, and whether it saw it.
bool g_infoBoxSeen = false;
int g_infoBoxTicks = 0;
void CALLBACK CloseInfoBox(HWND, UINT, UINT_PTR, DWORD)
{
    if (HWND box = FindWindowW(L"#32770", L"Information")) {
        g_infoBoxSeen = true;
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    } else if (++g_infoBoxTicks > 100) { // a box of another title: close it, the test fails
        if (HWND other = FindWindowW(L"#32770", nullptr))
            PostMessageW(other, WM_COMMAND, IDCANCEL, 0);
    }
}

TEST_F(PlayerModes, AQuickSeekBeforeTheIndexesTellsTheUserAndRestartsThePanes)
{
    kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
    TakeJournal();
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CloseInfoBox);
    player.QuickSearchPlay(0.5f);
    KillTimer(nullptr, timer);
    kestrin::SetCurrentLanguage(kestrin::kLanguageChinese);
    EXPECT_TRUE(g_infoBoxSeen);
    const std::string journal = TakeJournal();
    EXPECT_TRUE(Lines(journal, "PLAY_SetPlayedTimeEx").empty());
    EXPECT_EQ(Lines(journal, "PLAY_Play").size(), 3u);
}

TEST_F(PlayerModes, ProgressOfTheFirstPlayingChannel)
{
    FAKE_SetPortResult("PLAY_GetPlayedTimeEx", 102, 150000);
    int channel = -1;
    EXPECT_EQ(player.GetProgress(&channel), 250);
    EXPECT_EQ(channel, 1);
}

} // namespace
