// What the player's tests share: the journal, a recording control, a main
// window whose posted messages the tests collect, and a scratch folder.
#pragma once

#include "app/core/player.h"
#include "app/core/video_window_control.h"
#include "player_scaffold.h"

#include <windows.h>

#include <string>
#include <vector>

namespace player_test {

// The journal since the last take.
std::string TakeJournal();
// The journal's lines that begin with call + "(".
std::vector<std::string> Lines(const std::string& journal, const std::string& call);
// Takes the journal until it holds count lines of call, or 5 s pass.
std::vector<std::string> WaitForLines(const std::string& call, std::size_t count);

// The video-window control as the player sees it, recording each call.
class RecordingControl : public kestrin::VideoWindowControl
{
  public:
    std::vector<std::string> calls;
    int selected = 0;
    int sound_on[16] = {};
    static HWND PaneWindow(int pane) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1000 + pane)); }

    void SetWindowCount(int count) override;
    void SetPaneButton(int pane, int button, int state) override;
    int GetPaneButton(int pane, int button) override;
    void SetSinglePane(bool on) override;
    int GetDisplayState() override { return 0; }
    int GetSelectedPane() override { return selected; }
    HWND GetPaneWindow(int pane) override { return PaneWindow(pane); }
    void SetPaneIdle(int pane, bool idle) override;
    void SetZoomMode(int pane, int mode) override;
    void RefreshPane(int pane) override;
    void Repaint() override { calls.push_back("Repaint"); }
};

class RecordingGrid : public kestrin::PlayerGridView
{
  public:
    std::vector<std::wstring> status;
    int zoom_cleared = 0;
    void SetStatusText(const wchar_t* text) override { status.push_back(text); }
    void ClearZoom(int) override { ++zoom_cleared; }
};

class RecordingListener : public kestrin::IPlayerListener
{
  public:
    std::vector<std::uint32_t> ends;
    std::vector<unsigned> end_runs;
    std::vector<kestrin::GpsFix> fixes;
    void OnFileEnd(std::uint32_t port, unsigned run) override
    {
        ends.push_back(port);
        end_runs.push_back(run);
    }
    void OnGpsData(std::unique_ptr<kestrin::GpsFix> fix, const PLAY_GPS_INFO*) override
    {
        fixes.push_back(*fix);
    }
};

// A player with its main window, listener, control and grid, and a section
// of the 0-based channels 1, 4 and 7 ("ch<n>_drive.tqv") in a scratch folder.
// Tests install the player's file callbacks once the journal is reset.
struct PlayerBench
{
    PlayerBench();
    // The engine's index callback of a port, and the main window passing
    // its message on.
    void IndexBuilt(std::uint32_t port);
    // Passes the index messages on as the main window does.
    void Deliver(const std::vector<MSG>& messages);
    ScratchFolder scratch;
    MainWindow main;
    RecordingListener listener;
    RecordingControl control;
    RecordingGrid grid;
    kestrin::CPlayer player{&listener, main.Handle()};
    ui::WideString paths[16];
};

// A 40-byte index blob (a header and one entry) whose bytes count up.
std::vector<unsigned char> IndexBlob(unsigned char first);
std::string Hex(const std::vector<unsigned char>& bytes);

} // namespace player_test
