// The program's one top-level window: it owns every panel, the recording
// store, the synchronised player and the preview workers, starts the first
// search behind the splash window, and shuts everything down in order when
// it closes. Its handlers are split by job over the files of this folder.
#pragma once

#include "app/core/gps_preread.h"
#include "app/core/info_box.h"
#include "app/core/info_dlg.h"
#include "app/core/main_window/main_panel_calls.h"
#include "app/core/main_window/pumping_wait.h"
#include "app/core/player.h"
#include "app/core/player_listener.h"
#include "app/core/transfers/cut_file.h"
#include "app/core/transfers/download_file.h"
#include "app/core/transfers/transfer_platform_win32.h"
#include "app/core/transfers/water_mark_check.h"
#include "app/core/update/update_checker.h"
#include "app/dialogs/config/config_host.h"
#include "app/dialogs/download_dlg.h"
#include "app/dialogs/file_list_dlg.h"
#include "app/dialogs/map_dlg.h"
#include "app/dialogs/play_bar_dlg.h"
#include "app/dialogs/progress_dlg.h"
#include "app/dialogs/time_line_dlg.h"
#include "app/dialogs/time_line_owner.h"
#include "app/dialogs/title_bar_dlg.h"
#include "app/dialogs/video_group_owner.h"
#include "app/dialogs/video_property_dlg.h"
#include "app/dialogs/water_mark_dlg.h"
#include "platform/ui/critical_section.h"
#include "platform/ui/dialog.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace kestrin {

class CFlushDlg;
class CInfoDlg;
class CSliceUp;
class CVideoFileManager;
class CVideoGroupDlg;
class CVideoSearchPlatform;
class ConfigChannelLayout;

// Longer than a worker takes to see its flag, shorter than a user waits.
constexpr DWORD kTransferStopMs = 3000;
// The close's waits, all together: less than the time after which the
// process must have ended.
constexpr DWORD kCloseWaitMs = 3000;

