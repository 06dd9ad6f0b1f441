// The video grid dialog with the video-window control, driven by posted
// mouse messages: zoom rectangles, pane numbers out of range, the sound
// following the selection and the single-pane display.
#include "app/dialogs/video_group_dlg.h"
#include "engine_journal.h"
#include "platform/casement/pane_layout.h"
#include "player_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace player_test;

void Mouse(HWND window, UINT message, int x, int y)
{
    PostMessageW(window, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    Pump(30);
}

void Click(HWND window, int x, int y)
{
    Mouse(window, WM_LBUTTONDOWN, x, y);
    Mouse(window, WM_LBUTTONUP, x, y);
}

std::string HexHandle(HWND window)
{
    char text[32];
    std::snprintf(text, sizeof text, "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
    return text;
}

class VideoGroup : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(ui::InitControlHosting()));
        FAKE_Reset();
        TakeJournal();
        bench.player.InstallFileCallbacks();
        parent = CreateWindowExW(0, L"STATIC", L"grid", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 660,
                                 500, nullptr, nullptr, nullptr, nullptr);
        owner.main = parent;
        ASSERT_TRUE(dialog.Create(parent));
        ASSERT_NE(dialog.VideoWindow().GetPaneWindow(0), nullptr) << "the video-window control was not made";
        bench.player.SetGridView(&dialog);
        dialog.SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER);
        dialog.ShowWindow(SW_SHOW);
        Pump(100);
    }
    void TearDown() override
    {
        bench.player.CloseVideo(dialog.VideoWindow());
        dialog.DestroyWindow();
        DestroyWindow(parent);
        bench.main.Take();
        FAKE_Reset();
        ui::EndControlHosting();
    }
    // Opens and plays the given channels into their panes (pane p shows
    // channel p in the shipped layout).
    void PlayChannels(std::initializer_list<int> channels)
    {
        ui::WideString paths[16];
        for (int c : channels)
            paths[c] = bench.paths[1].str() + std::to_wstring(c);
        ASSERT_EQ(bench.player.OpenFile(paths), 1);
        bench.player.Play(dialog.VideoWindow(), 1);
        Pump(50);
        TakeJournal();
    }
    HWND Video(int pane) { return dialog.VideoWindow().GetPaneWindow(pane); }
    // Presses a strip button (0 sound, 1 snapshot, 2 zoom, 3 close) of a pane.
    void PressButton(int pane, int index)
    {
        HWND strip = GetParent(Video(pane));
        RECT client;
        GetClientRect(strip, &client);
        const casement::PaneRect r = casement::StripButtonRect(index, client.right);
        Click(strip, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    PlayerBench bench;
    GridOwner owner;
    kestrin::CSliceUp slice{nullptr};
    kestrin::CVideoGroupDlg dialog{&owner, &bench.player, &slice};
    HWND parent = nullptr;
};

TEST_F(VideoGroup, AZoomRectangleDraggedRightToLeftIsOrderedAndScaled)
{
    PlayChannels({0});
    FAKE_SetPictureSize(704, 576);
    PressButton(0, 2); // zoom mode on
    HWND video = Video(0);
    RECT client;
    GetClientRect(video, &client);
    ASSERT_GT(client.right, 60);
    ASSERT_GT(client.bottom, 60);
    const int x1 = client.right - 20, y1 = client.bottom - 20, x2 = 20, y2 = 30;
    Mouse(video, WM_LBUTTONDOWN, x1, y1);
    Mouse(video, WM_MOUSEMOVE, x2, y2);
    Mouse(video, WM_LBUTTONUP, x2, y2);
    const std::string journal = TakeJournal();
    char expected[160];
    std::snprintf(expected, sizeof expected, "PLAY_SetDisplayRegion(101,0,%ld,%ld,%ld,%ld,%s,1)",
                  x2 * 704L / client.right, y2 * 576L / client.bottom, x1 * 704L / client.right,
                  y1 * 576L / client.bottom, HexHandle(video).c_str());
    EXPECT_EQ(Lines(journal, "PLAY_SetDisplayRegion"), std::vector<std::string>{expected}) << journal;
    EXPECT_EQ(Lines(journal, "PLAY_RefreshPlayEx"), std::vector<std::string>{"PLAY_RefreshPlayEx(101,0)"});

    // Zoom off shows the whole picture again.
    PressButton(0, 2);
    EXPECT_EQ(Lines(TakeJournal(), "PLAY_SetDisplayRegion"),
              std::vector<std::string>{"PLAY_SetDisplayRegion(101,0,null," + HexHandle(video) + ",1)"});
}

TEST_F(VideoGroup, PanesOutOfRangeAreIgnored)
{
    PlayChannels({0});
    for (int pane : {16, -1, 1000}) {
        for (int button : {1, 2, 5, 7})
            dialog.OnPaneButton(pane, button, 1);
        dialog.OnZoomRect(pane, 10, 10, 50, 50);
    }
    EXPECT_TRUE(Lines(TakeJournal(), "PLAY_SetDisplayRegion").empty());
    EXPECT_EQ(bench.player.IdleCount(), 15);
}

TEST_F(VideoGroup, SoundFollowsTheSelectedPane)
{
    PlayChannels({0, 1});
    PressButton(1, 0); // sound on in pane 1, which it selects
    Click(Video(0), 30, 30);
    Click(Video(1), 30, 30);
    std::vector<std::string> sound = Lines(TakeJournal(), "PLAY_PlaySound");
    EXPECT_EQ(sound, (std::vector<std::string>{"PLAY_PlaySound(102)", "PLAY_PlaySound(102)"}));
    Click(Video(0), 30, 30);
    EXPECT_EQ(Lines(TakeJournal(), "PLAY_StopSound").size(), 1u);
}

// The close button ends its pane's channel and switches its sound off; the
// sound button of a pane without an open channel then only switches off.
TEST_F(VideoGroup, TheCloseButtonEndsThePaneAndItsSoundButtonThenOnlySwitchesOff)
{
    PlayChannels({0, 1});
    PressButton(1, 0); // sound on
    ASSERT_EQ(Lines(TakeJournal(), "PLAY_PlaySound"), std::vector<std::string>{"PLAY_PlaySound(102)"});
    PressButton(1, 3); // close
    std::string journal = TakeJournal();
    EXPECT_EQ(Lines(journal, "PLAY_Stop"), std::vector<std::string>{"PLAY_Stop(102)"});
    EXPECT_EQ(Lines(journal, "PLAY_CloseFile"), std::vector<std::string>{"PLAY_CloseFile(102)"});
    EXPECT_EQ(bench.player.IdleCount(), 15);
    EXPECT_FALSE(bench.player.IsOpened(1));

    PressButton(1, 0); // on a closed pane
    PressButton(5, 0); // on a pane that never played
    PressButton(5, 3);
    journal = TakeJournal();
    for (const char* call : {"PLAY_PlaySound", "PLAY_StopSound", "PLAY_Stop", "PLAY_CloseFile"})
        EXPECT_TRUE(Lines(journal, call).empty()) << journal;
    EXPECT_EQ(bench.player.IdleCount(), 15);

    // A channel that ended with its sound on: the button switches the sound
    // off, so the channel's next playback in that pane is silent.
    PressButton(0, 0);
    bench.player.ClosePane(0);
    PressButton(0, 0);
    TakeJournal();
    ui::WideString paths[16];
    paths[0] = bench.paths[1].str() + L"0";
    ASSERT_EQ(bench.player.OpenFile(paths), 1);
    bench.player.Play(dialog.VideoWindow(), 1);
    Click(Video(0), 30, 30);
    journal = TakeJournal();
    EXPECT_TRUE(Lines(journal, "PLAY_PlaySound").empty()) << journal;
}

TEST_F(VideoGroup, ChannelsRestartIntoTheirPanesAfterAModeChange)
{
    PlayChannels({0, 3});
    bench.player.SetPlayMode(1041);
    bench.player.SetPlayMode(1023);
    EXPECT_EQ(Lines(TakeJournal(), "PLAY_Play"),
              (std::vector<std::string>{"PLAY_Play(101," + HexHandle(Video(0)) + ")",
                                        "PLAY_Play(104," + HexHandle(Video(3)) + ")"}));
}

TEST_F(VideoGroup, ADoubleClickedThumbnailOfAPcRecordingPlaysFromItsSecond)
{
    const std::vector<unsigned char> blob = IndexBlob(0x30);
    FAKE_SetRefBlob(blob.data(), static_cast<std::uint32_t>(blob.size()));
    FAKE_SetResult("PLAY_GetFileTime", 400);
    const ui::WideString recording = bench.paths[1];
    slice.SetRecording(SYSTEMTIME{}, recording, false);
    slice.SetCount(4);
    HWND windows[16] = {};
    ASSERT_EQ(slice.Start(0, 100, windows, 0, 400), 1);
    ASSERT_EQ(WaitForLines("PLAY_OpenFile", 1).size(), 1u);
    FAKE_FireFileRef(kestrin::PORT_THUMBNAIL, 1);
    ASSERT_EQ(WaitForLines("PLAY_PlayAllTime", 1).size(), 1u);
    FAKE_FireDecode(4, 16, 16);

    ui::WideString played;
    owner.play_recording = [&](const ui::WideString& path) {
        played = path;
        ui::WideString paths[16];
        paths[0] = path;
        bench.player.OpenFile(paths);
    };
    Mouse(Video(2), WM_LBUTTONDBLCLK, 30, 30); // selects thumbnail 2 and chooses it
    EXPECT_FALSE(slice.IsActive());
    EXPECT_EQ(played, recording);
    const std::vector<std::string> seeks = Lines(TakeJournal(), "PLAY_SetPlayedTimeEx");
    ASSERT_EQ(seeks.size(), 16u);
    EXPECT_EQ(seeks[0], "PLAY_SetPlayedTimeEx(101,200000)");
}

TEST_F(VideoGroup, ADoubleClickTogglesTheSinglePane)
{
    Mouse(Video(2), WM_LBUTTONDBLCLK, 30, 30);
    EXPECT_EQ(dialog.VideoWindow().GetDisplayState(), 1);
    Mouse(Video(2), WM_LBUTTONDBLCLK, 30, 30);
    EXPECT_EQ(dialog.VideoWindow().GetDisplayState(), 0);
}

// Escape and Enter in a pane never reach the dialog's default buttons; in
// full screen they leave it.
TEST_F(VideoGroup, EscapeAndEnterAreSwallowedAndLeaveFullScreen)
{
    const auto key = [&](WPARAM code) {
        MSG msg{Video(0), WM_KEYDOWN, code, 0, 0, {}};
        return ui::Window::WalkPreTranslateTree(&msg);
    };
    owner.maximised = true;
    EXPECT_TRUE(key(VK_ESCAPE));
    EXPECT_FALSE(owner.maximised);
    EXPECT_TRUE(key(VK_RETURN));
    EXPECT_FALSE(owner.maximised); // not in full screen: nothing to leave
    owner.maximised = true;
    EXPECT_TRUE(key(VK_RETURN));
    EXPECT_FALSE(owner.maximised);
}

} // namespace
