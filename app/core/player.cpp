/*
 * Drives one engine port per channel: OpenFile opens the files, Play plays each one into the pane
 * the layout gives it, and CloseChannels or ClosePane stop them. Per-channel arrays track open,
 * playing, index-ready and close-refused state. m_run stamps each file with a fresh number, so
 * IsCurrentRun can tell an old file's reports apart. m_ports, guarded by m_lock, lists the playing
 * ports for the synchronisation thread. That thread calls PLAY_Synchronous every 10 ms while
 * m_bRunning and m_bSyncOn are both set, and SetPlayMode switches between it and the mode's engine
 * calls.
 */
#include "app/core/player.h"

#include "app/core/ansi_text.h"
#include "app/core/app_messages.h"
#include "app/core/play_mode_command.h"
#include "app/core/posted_block.h"
#include "app/core/settings.h"
#include "engine/core/api/play_api.h"
#include "platform/scrivel/scrivel.h"

#include <algorithm>
#include <memory>

namespace kestrin {

namespace {

constexpr int kFrameBackMode = 1018;

} // namespace

CPlayer::~CPlayer()
{
    // First: no engine callback may reach the player once it is going.
    ForgetCallbacks();
    // The thread reads m_ports under m_lock, so it is joined before those members are destroyed.
    StopSyncThread();
}

void CPlayer::InstallFileCallbacks()
{
    for (int c = 0; c < kPlayerChannels; ++c) {
        PLAY_SetFileEndCallBack(Port(c), &CPlayer::OnPlayerFileEnd, CallbackUser());
        PLAY_SetFileRefCallBackEx(Port(c), &CPlayer::OnPlayerFileIndexDone, CallbackUser());
    }
}

int CPlayer::ChannelOf(std::uint32_t port)
{
    // Ports outside PORT_CHANNEL_BASE to PORT_CHANNEL_BASE+kPlayerChannels-1 give -1.
    // PORT_CHANNEL_BASE+3 gives 3.
    if (port < PORT_CHANNEL_BASE || port >= PORT_CHANNEL_BASE + kPlayerChannels)
        return -1;
    return static_cast<int>(port - PORT_CHANNEL_BASE);
}

bool CPlayer::IsCurrentRun(std::uint32_t port, unsigned run) const
{
    const int channel = ChannelOf(port);
    // A closed channel, or a run number other than the channel's latest one, marks the report as
    // stale.
    return channel >= 0 && m_opened[channel] && m_run[channel].load() == run;
}

void CPlayer::SetPaneWindow(int pane, HWND window)
{
    if (pane >= 0 && pane < kPlayerChannels)
        m_paneWnd[pane] = window;
}

bool CPlayer::IsOpened(int channel) const
{
    return channel >= 0 && channel < kPlayerChannels && m_opened[channel];
}

bool CPlayer::HasOpenChannel() const
{
    return std::any_of(std::begin(m_opened), std::end(m_opened), [](int opened) { return opened != 0; });
}

bool CPlayer::HasRefusedClose() const
{
    return std::any_of(std::begin(m_closeRefused), std::end(m_closeRefused),
                       [](bool refused) { return refused; });
}

bool CPlayer::AllIndexesReady() const
{
    return std::all_of(std::begin(m_indexReady), std::end(m_indexReady),
                       [](int ready) { return ready != 0; });
}

void CPlayer::SetStatusText(const wchar_t* key)
{
    if (m_pGrid)
        m_pGrid->SetStatusText(LoadText(key));
}

void CPlayer::PostVideoTime(std::uint32_t port, const PLAY_VIDEO_INFO& info)
{
    const int channel = ChannelOf(port);
    // The block carries the channel's run number at the time of posting.
    if (channel >= 0)
        PostHeapBlock(m_mainWindow, WM_VIDEO_TIME, port,
                      std::unique_ptr<VideoTimeBlock>(new VideoTimeBlock{info, m_run[channel].load()}));
}

void CPlayer::ReportGpsFix(const GpsRecord& record, const PLAY_GPS_INFO* info, int channel, unsigned run)
{
    if (m_pListener)
        m_pListener->OnGpsData(std::unique_ptr<GpsFix>(new GpsFix{record, Port(channel), run}), info);
}

void CPlayer::PostPlayingFile(int channel, int started)
{
    if (m_paths[channel].IsEmpty())
        return;
    PostHeapBlock(m_mainWindow, WM_PLAYING_FILE, 0,
                  std::unique_ptr<PlayingFileBlock>(new PlayingFileBlock{m_paths[channel], started}));
}

int CPlayer::OpenFile(const ui::WideString (&paths)[kPlayerChannels])
{
    // Everything open is closed first. The result is 1 when at least one channel opened, and 0
    // when none did or the device was lost.
    CloseChannels();
    m_bModeReapplied = 0;
    m_bLostDevice = 0;
    int result = 0;
    for (int c = 0; c < kPlayerChannels; ++c) {
        m_opened[c] = 0;
        m_indexReady[c] = 0;
        m_paths[c] = paths[c];
        if (m_paths[c].IsEmpty()) {
            // A channel with no file counts as indexed, so AllIndexesReady is not held up.
            m_indexReady[c] = 1;
            continue;
        }
        // The close destroys what the port holds: the index goes in after it.
        // What the old file reports inside the close still carries its run.
        if (m_closeRefused[c] && !CloseChannelFile(c)) {
            // The old file's stop still runs: its port stays as it is.
            WriteLogA(3, "", "CPlayer::OpenFile", "Channel:%d PLAY_CloseFile failed again", c);
            m_indexReady[c] = 1;
            continue;
        }
        // Before the engine can report anything about the new file.
        m_run[c] = ++m_lastRun;
        ArmFileEnd(c);
        // A side file that loads marks the channel ready at once. Each failure path below sets 1,
        // so only an opened file can leave it at 0.
        m_indexReady[c] = LoadSideFile(c) ? 1 : 0;
        const std::string path = WideToAnsi(m_paths[c]);
        if (PLAY_OpenFile(Port(c), path.c_str())) {
            m_opened[c] = 1;
            result = 1;
            continue;
        }
        // Read before any other call can change it: it tells why the open failed.
        const DWORD system_error = GetLastError();
        const std::uint32_t engine_error = PLAY_GetLastError(Port(c));
        const bool closed = CloseChannelFile(c);
        WriteLogA(3, "", "CPlayer::OpenFile",
                  "PLAY_OpenFile failed:%s, %d, LastError:%d, PLAY_GetLastError:%d", path.c_str(),
                  static_cast<int>(closed), static_cast<int>(system_error), static_cast<int>(engine_error));
        // These two errors end the whole open with 0, even after earlier channels opened. Later
        // channels keep the state CloseChannels left them in and keep their old paths.
        if (system_error == ERROR_DEV_NOT_EXIST || system_error == ERROR_INVALID_HANDLE) {
            PostMessageW(m_mainWindow, WM_DEVICE_STATE, 1, 0); // the vehicle disk is gone
            m_bLostDevice = 1;
            return 0;
        }
        m_indexReady[c] = 1;
    }
    return result;
}

void CPlayer::Play(VideoWindowControl& control, int into_panes)
{
    // -1 leaves the control's window count as it is.
    const int count = GetLayoutWindowCount();
    if (count != -1)
        control.SetWindowCount(count);
    // Only the first channel that takes it delivers GPS data.
    bool gps_armed = false;
    // The search stops at the first open channel whose ArmGps succeeds. A channel whose arming
    // fails lets it move on.
    for (int c = 0; c < kPlayerChannels && !gps_armed; ++c)
        gps_armed = m_opened[c] && ArmGps(c);

    // Starts at kPlayerChannels and drops by one for each channel that starts playing; ClosePane
    // adds it back.
    m_idleCount = kPlayerChannels;
    bool first = true;
    for (int c = 0; c < kPlayerChannels; ++c) {
        control.SetPaneButton(c, kPaneZoomButton, 0);
        if (m_pGrid)
            m_pGrid->ClearZoom(c);
        m_playing[c] = 0;
        if (!m_opened[c]) {
            m_indexReady[c] = 1;
            continue;
        }
        const int pane = GetChannelWindow(c);
        // A channel the layout puts in no pane stays open but does not play.
        if (pane < 0 || pane >= kPlayerChannels)
            continue;
        // With into_panes 0 the port plays without a window and its pane is marked idle.
        HWND window = into_panes ? control.GetPaneWindow(pane) : nullptr;
        if (!PLAY_Play(Port(c), window)) {
            WriteLogA(3, "", "CPlayer::Play", "PLAY_Play failed:%s", WideToAnsi(m_paths[c]).c_str());
            CloseChannelFile(c);
            m_opened[c] = 0;
            m_indexReady[c] = 1; // nothing left to index
            continue;
        }
        control.SetPaneIdle(pane, into_panes == 0);
        m_playing[c] = 1;
        // Sound starts only on the selected pane, and only when its sound button is on.
        if (control.GetPaneButton(pane, kPaneSoundButton) && control.GetSelectedPane() == pane) {
            PLAY_PlaySound(Port(c));
            ApplyVolume();
        }
        if (first)
            SetStatusText(L"DefCreating");
        first = false;
        PostPlayingFile(c, 1);
        --m_idleCount;
        PLAY_SetVideoInfoCallBack(Port(c), &CPlayer::OnPlayerVideoInfo, CallbackUser());
        m_bRunning = 1;
        // The synchronisation thread reads m_ports under the same lock.
        ui::CriticalSectionLock hold(m_lock);
        m_ports.push_back(Port(c));
    }
    // Only normal speed keeps the channels in step by thread; the other modes rely on engine
    // calls.
    if (m_bRunning && m_playMode == kNormalPlayMode)
        StartSyncThread();
    // Of the modes StartingPlayMode leaves, only the fast ones are applied again here. Slow and
    // key-frame modes are not.
    if (m_playMode == 1131 || m_playMode == 1041 || m_playMode == 1042 || m_playMode == 1043)
        CPlayModeCommand::GetInstance()->Apply(m_playMode);
    control.Repaint();
}

int CPlayer::PlayInMode(VideoWindowControl& control, int into_panes, int shown_mode)
{
    // A shown 1048 starts at 1023, while a shown 1042 stays 1042.
    const int mode = StartingPlayMode(shown_mode);
    SetStartMode(mode);
    Play(control, into_panes);
    return mode;
}

void CPlayer::CloseVideo(VideoWindowControl& control)
{
    CloseChannels();
    for (int c = 0; c < kPlayerChannels; ++c) {
        control.SetPaneIdle(c, true);
        control.RefreshPane(c);
    }
    SetStatusText(L"");
}

void CPlayer::CloseChannels()
{
    // The thread is joined first, so PLAY_Synchronous no longer runs while the ports below are
    // stopped and closed.
    StopSyncThread();
    {
        ui::CriticalSectionLock hold(m_lock);
        m_ports.clear();
    }
    m_bRunning = 0;
    ForgetGpsSource();
    for (int c = 0; c < kPlayerChannels; ++c) {
        if (m_opened[c]) {
            if (m_playing[c])
                PostPlayingFile(c, 0);
            const std::uint32_t stopped = PLAY_Stop(Port(c));
            const bool closed = CloseChannelFile(c);
            if (!stopped || !closed)
                WriteLogA(3, "", "CPlayer::CloseVideo", "Channel:%d PLAY_Stop or PLAY_CloseFile failed", c);
        }
        m_opened[c] = 0;
        m_indexReady[c] = 1;
        m_playing[c] = 0;
    }
}

bool CPlayer::CloseChannelFile(int channel)
{
    const bool closed = PLAY_CloseFile(Port(channel)) != 0;
    // Set only when the close fails on a channel that was open or already refused. After a failed
    // open, m_opened is 0, so a failed close there does not mark it.
    m_closeRefused[channel] = !closed && (m_opened[channel] || m_closeRefused[channel]);
    return closed;
}

void CPlayer::ClosePane(int channel)
{
    if (channel < 0 || channel >= kPlayerChannels)
        return;
    if (m_playing[channel])
        PostPlayingFile(channel, 0);
    {
        ui::CriticalSectionLock hold(m_lock);
        // The port leaves the synchronisation list under the lock before it is stopped.
        m_ports.erase(std::remove(m_ports.begin(), m_ports.end(), Port(channel)), m_ports.end());
    }
    PLAY_Stop(Port(channel));
    CloseChannelFile(channel);
    // Only a pane that was playing becomes idle, so the count never passes 16.
    if (m_playing[channel])
        ++m_idleCount;
    m_opened[channel] = 0;
    m_indexReady[channel] = 1;
    m_playing[channel] = 0;
}

void CPlayer::RestartPanes()
{
    // Each open channel plays again into the window that SetPaneWindow stored for its layout pane.
    for (int c = 0; c < kPlayerChannels; ++c) {
        const int pane = GetChannelWindow(c);
        if (m_opened[c] && pane >= 0 && pane < kPlayerChannels)
            PLAY_Play(Port(c), m_paneWnd[pane]);
    }
}

// The next start runs in step only at normal speed; the last playback's
// frame step or reverse play would outlive it otherwise.
void CPlayer::SetStartMode(int mode)
{
    m_playMode = mode;
    m_bSyncOn = mode == kNormalPlayMode ? 1 : 0;
    m_bFrameStep = IsFrameStepMode(mode) ? 1 : 0;
    m_bReverse = 0; // not applied yet: the indexes apply it
}

void CPlayer::SetPlayMode(int mode)
{
    if (!m_bRunning) {
        SetStartMode(mode); // applies at the next start
        return;
    }
    m_playMode = mode;
    // True when the previous mode was not normal speed, so the synchronisation thread has ended.
    const bool sync_was_off = m_bSyncOn == 0;
    // Leaving a non-normal mode restarts playback in every pane, unless the new mode is
    // frame-back.
    if (sync_was_off && mode != kFrameBackMode)
        RestartPanes();
    // Pause(1) does not re-enter SetPlayMode, because Pause only calls it when unpausing.
    if (m_bFrameStep && !IsFrameStepMode(mode))
        Pause(1);
    if (mode == kNormalPlayMode) {
        if (AllIndexesReady())
            AlignPanes();
        m_bFrameStep = 0;
        if (sync_was_off)
            JoinSyncThread(); // it ended by itself when the flag went off
        m_bSyncOn = 1;
        if (m_bRunning && sync_was_off)
            StartSyncThread();
        m_playMode = kNormalPlayMode;
        return;
    }
    if (!IsFrameStepMode(mode))
        AlignPanes();
    CPlayModeCommand::GetInstance()->Apply(mode);
    m_bReverse = IsBackwardPlayMode(mode) ? 1 : 0;
    m_bFrameStep = IsFrameStepMode(mode) ? 1 : 0;
    m_bSyncOn = 0; // the synchronisation thread ends by itself
}

void CPlayer::Pause(int paused)
{
    m_bPaused = paused;
    // m_bFrameStep is cleared before SetPlayMode runs, so that its leave-frame-step branch does
    // not pause again.
    if (!paused && m_bFrameStep) {
        m_bFrameStep = 0;
        SetPlayMode(kNormalPlayMode);
    }
    for (int c = 0; c < kPlayerChannels; ++c) {
        // Every port is paused or resumed, whether its channel is open or not.
        PLAY_Pause(Port(c), static_cast<std::uint32_t>(paused));
        PLAY_RefreshPlay(Port(c));
    }
    AlignPanes();
}

void CPlayer::ApplyVolume()
{
    // -1 means no volume has been set. The mask keeps the low 16 bits, so 0x12345 becomes 0x2345.
    if (m_volume == -1)
        return;
    for (int c = 0; c < kPlayerChannels; ++c)
        PLAY_SetVolume(Port(c), static_cast<std::uint32_t>(m_volume) & 0xFFFF);
}

void CPlayer::StartSyncThread()
{
    // The handle is kept after the thread ends. A running thread is reused, and an ended one has
    // its handle closed before a new thread is created.
    if (m_hSyncThread) {
        if (WaitForSingleObject(m_hSyncThread, 0) == WAIT_TIMEOUT)
            return; // still keeping the channels in step
        CloseHandle(m_hSyncThread);
    }
    m_hSyncThread = CreateThread(nullptr, 0, &CPlayer::Synchronous, this, 0, nullptr);
}

void CPlayer::JoinSyncThread()
{
    if (!m_hSyncThread)
        return;
    WaitForSingleObject(m_hSyncThread, INFINITE);
    CloseHandle(m_hSyncThread);
    m_hSyncThread = nullptr;
}

void CPlayer::StopSyncThread()
{
    if (!m_hSyncThread)
        return;
    // Clearing m_bRunning fails the loop's condition, so the join returns.
    m_bRunning = 0;
    JoinSyncThread();
    WriteLogA(0, "", "CPlayer::CloseVideo", "Synchronous thread ended");
}

DWORD WINAPI CPlayer::Synchronous(void* player)
{
    static_cast<CPlayer*>(player)->SynchronousLoop();
    return 0;
}

void CPlayer::SynchronousLoop()
{
    WriteLogA(0, "", "CPlayer::SynchronousLoop", "start");
    // The flags are read without the lock. Clearing either one ends the loop within one 10 ms
    // pass, and the lock is held only for the PLAY_Synchronous call.
    while (m_bRunning && m_bSyncOn) {
        {
            ui::CriticalSectionLock hold(m_lock);
            if (!m_ports.empty())
                PLAY_Synchronous(m_ports.data(), static_cast<std::int32_t>(m_ports.size()));
        }
        Sleep(10);
    }
    WriteLogA(0, "", "CPlayer::SynchronousLoop", "end");
}

} // namespace kestrin
