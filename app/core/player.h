// The synchronised player: channel c of a section plays on engine port
// 101 + c into the pane the layout gives it; a thread keeps the playing
// channels in step at normal speed; modes, pauses and seeks apply to all
// channels at once; each recording's key-frame index is kept in a ".tqi"
// side file so that a second opening needs no index scan.
#pragma once

#include "app/core/play_mode.h"
#include "app/core/player_listener.h"
#include "app/core/video_window_control.h"
#include "platform/ui/critical_section.h"
#include "platform/ui/wide_string.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace kestrin {

constexpr std::uint32_t PORT_CHANNEL_BASE = 101;
constexpr int kPlayerChannels = 16;

// WM_PLAYING_FILE's block: a recording started (1) or stopped (0).
struct PlayingFileBlock
{
    ui::WideString path;
    int started;
};

// WM_VIDEO_TIME's block: the engine's video info of a channel's picture,
// with the run of the channel's file (CPlayer::IsCurrentRun).
struct VideoTimeBlock
{
    PLAY_VIDEO_INFO info;
    unsigned run;
};

class CPlayer
{
  public:
    // main_window receives the player's posted messages.
    CPlayer(IPlayerListener* listener, HWND main_window);
    ~CPlayer();
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    // The file-end and file-index callbacks on ports 101..116, once.
    void InstallFileCallbacks();
    void SetGridView(PlayerGridView* grid) { m_pGrid = grid; }
    void SetPaneWindow(int pane, HWND window);
    void SetFromVehicleDisk(bool vehicle) { m_bFromVehicleDisk = vehicle; }

    // 1 when at least one channel opened. What is still open is stopped and
    // closed first: the engine opens no port that is open.
    int OpenFile(const ui::WideString (&paths)[kPlayerChannels]);
    // The last OpenFile stopped because the vehicle disk is gone; the main
    // window has been told.
    bool LostDevice() const { return m_bLostDevice != 0; }
    // into_panes 1: pictures go to the panes' video areas; 0: no window.
    void Play(VideoWindowControl& control, int into_panes);
    // Plays what is open, as a new playback: in the mode the play bar shows,
    // or at normal speed where that mode plays backward or steps frames.
    // The mode it plays in, which the bar then shows.
    int PlayInMode(VideoWindowControl& control, int into_panes, int shown_mode);
    void CloseVideo(VideoWindowControl& control);
    void ClosePane(int channel);

    void SetPlayMode(int mode);
    void Pause(int paused);
    void AlignPanes();
    void QuickSearchPlay(float fraction);
    // out_time may be null.
    int SeekToPosition(int permille, SYSTEMTIME* out_time);
    void SeekToSecond(std::uint32_t seconds);
    int GetProgress(int* out_channel);

    // The engine's messages about a channel's file carry the run of its
    // opening: true while that file is still open. A message of an earlier
    // file of the port, or of one closed since, is stale.
    bool IsCurrentRun(std::uint32_t port, unsigned run) const;
    // run: the run WM_FILE_INDEX_READY carries; a stale one does nothing.
    void OnFileIndexReady(std::uint32_t port, unsigned run);
    // A channel 0..15, or -1 for every open channel.
    void CatchPicture(int channel);

    void SetVolume(int volume) { m_volume = volume; }
    int Volume() const { return m_volume; }
    void ApplyVolume();

    bool IsOpened(int channel) const;
    bool HasOpenChannel() const;
    // A channel's port whose close the engine refused: it still holds its file.
    bool HasRefusedClose() const;
    bool AllIndexesReady() const;
    bool IsRunning() const { return m_bRunning != 0; }
    int IdleCount() const { return m_idleCount; }
    int PlayMode() const { return m_playMode; }
    // The first channel's recording path that is not empty; null when none.
    const ui::WideString* FirstPath() const
    {
        for (const ui::WideString& path : m_paths)
            if (!path.IsEmpty())
                return &path;
        return nullptr;
    }

