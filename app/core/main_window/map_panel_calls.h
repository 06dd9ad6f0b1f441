// The panels' side of the main window: map calls go to the live map and the
// start-preview map, time line calls to the time line, play state and mode
// to the play bar, the list's calls to the file list.
#pragma once

#include "app/core/app_messages.h"
#include "app/core/main_window/main_panel_calls.h"
#include "app/dialogs/file_list_dlg.h"
#include "app/dialogs/map_dlg.h"
#include "app/dialogs/play_bar_dlg.h"
#include "app/dialogs/time_line_dlg.h"

namespace kestrin {

// Forwards each panel call to the dialog that owns it; it keeps only references, so the five
// dialogs must outlive it.
class MapPanelCalls : public MainPanelCalls
{
  public:
    MapPanelCalls(CMapDlg& live, CMapDlg& preview, CTimeLineDlg& time_line, CPlayBarDlg& play_bar,
                  CFileListDlg& file_list)
        : m_live(live), m_preview(preview), m_timeLine(time_line), m_playBar(play_bar), m_fileList(file_list)
    {
    }

    void ResetTimeLine() override { m_timeLine.LeaveCutMode(); }
    void InitTimeLineRange() override
    {
        // 1000 steps, so a position is the permille that the player's progress gives.
        m_timeLine.SetRange(1000);
        m_timeLine.SetPos(0);
        m_timeLine.Invalidate(false);
    }
    void SetTimeLinePosition(int permille) override
    {
        m_timeLine.SetPos(permille);
        m_timeLine.SyncPositions(0);
    }
    // Writes the time line's field directly and asks for no repaint; the progress timer's
    // invalidation shows it.
    void SetTimeLineCurrentTime(std::int64_t time) override { m_timeLine.m_currentTime = time; }
    void ClearTimeLineCurrentTime() override { m_timeLine.ClearCurrentTime(); }
    void SetTimeLineCutStart(std::int64_t time) override { m_timeLine.m_cutRangeStartTime = time; }
    void SetTimeLineCutEnd(std::int64_t time) override { m_timeLine.m_cutRangeEndTime = time; }
    int TimeLineCutStart() override { return m_timeLine.CutStart(); }
    int TimeLineCutEnd() override { return m_timeLine.CutEnd(); }
    void ClearTimeLineCutMarks() override { m_timeLine.ClearCutMarks(); }

    void ClearFileList() override { m_fileList.ClearList(); }
    // The list gets the store's record vector, not the store.
    void SetFileListData(const RecordStore& store) override { m_fileList.SetListData(store.m_records); }
    void MarkPlayingFile(const ui::WideString& name, int state) override
    {
        m_fileList.MarkPlayingFile(name, state);
    }
    std::vector<CheckedRecording> CheckedRecordings() override { return m_fileList.CheckedRecordings(); }

    // CKestrinDlg::ClearLiveMap pairs this with ClearMapControl; on its own it leaves the
    // control's trails and points.
    void ClearGpsPoints(int map) override { Map(map).ClearGpsPoints(); }
    void ClearMapControl(int map) override
    {
        // Sent, not posted: both deletions are done when the call returns, trails before points.
        Map(map).SendMessage(WM_MAP_DELETE_ALL_TRAILS);
        Map(map).SendMessage(WM_MAP_DELETE_ALL_POINTS);
    }
    void AddGpsPoint(int map, double longitude, double latitude) override
    {
        Map(map).AddGpsPoint(longitude, latitude);
    }
    // Only shows the start-preview map; nothing is cleared or placed.
    void ShowPreviewMap() override { m_preview.ShowWindow(SW_SHOW); }
    void SetPlayState(int playing) override { m_playBar.SetPlayState(playing); }
    void SetPlayBarMode(int mode) override { m_playBar.SetPlayMode(mode); }
    int PlayBarMode() override { return m_playBar.PlayMode(); }

  private:
    // Any index other than kPreviewMap selects the live map.
    CMapDlg& Map(int map) { return map == kPreviewMap ? m_preview : m_live; }
    CMapDlg& m_live;
    CMapDlg& m_preview;
    CTimeLineDlg& m_timeLine;
    CPlayBarDlg& m_playBar;
    CFileListDlg& m_fileList;
};

} // namespace kestrin