class CKestrinDlg : public ui::Dialog,
                    public IPlayerListener,
                    public VideoGroupOwner,
                    public IUpdateListener,
                    public TimeLineOwner,
                    public PlayBarHost,
                    public TitleBarHost,
                    public FileListHost,
                    public ConfigHost
{
  public:
    CKestrinDlg();
    ~CKestrinDlg() override;

    enum : UINT {
        IDD = 102,
        IDR_MAINFRAME = 128,
    };

    // The update worker (started by OnInitDialog with this window as its
    // argument); it signals UpdateDoneEvent() when it ends. None by default.
    using UpdateThreadProc = DWORD(WINAPI*)(void* main_window);
    void SetUpdateThreadProc(UpdateThreadProc proc) { m_updateThreadProc = proc; }
    HANDLE UpdateDoneEvent() const { return m_hUpdateDone; }
    // The close could not wait for the update thread to end: the thread
    // still uses this object, which must stay until the process ends.
    bool UpdateThreadLeft() const { return m_bUpdateThreadLeft; }
    // Runs at WM_DESTROY after the base handling, with m_bRestart.
    using DestroyHook = void (*)(BOOL restart);
    void SetDestroyHook(DestroyHook hook) { m_destroyHook = hook; }
    // The panels' side of the handlers; the plain panels' until set.
    void SetPanelCalls(MainPanelCalls* calls) { m_pPanels = calls; }

    // Operations of the panels and dialogs (UI thread).
    void StartSearch(const ui::WideString& source);
    void PlayRecording(const ui::WideString& path) override;
    void SeekToPosition(int permille) override;
    void SetCutStart(int permille) override;
    void SetCutEnd(int permille) override;
    void ApplyWindowCount(int count) override;
    void SetVideoColor(int type, int value);
    void StartPreview(const ui::WideString& path) override;
    void StartSlicePreview(const ui::WideString& path, int kind) override;
    void ShowCutThumbnails(int begin_percent, int end_percent) override;
    void PlayOpenedSection() override;
    void ClearLiveMapTrack() override;
    // A search was started whose result has not been shown yet: it replaces
    // the sections, so nothing may start a playback meanwhile.
    bool IsSearching() override { return m_searchesAwaited > 0; }
    void LayoutChildren();
    // Transfers (transfer_handlers.cpp): the checked recordings of the file
    // list, the marked range of the open recordings (0..1000), a
    // recording's watermarks (empty: the files open in the panes).
    void DownloadSelected() override;
    void CutSelected(int start_permille, int end_permille, BOOL all_channels) override;
    void StartWaterMarkCheck(const ui::WideString& path) override;
    // The workers' progress, on their threads: they only post.
    void OnDownloadProgress(std::uint32_t count, std::uint32_t index, std::uint32_t total,
                            std::uint32_t done);
    void OnCutProgress(std::uint32_t count, std::uint32_t index, std::uint32_t total, std::uint32_t done);
    void OnWaterMarkProgress(std::uint32_t count, std::uint32_t index, std::uint32_t total,
                             std::uint32_t done);

    // IPlayerListener: engine threads; they only post.
    void OnFileEnd(std::uint32_t port, unsigned run) override;
    void OnGpsData(std::unique_ptr<GpsFix> fix, const PLAY_GPS_INFO* info) override;

    // VideoGroupOwner.
    HWND MainWindow() override { return Handle(); }
    int PaneCount() override { return m_nPaneCount; }
    void SetPaneCount(int count) override { m_nPaneCount = count; }
    bool IsMaximised() override { return m_bFullScreen != 0; }
    void SetMaximised(bool maximised) override;
    void LeaveThumbnailMode() override { m_bThumbnails = 0; }
    void SetPlayBarPlaying() override;
    void SectionPaths(ui::WideString (&paths)[16]) override;
    void SetCurrentMode(int mode) override;
    void StartPlayProgress() override;

    // ConfigHost.
    HWND ConfigMainWindow() override { return Handle(); }
    void ConfigMapWindows(HWND (&maps)[2]) override
    {
        maps[0] = m_liveMap.Handle();
        maps[1] = m_previewMap.Handle();
    }
    void SetPlayBarMode(int mode) override { m_pPanels->SetPlayBarMode(mode); }
    void SetRestart() override { m_bRestart = TRUE; }

    // PlayBarHost (play_bar_host.cpp).
    CPlayer& BarPlayer() override { return *m_pPlayer; }
    RecordStore& BarSections() override;
    VideoWindowControl& BarVideoWindow() override;
    CVideoPropertyDlg& PicturePopUp() override { return m_videoPropertyDlg; }
    bool IsSlicePreviewShown() override;
    int TimeLineCutStart() override { return m_pPanels->TimeLineCutStart(); }
    int TimeLineCutEnd() override { return m_pPanels->TimeLineCutEnd(); }
    void ClearTimeLineCutMarks() override { m_pPanels->ClearTimeLineCutMarks(); }

    // TitleBarHost (title_bar_host.cpp).
    HWND LiveMapWindow() override { return m_liveMap.Handle(); }
    void FindVideo(const ui::WideString& source) override;
    LogList** DeviceLogList() override;
    void FormatVehicleDisk() override;

    // The update flow (update_handlers.cpp). UpdateThread is the program's
    // update worker; RunUpdateCheck and the listener run on it.
    static DWORD WINAPI UpdateThread(void* main_window);
    void RunUpdateCheck();
    ui::WideString GetUpdateSavePath() const;
    void OnProgress(std::uint32_t total, std::uint32_t done) override { OnUpdateProgress(total, done); }
    void OnResult(int code) override { OnUpdateFinished(code); }
    CProgressDlg& ProgressDialog() { return m_progressDlg; }

    enum class Panel {
        kTitleBar,
        kPlayBar,
        kLiveMap,
        kPreviewMap,
        kTimeLine,
        kFileList,
        kVideoGroup,
    };
    HWND PanelWindow(Panel panel) const;
    CPlayer* Player() const { return m_pPlayer.get(); }
    CVideoFileManager* Store() const { return m_pStore.get(); }
    CVideoGroupDlg* VideoGroup() const { return m_videoGroup.get(); }
    CTimeLineDlg& TimeLine() override { return m_timeLine; }
    int SearchSourceKind() override { return m_bVehicleDisk; }
    std::int64_t ChannelTime(int channel) const { return m_channelTime[channel]; }

    BOOL m_bRestart = FALSE;

  protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    // Escape and Enter on the window itself: it ends only through WM_CLOSE,
    // which stops and frees what it runs.
    void OnOK() override {}
    void OnCancel() override {}

  private:
    BOOL InitUIElement();
    void DestroyPanels();
    // The store, the player and the grid exist: set-up succeeded and the
    // window has not closed.
    bool IsRunning() const { return m_pStore && m_pPlayer && m_videoGroup; }
    void SetUpSystemMenu();
    void StartUpdateThread();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(HDC dc);
    void OnSysCommand(UINT id, LPARAM lp);
    bool OnMeasureItem(MEASUREITEMSTRUCT* item);
    bool OnDrawItem(const DRAWITEMSTRUCT* item);
    void OnClose();
    void OnDestroy();

    // Search and playback (search_handlers.cpp, playback_handlers.cpp).
    void OnShowList(long count, int kind);
    void CloseWaitBox();
    // run: the run of the channel's file that ended or whose index was
    // built (0: not built); a stale one does nothing.
    void OnReturnData(std::uint32_t port, unsigned run);
    void OnFileIndexReady(std::uint32_t port, unsigned run);
    void OnPlayingFile(LPARAM block);
    void OnVideoTime(std::uint32_t port, LPARAM info);
    void OnGpsData(LPARAM record);
    void OnTimer(UINT_PTR id);
    void OnLayoutChanged();
    void OnDeviceState(int state);
    void StopThumbnails();
    void StopGpsPreread();
    void ResetTimeLine();
    void ClearLiveMap();
    void PlayCurrentSection();
    void PlayFirstOpenPath();
    // Previews (preview_handlers.cpp).
    void OnPreviewGpsData(LPARAM record);
    // run: the strip's run that posted the message.
    void OnThumbnailReady(unsigned run, int index);
    void OnSliceUpStatus(int status, unsigned run);
    // The box of a language key over this window. Box answers its button,
    // or kWindowClosed when the window closed while it was open (or before:
    // then it shows none): the store, player and workers are gone, and the
    // handler returns at once. EndWithBox is the box as a handler's last
    // step.
    [[nodiscard]] BoxAnswer Box(const wchar_t* key, int type = kInfoBoxOk);
    void EndWithBox(const wchar_t* key);
    // Transfers (transfer_handlers.cpp).
    bool CreateTransfers();
    // kind: a TransferKind; failed: every item of the run failed; run: the
    // list's run that ended (an older one does nothing).
    void OnTransferDone(int kind, bool failed, unsigned run);
    void EndTransferRun(CDownLoadDlg& list, const TransferWorker& worker, std::uint32_t count,
                        std::uint32_t failures, int kind);
    // The save folder of [Path] default_path, made when missing; empty
    // after a box.
    ui::WideString TransferFolder();
    void AddCutTask(int channel, int s1, int s2, const ui::WideString& folder, int row);
    // False when a worker had not ended by the deadline or the wait was
    // abandoned.
    bool StopTransfers(DWORD wait_ms, const WaitAbandoned& abandoned = nullptr);
    // Hides the download and cut lists as if the user had closed them.
    void CloseTransferLists();
    // The cancel of the first worker that was stopped and still runs.
    const wchar_t* StoppedTransferKey() const;
    // Transfers that had not ended keep their objects, which their threads
    // still use: the window object's end leaves them to the process end.
    void ReleaseTransfers();
    // Stops a running watermark check and hides its dialog.
    void StopWaterMarkCheck();
    // Stops every reader of the vehicle disk (main_close.cpp): thumbnails,
    // transfers, playback and the search, each by the deadline. An
    // abandoned wait stops nothing more. ports_closed: no channel or GPS
    // pre-read port is left open by a close the engine refused.
    struct DiskReadersStop
    {
        bool transfers_ended, search_ended, ports_closed;
    };
    DiskReadersStop StopDiskReaders(DWORD wait_ms, const WaitAbandoned& abandoned = nullptr);
    // Updates (update_handlers.cpp).
    bool OnUpdateMessage(UINT message, WPARAM wp, LPARAM lp, LRESULT& result);
    void OnUpdateProgress(std::uint32_t total, std::uint32_t done);
    void OnUpdateFinished(int code);
    LRESULT OnNewVersion(WPARAM info);
    void OnDownloadUpdateComplete();
    void OnUpdateResult(int code);
    void OnUpdateCancel();
    LRESULT OnCheckVersion();
    void ShowUpdateProgress(int total);
    void CancelUpdate();
    void CancelUpdateForClose();
    // The close's wait for the update thread (main_close.cpp), then its
    // checker goes (one that did not end keeps it).
    void EndUpdateThread(DWORD wait_ms);
    void ReleaseUpdateChecker(bool thread_ended);

    HICON m_hIcon;
    HFONT m_font;
    CTitleBarDlg m_titleBar;
    CPlayBarDlg m_playBar;
    CTimeLineDlg m_timeLine;
    CFileListDlg m_fileList;
    CMapDlg m_liveMap, m_previewMap;
    std::unique_ptr<CVideoGroupDlg> m_videoGroup;
    CProgressDlg m_progressDlg;
    CVideoPropertyDlg m_videoPropertyDlg;
    InfoBoxRegistry m_openBoxes;
    std::int64_t m_channelTime[16] = {};
    std::int64_t m_recordStart = 0;
    std::uint32_t m_recordLength = 0;
    HWND m_paneWnd[16] = {};
    BOOL m_bResumeAfterDevice = FALSE;
    std::int64_t m_cutStart = 0, m_cutEnd = 0;
    BOOL m_bThumbnails = FALSE;
    int m_nSelectedChannel = -1;
    BOOL m_bMapsUnplaced = TRUE;
    BOOL m_bFullScreen = FALSE;
    int m_nTitleHeight = 41, m_nPlayBarHeight = 35, m_nTimeLineHeight = 60, m_nCornerRadius = 5;
    BOOL m_bClearMapOnFix = FALSE;
    CFlushDlg* m_pSplash = nullptr;
    CInfoDlg* m_pWaitBox = nullptr;
    // Searches started whose WM_SEARCH_DONE has not been handled.
    int m_searchesAwaited = 0;
    HANDLE m_hUpdateDone;
    // Update state: written by the update thread and the UI thread.
    ui::CriticalSection m_updateLock; // guards m_pUpdateChecker's creation and deletion
    std::unique_ptr<CUpdateChecker> m_pUpdateChecker;
    ui::WideString m_strPackage = L"ZarbelDrivewell.exe";
    std::atomic<int> m_bUpdateDownloading{0}, m_bInstallWhenDone{0}, m_bProgressShown{0}, m_bManualCheck{0},
        m_bClosing{0};
    // The update's question is open: its thread waits inside SendMessage.
    BOOL m_bAskingUpdate = FALSE;
    bool m_bUpdateThreadLeft = false;
    std::unique_ptr<ConfigChannelLayout> m_layout;
    std::unique_ptr<CVideoSearchPlatform> m_searchPlatform;
    std::unique_ptr<CVideoFileManager> m_pStore;
    std::unique_ptr<CPlayer> m_pPlayer;
    std::unique_ptr<CSliceUp> m_pSliceUp;
    std::unique_ptr<int> m_pPreviewBusy;
    GpsPreviewPort m_gpsPreviewPort;
    BOOL m_bVehicleDisk = FALSE;
    int m_nPaneCount = 0;
    BOOL m_bPreviewFix = FALSE;
    // Transfers: the workers over their platform, and their lists.
    std::unique_ptr<FileReadFiles> m_transferFiles;
    std::unique_ptr<EngineStreamPorts> m_streamPorts;
    std::unique_ptr<DornickDownloads> m_downloads;
    std::unique_ptr<ScrivelTransferLog> m_transferLog;
    std::unique_ptr<CDownLoadFile> m_pDownloader;
    std::unique_ptr<CCutFile> m_pCutter;
    std::unique_ptr<CWaterMarkCheck> m_pWaterMark;
    std::unique_ptr<CDownLoadDlg> m_downloadList, m_cutList;
    std::unique_ptr<CWaterMarkDlg> m_waterMarkDlg;
    // Used on the workers' threads only (reset before each start).
    PercentSteps m_downloadSteps, m_cutSteps, m_waterMarkSteps;
    // Failed items of the running download and cut.
    std::atomic<std::uint32_t> m_downloadFailures{0}, m_cutFailures{0};
    // The close left transfers running. Their objects stay while the window
    // object lives (the lists' Cancel and a late progress reach them); its
    // destructor releases them.
    bool m_bTransfersLeft = false;

    std::unique_ptr<MainPanelCalls> m_plainPanels;
    MainPanelCalls* m_pPanels;
    UpdateThreadProc m_updateThreadProc = nullptr;
    DestroyHook m_destroyHook = nullptr;
};

// The main window while it exists: the workers' progress callbacks reach it
// through this pointer, under MainWindowLock(), which the window's
// destructor takes to clear it: a worker that outlived the close reaches
// nothing once the window has gone.
extern CKestrinDlg* g_pMainDlg;
ui::CriticalSection& MainWindowLock();

} // namespace kestrin