  private:
    static std::uint32_t Port(int channel) { return PORT_CHANNEL_BASE + static_cast<std::uint32_t>(channel); }
    // The channel of a channel port, or -1.
    static int ChannelOf(std::uint32_t port);
    // What the player's engine callbacks get as their user value: they
    // reach the player only while it exists (player_callbacks.cpp).
    void* CallbackUser() const { return reinterpret_cast<void*>(m_callbackId); }
    // Once it has returned, no engine callback reaches this player.
    void ForgetCallbacks();
    // On engine threads: a picture time or a fix, with the run of the file
    // that reported it.
    void PostVideoTime(std::uint32_t port, const PLAY_VIDEO_INFO& info);
    void ReportGpsFix(const GpsRecord& record, const PLAY_GPS_INFO* info, int channel, unsigned run);
    // Stops and closes every open channel; the panes stay as they are.
    void CloseChannels();
    // Closes the channel's port; false when the engine refused. A refused
    // close of an open port (its stop ran out of time) leaves the port open
    // until the channel's next opening closes it first; refused again, that
    // opening skips the channel.
    bool CloseChannelFile(int channel);
    // The channel's file-end callback, with a user value that names the
    // channel's run of now: the engine takes it when it decides the end,
    // so that a late call is still of the file that ended.
    void ArmFileEnd(int channel);
    // The channel's GPS callback, with a user value that names the channel's
    // run of now: a fix of a channel that no longer delivers GPS data is
    // dropped. False when the engine refused it.
    bool ArmGps(int channel);
    // From now on no fix is reported.
    void ForgetGpsSource();
    // The mode the next Play starts in; nothing is playing.
    void SetStartMode(int mode);
    // The smallest file time of the opened channels; false when none is open.
    bool ShortestFileTime(std::uint32_t* seconds) const;
    void StartSyncThread();
    void StopSyncThread();
    void JoinSyncThread();
    void RestartPanes();
    void PostPlayingFile(int channel, int started);
    void SetStatusText(const wchar_t* key);
    ui::WideString SidePath(int channel) const;
    bool LoadSideFile(int channel);
    void StoreSideFile(int channel);
    static DWORD WINAPI Synchronous(void* player);
    void SynchronousLoop();

    static void __stdcall OnPlayerFileEnd(std::uint32_t port, void* user);
    static void __stdcall OnPlayerFileIndexDone(std::uint32_t port, void* user, std::uint32_t ready);
    static void __stdcall OnPlayerVideoInfo(std::uint32_t port, const PLAY_VIDEO_INFO* info, void* user);
    static void __stdcall OnPlayerGps(const std::uint8_t* data, const PLAY_GPS_INFO* info, void* user);

    std::uintptr_t m_callbackId = 0;
    HANDLE m_hSyncThread = nullptr;
    std::vector<std::uint32_t> m_ports;
    ui::CriticalSection m_lock;
    int m_opened[kPlayerChannels] = {};
    int m_indexReady[kPlayerChannels] = {};
    int m_playing[kPlayerChannels] = {};
    // The engine refused the channel's last close: its port is still open.
    bool m_closeRefused[kPlayerChannels] = {};
    // The run of each channel's file, read by the engine callbacks.
    std::atomic<unsigned> m_run[kPlayerChannels] = {};
    unsigned m_lastRun = 0;
    int m_bLostDevice = 0;
    IPlayerListener* m_pListener;
    HWND m_mainWindow;
    PlayerGridView* m_pGrid = nullptr;
    ui::WideString m_paths[kPlayerChannels];
    HWND m_paneWnd[kPlayerChannels] = {};
    int m_idleCount = kPlayerChannels;
    std::atomic<int> m_bRunning{0};
    std::atomic<int> m_bSyncOn{1};
    int m_bReverse = 0;
    int m_bModeReapplied = 0;
    int m_bPaused = 0;
    int m_bFrameStep = 0;
    int m_playMode = kNormalPlayMode;
    int m_bFromVehicleDisk = 0;
    int m_volume = -1;
};

} // namespace kestrin
