// Playing: a recording's section, the next section when every channel has
// ended, the player's notifications, the progress timer, seeking, cut marks,
// the pane layout, the device-state protocol and picture colours.
#include "app/core/app_messages.h"
#include "app/core/main_window/gps_fix.h"
#include "app/core/main_window/kestrin_dlg.h"
#include "app/core/main_window/picture_time.h"
#include "app/core/main_window/recording_path.h"
#include "app/core/play_mode.h"
#include "app/core/posted_block.h"
#include "app/core/registered_messages.h"
#include "app/core/settings.h"
#include "app/core/slice_up.h"
#include "app/core/video_file_manager.h"
#include "app/dialogs/video_group_dlg.h"
#include "engine/core/api/play_api.h"

#include <algorithm>
#include <vector>

namespace kestrin {

namespace {

// Width at the time line's right end that the progress timer leaves out of its repaint.
constexpr int kTimeLineValueWidth = 75;

std::uint32_t ChannelPort(int channel)
{
    // Channel n plays on engine port PORT_CHANNEL_BASE + n; the handlers subtract the base to get
    // the channel back.
    return PORT_CHANNEL_BASE + static_cast<std::uint32_t>(channel);
}

} // namespace

void CKestrinDlg::StopThumbnails()
{
    if (m_pSliceUp && m_pSliceUp->IsActive())
        m_pSliceUp->Stop();
}

void CKestrinDlg::ResetTimeLine()
{
    m_pPanels->ResetTimeLine();
    Invalidate(true);
}

void CKestrinDlg::ClearLiveMap()
{
    m_pPanels->ClearGpsPoints(kLiveMap);
    m_pPanels->ClearMapControl(kLiveMap);
}

void CKestrinDlg::ClearLiveMapTrack()
{
    m_pPanels->ClearGpsPoints(kLiveMap);
    // Unlike ClearLiveMap, only the trails go from the map control; its points stay.
    m_liveMap.SendMessage(WM_MAP_DELETE_ALL_TRAILS);
}

void CKestrinDlg::PlayCurrentSection()
{
    // Opens the current section's paths and plays them in normal mode in the video window; the
    // play bar is set to match.
    m_pPlayer->OpenFile(m_pStore->m_sectionPaths);
    m_pPlayer->SetPlayMode(kNormalPlayMode);
    m_pPlayer->Play(m_videoGroup->VideoWindow(), 1);
    m_pPanels->SetPlayState(1);
    m_pPanels->SetPlayBarMode(kNormalPlayMode);
}

void CKestrinDlg::PlayRecording(const ui::WideString& path)
{
    // Ignored while the disk search runs.
    if (IsSearching())
        return;
    StopThumbnails();
    m_bThumbnails = FALSE;
    ResetTimeLine();
    SetTimer(IDT_PLAY_PROGRESS, kPlayProgressPeriodMs);
    // The previous playback is closed before the store selects the new recording and its section.
    m_pPlayer->CloseVideo(m_videoGroup->VideoWindow());
    m_pStore->SelectRecording(path);
    PlayCurrentSection();
    // Set so that the first fix of this playback clears the live map's points again in OnGpsData.
    m_bClearMapOnFix = TRUE;
    ClearLiveMap();
}

void CKestrinDlg::PlayOpenedSection()
{
    // The play bar takes the mode the player returns, and the play state follows whether the
    // player runs.
    const int mode = m_pPlayer->PlayInMode(m_videoGroup->VideoWindow(), 1, m_pPanels->PlayBarMode());
    m_pPanels->SetPlayBarMode(mode);
    m_pPanels->SetPlayState(m_pPlayer->IsRunning() ? 1 : 0);
}

void CKestrinDlg::OnFileEnd(std::uint32_t port, unsigned run)
{
    // Posts to the window's thread with the run in wParam and the port in lParam; OnReturnData
    // checks both against the current playback.
    PostMessageW(Handle(), WM_RETURNDATACALLBACK, static_cast<WPARAM>(run), static_cast<LPARAM>(port));
}

void CKestrinDlg::OnGpsData(std::unique_ptr<GpsFix> fix, const PLAY_GPS_INFO* info)
{
    // The fix goes as a heap block owned by the message; wParam is the key frame number, or 0
    // without info.
    PostHeapBlock(Handle(), WM_GPSDATACALLBACK, info ? info->nKeyFrameNum : 0, std::move(fix));
}

void CKestrinDlg::OnReturnData(std::uint32_t port, unsigned run)
{
    // The end of a file of an earlier playback, or of a pane closed since,
    // would close a channel of this one and step past its section.
    if (!IsRunning() || !m_pPlayer->IsCurrentRun(port, run))
        return;
    const int channel = static_cast<int>(port - PORT_CHANNEL_BASE);
    m_pPlayer->ClosePane(channel);
    const int pane = GetChannelWindow(channel);
    CVideowindowctrl1& control = m_videoGroup->VideoWindow();
    if (pane >= 0) {
        control.SetPaneIdle(pane, true);
        control.RefreshPane(pane);
    }
    // The section ends only once every channel is idle; until then each ending pane just shows
    // idle.
    if (m_pPlayer->IdleCount() != kPlayerChannels)
        return;
    m_pPlayer->CloseVideo(control);
    const RecordStore::SectionPlace ended = m_pStore->Place();
    // A section that does not open is skipped once. A disk that has gone is
    // reported by the player's open, once: no further section is tried on it.
    bool opened = false;
    // At most two next sections are tried, e.g. section 3 fails to open and section 4 is tried; a
    // lost device stops after the first, and the loop also ends unopened when NextSection has
    // none.
    for (int tries = 0; tries < 2 && !opened && m_pStore->NextSection(); ++tries) {
        opened = m_pPlayer->OpenFile(m_pStore->m_sectionPaths) != 0;
        if (m_pPlayer->LostDevice())
            break;
    }
    if (!opened) {
        // Playback stops on the section that ended, which stays current for
        // Play and the section buttons; a section left half open goes.
        m_pPlayer->CloseVideo(control);
        m_pStore->ReturnTo(ended);
        m_pPanels->SetPlayState(0);
        return;
    }
    PlayOpenedSection();
}

void CKestrinDlg::OnFileIndexReady(std::uint32_t port, unsigned run)
{
    // Nothing is passed on without a player or with a run of 0.
    if (m_pPlayer && run)
        m_pPlayer->OnFileIndexReady(port, run);
}

void CKestrinDlg::OnPlayingFile(LPARAM block)
{
    // Takes ownership of the posted block; a null result leaves nothing to do.
    const std::unique_ptr<PlayingFileBlock> playing =
        AdoptPostedBlock<PlayingFileBlock>(Handle(), WM_PLAYING_FILE, block);
    if (!playing)
        return;
    m_pPanels->MarkPlayingFile(RecordingFileName(playing->path, m_bVehicleDisk != 0), playing->started);
}

// A picture time or a fix of a file closed since (an earlier playback, a
// pane closed) belongs to no channel that plays now.
void CKestrinDlg::OnVideoTime(std::uint32_t port, LPARAM block)
{
    const std::unique_ptr<VideoTimeBlock> reported =
        AdoptPostedBlock<VideoTimeBlock>(Handle(), WM_VIDEO_TIME, block);
    if (!reported || !IsRunning() || !m_pPlayer->IsCurrentRun(port, reported->run))
        return;
    const PLAY_VIDEO_INFO& info = reported->info;
    const PictureDateTime t = {static_cast<int>(info.nYear),   static_cast<int>(info.nMonth),
                               static_cast<int>(info.nDay),    static_cast<int>(info.nHour),
                               static_cast<int>(info.nMinute), static_cast<int>(info.nSecond)};
    std::int64_t time = 0;
    if (!IsPlausiblePictureTime(t, MonthBase::kFromOne) || !PictureTimeToTimeT(t, &time))
        return;
    // Every channel's time is kept; the time line shows it only for the selected channel, or for
    // any channel when none is selected (-1).
    m_channelTime[port - PORT_CHANNEL_BASE] = time;
    if (m_nSelectedChannel == -1 || port == ChannelPort(m_nSelectedChannel))
        m_pPanels->SetTimeLineCurrentTime(time);
}

void CKestrinDlg::OnGpsData(LPARAM block)
{
    const std::unique_ptr<GpsFix> fix = AdoptPostedBlock<GpsFix>(Handle(), WM_GPSDATACALLBACK, block);
    if (!fix || !IsRunning() || !m_pPlayer->IsCurrentRun(fix->port, fix->run))
        return;
    // The first fix after PlayRecording clears the live map's points once.
    if (m_bClearMapOnFix) {
        m_pPanels->ClearGpsPoints(kLiveMap);
        m_bClearMapOnFix = FALSE;
    }
    // In a backward mode the fix is dropped, after the clearing above.
    if (IsBackwardPlayMode(m_pPanels->PlayBarMode()))
        return;
    const MapPoint point = FixToMapPoint(GpsLongitude(fix->record), GpsLatitude(fix->record));
    m_pPanels->AddGpsPoint(kLiveMap, point.longitude, point.latitude);
}

void CKestrinDlg::OnTimer(UINT_PTR id)
{
    switch (id) {
    case IDT_PLAY_PROGRESS: {
        if (!m_pPlayer)
            return;
        // GetProgress gives the permille position and writes the selected channel, which
        // OnVideoTime uses to pick whose time to show.
        m_pPanels->SetTimeLinePosition(m_pPlayer->GetProgress(&m_nSelectedChannel));
        RECT r = m_timeLine.GetClientRect();
        r.right -= kTimeLineValueWidth;
        m_timeLine.InvalidateRect(&r, true);
        return;
    }
    case IDT_GPS_PREVIEW:
        // The GPS pre-read's time is up: it stops, and a box reports when no fix was seen.
        StopGpsPreread();
        if (!m_bPreviewFix)
            EndWithBox(L"No GPS");
        return;
    case IDT_SLICEUP_TIMEOUT:
        // Killed first, so the timeout acts only once.
        KillTimer(IDT_SLICEUP_TIMEOUT);
        if (!m_pSliceUp)
            return;
        StopThumbnails();
        // The status goes out, with the current run, before the box opens.
        PostMessage(WM_SLICEUP_STATUS, 1, m_pSliceUp->CurrentRun());
        EndWithBox(L"slice preview failed");
        return;
    default:
        Default();
        return;
    }
}

void CKestrinDlg::SeekToPosition(int permille)
{
    SYSTEMTIME reached = {};
    // reached starts zeroed; a year still 0 after the seek leaves the time line as it is.
    if (!IsRunning() || !m_pPlayer->SeekToPosition(permille, &reached) || reached.wYear == 0)
        return;
    // SYSTEMTIME months run 1..12 as PictureTimeToTimeT wants; there is no plausibility check
    // here, and only the conversion rejects a bad date.
    const PictureDateTime t = {reached.wYear, reached.wMonth,  reached.wDay,
                               reached.wHour, reached.wMinute, reached.wSecond};
    std::int64_t time = 0;
    if (PictureTimeToTimeT(t, &time))
        m_pPanels->SetTimeLineCurrentTime(time);
}

void CKestrinDlg::SetCutStart(int permille)
{
    // Example: a recording from 1000, 600 seconds long, with the mark at 500 permille gives a cut
    // start of 1300.
    m_cutStart = CutMarkTime(m_recordStart, m_recordLength, permille);
    m_pPanels->SetTimeLineCutStart(m_cutStart);
}

void CKestrinDlg::SetCutEnd(int permille)
{
    m_cutEnd = CutMarkTime(m_recordStart, m_recordLength, permille);
    m_pPanels->SetTimeLineCutEnd(m_cutEnd);
}

void CKestrinDlg::ApplyWindowCount(int count)
{
    // The pane count stays as it is while nothing plays or while slice thumbnails are shown.
    if (!IsRunning() || (m_pSliceUp && m_bThumbnails))
        return;
    CVideowindowctrl1& control = m_videoGroup->VideoWindow();
    control.SetWindowCount(count);
    m_nPaneCount = count;
    for (int channel = 0; channel < kPlayerChannels; ++channel) {
        const int pane = GetChannelWindow(channel);
        // Channels are walked in order, and the walk stops at the first one without a pane.
        if (pane < 0)
            break;
        // A channel whose close was refused again still holds its old file.
        if (m_pPlayer->IsOpened(channel))
            PLAY_Play(ChannelPort(channel), control.GetPaneWindow(pane));
    }
}

void CKestrinDlg::PlayFirstOpenPath()
{
    const ui::WideString* first = m_pPlayer->FirstPath();
    // Nothing plays when the player has no open path.
    if (first)
        PlayRecording(*first);
}

void CKestrinDlg::OnLayoutChanged()
{
    if (!m_pPlayer || !m_pPlayer->IsRunning())
        return;
    // A layout change while playing closes the video and starts the first open path again through
    // PlayRecording.
    m_pPlayer->CloseVideo(m_videoGroup->VideoWindow());
    PlayFirstOpenPath();
}

void CKestrinDlg::OnDeviceState(int state)
{
    if (!IsRunning())
        return;
    // States other than 1, 2 and 3, and any state while IsRunning is false, are ignored.
    switch (state) {
    case 1:
        // Only the user's OK searches again, and not while a download runs:
        // the search would stop it.
        if (!m_pDownloader->HasEnded())
            return;
        if (Box(L"Failed to connect to the device", kInfoBoxOkCancel) == BoxAnswer::kOk)
            StartSearch(LoadText(L"Vehicle HDD"));
        return;
    case 2:
        // State 2 remembers whether the player ran and then closes its video; state 3 plays the
        // first open path again only if it ran.
        m_bResumeAfterDevice = m_pPlayer->IsRunning();
        if (m_bResumeAfterDevice)
            m_pPlayer->CloseVideo(m_videoGroup->VideoWindow());
        return;
    case 3:
        if (m_bResumeAfterDevice)
            PlayFirstOpenPath();
        return;
    default:
        return;
    }
}

void CKestrinDlg::SetVideoColor(int type, int value)
{
    // Only types 0..3 are taken; the value goes to the channel of the selected pane, and nothing
    // happens when no channel is shown there.
    if (type < 0 || type > 3)
        return;
    const int channel = GetWindowChannel(m_videoGroup->VideoWindow().GetSelectedPane());
    if (channel < 0)
        return;
    std::uint32_t colour[4] = {}; // brightness, contrast, saturation, hue
    PLAY_GetColor(ChannelPort(channel), 0, &colour[0], &colour[1], &colour[2], &colour[3]);
    // Maps the type onto the slot order above: type 2 writes hue, type 3 saturation, and 0 and 1
    // brightness and contrast.
    static const int kSlotOfType[4] = {0, 1, 3, 2};
    colour[kSlotOfType[type]] = static_cast<std::uint32_t>(value);
    // All four values are read first and written back together, so only the chosen one changes.
    PLAY_SetColor(ChannelPort(channel), 0, colour[0], colour[1], colour[2],
                  static_cast<std::int32_t>(colour[3]));
}

} // namespace kestrin
