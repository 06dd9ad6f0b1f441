// Previews of one recording: its start position on the preview map, and
// thumbnails of its pictures in the panes.
#include "app/core/ansi_text.h"
#include "app/core/app_messages.h"
#include "app/core/gps_preread.h"
#include "app/core/main_window/gps_fix.h"
#include "app/core/main_window/kestrin_dlg.h"
#include "app/core/main_window/picture_time.h"
#include "app/core/main_window/recording_path.h"
#include "app/core/posted_block.h"
#include "app/core/settings.h"
#include "app/core/slice_up.h"
#include "app/core/video_file_manager.h"
#include "app/dialogs/video_group_dlg.h"
#include "engine/core/api/play_api.h"

#include <vector>

namespace kestrin {

namespace {

// Engine port on which StartSlicePreview opens the chosen file only to read its time range and
// length, then closes it again.
constexpr std::uint32_t PORT_FILE_PROBE = 155;

// Copies the fields one for one, so the month keeps the engine's base; the caller tests it as
// MonthBase::kFromZero.
PictureDateTime FromPlayTime(const PLAY_TIME& t)
{
    return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

// Months of the result are 1..12.
PictureDateTime MonthFromOne(PictureDateTime t)
{
    ++t.month;
    return t;
}

// Narrows each field to WORD; wDayOfWeek and wMilliseconds stay 0 from the zero initialiser.
SYSTEMTIME ToSystemTime(const PictureDateTime& t)
{
    SYSTEMTIME s = {};
    s.wYear = static_cast<WORD>(t.year);
    s.wMonth = static_cast<WORD>(t.month);
    s.wDay = static_cast<WORD>(t.day);
    s.wHour = static_cast<WORD>(t.hour);
    s.wMinute = static_cast<WORD>(t.minute);
    s.wSecond = static_cast<WORD>(t.second);
    return s;
}

} // namespace

// m_pPreviewBusy is created once, holding 0, and its address goes to ReadGpsTrack. A non-zero
// value refuses a new preview with the Previewing box. The map flag is cleared first so that
// OnPreviewGpsData can set it when a point arrives. On success the IDT_GPS_PREVIEW timer bounds
// the read, and StopGpsPreread kills that timer.
void CKestrinDlg::StartPreview(const ui::WideString& path)
{
    m_bPreviewFix = FALSE;
    if (!m_pPreviewBusy)
        m_pPreviewBusy.reset(new int(0));
    if (*m_pPreviewBusy) {
        EndWithBox(L"Previewing");
        return;
    }
    if (ReadGpsTrack(Handle(), m_pPreviewBusy.get(), path, m_gpsPreviewPort))
        SetTimer(IDT_GPS_PREVIEW, kGpsPreviewDelayMs);
    else
        EndWithBox(L"Set GPS FLASE");
}

// A pre-read still reading the disk ends before the disk is formatted or the
// window closes. Its time-out runs while it may read, and goes with it.
void CKestrinDlg::StopGpsPreread()
{
    // KillTimer fails when the timer is not set, so with no pre-read pending the port is left
    // alone.
    if (!KillTimer(IDT_GPS_PREVIEW))
        return;
    StopGpsTrack(m_gpsPreviewPort);
}

void CKestrinDlg::OnPreviewGpsData(LPARAM block)
{
    // AdoptPostedBlock takes ownership of the posted record; an empty result leaves the map
    // untouched.
    const std::unique_ptr<GpsRecord> record =
        AdoptPostedBlock<GpsRecord>(Handle(), WM_PREVIEW_GPS_DATA, block);
    if (!record)
        return;
    // The first point ends the track read: one point marks where the recording starts.
    m_bPreviewFix = TRUE;
    StopGpsTrack(m_gpsPreviewPort);
    m_pPanels->ShowPreviewMap();
    const MapPoint point = FixToMapPoint(GpsLongitude(*record), GpsLatitude(*record));
    m_pPanels->AddGpsPoint(kPreviewMap, point.longitude, point.latitude);
}

// Stops the thumbnail strip, clears each pane's zoom and sound buttons, and reopens the player on
// the selected recording's sections. It then reads the file's time range on the probe port to set
// the cut range. When the path is too long for the engine or cannot be opened, start stays all
// zero and the cut range keeps its previous values.
void CKestrinDlg::StartSlicePreview(const ui::WideString& path, int kind)
{
    StopThumbnails();
    m_bThumbnails = TRUE;
    m_videoGroup->SetStatusText(L"");
    CVideowindowctrl1& control = m_videoGroup->VideoWindow();
    m_pPlayer->CloseVideo(control);
    for (int pane = 0; pane < kPlayerChannels; ++pane) {
        control.SetPaneButton(pane, kPaneZoomButton, 0);
        control.SetPaneButton(pane, kPaneSoundButton, 0);
        m_videoGroup->ClearZoom(pane);
        m_videoGroup->ClearSound(pane);
    }
    m_pStore->SelectRecording(path);
    m_pPlayer->OpenFile(m_pStore->m_sectionPaths);

    SYSTEMTIME start = {};
    const std::string narrow = WideToAnsi(path);
    if (FitsEnginePath(narrow) && PLAY_OpenFile(PORT_FILE_PROBE, narrow.c_str())) {
        PLAY_TIME range[2] = {};
        std::uint32_t returned = 0;
        // Asks for two PLAY_TIME values, the first and the last; entries the engine leaves
        // unfilled stay zero from the initialiser.
        PLAY_QueryInfo(PORT_FILE_PROBE, PLAY_QUERY_FILE_TIME_RANGE, reinterpret_cast<std::uint8_t*>(range),
                       sizeof range, &returned);
        m_recordLength = PLAY_GetFileTime(PORT_FILE_PROBE);
        PLAY_CloseFile(PORT_FILE_PROBE);
        const PictureDateTime first = FromPlayTime(range[0]), last = FromPlayTime(range[1]);
        std::int64_t start_time = 0, end_time = 0;
        // Both ends must be plausible with zero-based months and must convert to time_t once
        // shifted to 1..12, so an engine month of 0 becomes January. Any failure resets the time
        // line, clears the thumbnail flag and ends with a box.
        if (!IsPlausiblePictureTime(first, MonthBase::kFromZero) ||
            !IsPlausiblePictureTime(last, MonthBase::kFromZero) ||
            !PictureTimeToTimeT(MonthFromOne(first), &start_time) ||
            !PictureTimeToTimeT(MonthFromOne(last), &end_time)) {
            m_pPanels->ResetTimeLine();
            m_timeLine.Invalidate(true);
            m_pPanels->SetTimeLinePosition(0);
            m_pPanels->ClearTimeLineCurrentTime();
            m_bThumbnails = FALSE;
            EndWithBox(L"Video file is wrong");
            return;
        }
        // The recording's start is also the cut's start, so the cut covers the whole file until it
        // is narrowed.
        m_recordStart = m_cutStart = start_time;
        m_cutEnd = end_time;
        m_pPanels->SetTimeLineCutStart(m_cutStart);
        m_pPanels->SetTimeLineCutEnd(m_cutEnd);
        start = ToSystemTime(MonthFromOne(first));
    }
    // kind reaches SetRecording only as a bool: any non-zero value counts alike.
    m_pSliceUp->SetRecording(start, path, kind != 0);
}

// Does nothing after the window closed. Any running strip stops before a new one is sized; the
// pane handles are gathered for as many panes as Count() reports after SetCount. Start gets the
// percentages together with the cut range in time_t.
void CKestrinDlg::ShowCutThumbnails(int begin_percent, int end_percent)
{
    if (!IsRunning())
        return;
    StopThumbnails();
    m_pSliceUp->SetCount(m_nPaneCount);
    std::vector<HWND> panes(static_cast<std::size_t>(m_pSliceUp->Count()));
    for (std::size_t pane = 0; pane < panes.size(); ++pane)
        panes[pane] = m_videoGroup->VideoWindow().GetPaneWindow(static_cast<int>(pane));
    m_pSliceUp->Start(begin_percent, end_percent, panes.data(), m_cutStart, m_cutEnd);
}

// Messages of a strip that has since been replaced carry an older run and are dropped. When the
// last index arrives, the time-out timer is killed and the picture thread starts; with 4 panes,
// index 3 does it.
void CKestrinDlg::OnThumbnailReady(unsigned run, int index)
{
    if (!IsRunning() || !m_pSliceUp->IsCurrentRun(run))
        return;
    PLAY_RENDER_ALL_PARAM* picture = m_pSliceUp->Picture(index);
    if (picture)
        PLAY_OpenRenderAllWindow(picture);
    if (index >= m_pSliceUp->Count() - 1) {
        KillTimer(IDT_SLICEUP_TIMEOUT);
        m_pSliceUp->StartPictureThread();
    }
}

void CKestrinDlg::OnSliceUpStatus(int status, unsigned run)
{
    // A stopped strip starts no time-out, reports no failure and leaves the
    // status line to what replaced it: whoever stops the strip clears its
    // text (the player's close, a new strip, the time-out).
    if (!IsRunning() || !m_pSliceUp->IsCurrentRun(run))
        return;
    // 0 shows the creating text, 1 clears it, 3 fails with a box, and 4 starts the time-out and
    // shows the SliceUp text; 2 and every other value are ignored.
    switch (status) {
    case 0:
        m_videoGroup->SetStatusText(LoadText(L"DefCreating"));
        return;
    case 1:
        m_videoGroup->SetStatusText(L"");
        return;
    case 3:
        EndWithBox(L"SliceUp fail");
        return;
    case 4:
        SetTimer(IDT_SLICEUP_TIMEOUT, kSliceUpTimeoutMs);
        m_videoGroup->SetStatusText(LoadText(L"SliceUp"));
        return;
    default:
        return;
    }
}

} // namespace kestrin
