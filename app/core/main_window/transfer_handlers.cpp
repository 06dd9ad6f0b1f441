// The main window's transfers: downloads of the checked recordings, clips
// of the marked range and watermark checks, with their lists. The workers'
// progress callbacks run on the workers' threads and only post.
#include "app/core/app_messages.h"
#include "app/core/main_window/kestrin_dlg.h"
#include "app/core/main_window/pumping_wait.h"
#include "app/core/main_window/recording_path.h"
#include "app/core/settings.h"
#include "app/core/transfers/save_folder_win32.h"
#include "app/core/transfers/transfer_names.h"
#include "app/core/video_file_manager.h"
#include "app/dialogs/video_group_dlg.h"
#include "engine/core/api/play_api.h"

#include <cwchar>

namespace kestrin {

namespace {

// One deadline of this length is shared by all the workers a stop waits for.
constexpr DWORD kStopWaitMs = kTransferStopMs;
// Longest save folder, in characters, that TransferFolder accepts.
constexpr int kSaveFolderLimit = 204;
// Lookup mode passed to both key-frame queries in AddCutTask, whose times are s1 and s2 times
// 1000.
constexpr std::uint32_t kKeyFrameByMs = 2;

// The handlers only post, so the lock is held for no longer than that.
void TRANSFER_CALL DownloadProgressProc(std::uint32_t count, std::uint32_t index, std::uint32_t total,
                                        std::uint32_t done, void*)
{
    // g_pMainDlg is read and used under MainWindowLock; when it is null the progress is dropped.
    ui::CriticalSectionLock lock(MainWindowLock());
    if (CKestrinDlg* main = g_pMainDlg)
        main->OnDownloadProgress(count, index, total, done);
}

void TRANSFER_CALL CutProgressProc(std::uint32_t count, std::uint32_t index, std::uint32_t total,
                                   std::uint32_t done, void*)
{
    ui::CriticalSectionLock lock(MainWindowLock());
    if (CKestrinDlg* main = g_pMainDlg)
        main->OnCutProgress(count, index, total, done);
}

void TRANSFER_CALL WaterMarkProgressProc(std::uint32_t count, std::uint32_t index, std::uint32_t total,
                                         std::uint32_t done, void*)
{
    ui::CriticalSectionLock lock(MainWindowLock());
    if (CKestrinDlg* main = g_pMainDlg)
        main->OnWaterMarkProgress(count, index, total, done);
}

// Asks the worker to stop and waits for its thread, serving sent messages,
// until the deadline; true when it has ended (and was joined).
bool StopWorker(TransferWorker& worker, const WaitDeadline& deadline,
                const WaitAbandoned& abandoned = nullptr)
{
    // The stop is asked for first, so that the wait has something to end. Join runs only once
    // HasEnded is true, so it does not block the UI thread. When the deadline passes or the wait
    // is abandoned, the worker is left unjoined.
    worker.RequestStop();
    if (!WaitPumpingSentUntil([&worker] { return worker.HasEnded(); }, deadline, abandoned))
        return false;
    worker.Join();
    return true;
}

// A dialog's Cancel: true when a running worker was stopped. Its caller
// asks whether the main window closed meanwhile.
bool StopRunningWorker(TransferWorker& worker)
{
    // An idle worker gives false. Otherwise the result is true even when the wait ran out or was
    // abandoned.
    if (worker.HasEnded())
        return false;
    const MainWindowWatch watch;
    // The watch ends the wait once the main window closes inside a served message.
    StopWorker(worker, WaitDeadline(kStopWaitMs), [&watch] { return watch.Closed(); });
    return true;
}

// Posts an item's percent (or -1 when it failed) to its row of the list;
// true when the run's last item has ended.
bool PostItemState(CDownLoadDlg& list, PercentSteps& steps, std::uint32_t count, std::uint32_t index,
                   std::uint32_t total, std::uint32_t done)
{
    // A failed item posts -1 and may end the run like a finished one. Progress posts only when the
    // item's percent changed, so repeated callbacks at one percent post nothing. With count 3,
    // index 2 reaching 100 returns true.
    if (done == kItemFailed) {
        list.PostCell(index, 1, -1);
    } else {
        const int percent = TransferPercent(total, done);
        if (!steps.Changed(index, percent))
            return false;
        list.PostCell(index, 1, percent);
        if (percent < 100)
            return false;
    }
    return index + 1 >= count;
}

void ShowTransferList(CDownLoadDlg& list)
{
    // The flags are cleared before the list shows, so a dismissed or finished earlier run does not
    // mark this one.
    list.BeginRun();
    list.m_bClosed = 0;
    list.m_bDownloadFinished = 0;
    list.m_bCutFinished = 0;
    list.ShowWindow(SW_SHOW);
}

// Hidden as if the user had dismissed it, so the main window's next show
// does not bring it back.
void CloseTransferList(CDownLoadDlg& list)
{
    list.m_bClosed = 1;
    list.ShowWindow(SW_HIDE);
}

} // namespace

// Builds three workers. All share one file reader, the cutter and the watermark check also share
// the stream ports, and all log to one log. Each list's cancel stops its own worker. Only the
// watermark dialog and the download list are created here; the cut list is created on the first
// cut. Returns false when either creation fails.
bool CKestrinDlg::CreateTransfers()
{
    HWND self = Handle();
    m_transferFiles.reset(new FileReadFiles);
    m_streamPorts.reset(new EngineStreamPorts);
    m_downloads.reset(new DornickDownloads(self));
    m_pDownloader.reset(new CDownLoadFile(*m_transferFiles, *m_downloads));
    m_pCutter.reset(new CCutFile(*m_transferFiles, *m_streamPorts));
    m_pWaterMark.reset(new CWaterMarkCheck(*m_transferFiles, *m_streamPorts));
    m_transferLog.reset(new ScrivelTransferLog);
    m_pDownloader->SetLog(m_transferLog.get());
    m_pCutter->SetLog(m_transferLog.get());
    m_pWaterMark->SetLog(m_transferLog.get());
    m_downloadList.reset(new CDownLoadDlg(self));
    m_cutList.reset(new CDownLoadDlg(self));
    m_waterMarkDlg.reset(new CWaterMarkDlg(self, *m_pWaterMark));
    m_downloadList->SetStopTransfer([this] { return StopRunningWorker(*m_pDownloader); });
    m_cutList->SetStopTransfer([this] { return StopRunningWorker(*m_pCutter); });
    m_waterMarkDlg->SetStopCheck([this] { StopRunningWorker(*m_pWaterMark); });
    if (!m_waterMarkDlg->Create(self) || !m_downloadList->Create(self))
        return false;
    m_waterMarkDlg->ShowWindow(SW_HIDE);
    m_downloadList->ShowWindow(SW_HIDE);
    return true;
}

// Before CreateTransfers there is nothing to stop. The workers share one deadline, so a slow first
// worker leaves less time for the rest. Each is still asked to stop after an earlier one failed,
// and the result is true only if all ended. An abandoned wait returns false at once.
bool CKestrinDlg::StopTransfers(DWORD wait_ms, const WaitAbandoned& abandoned)
{
    if (!m_pDownloader)
        return true;
    const WaitDeadline deadline(wait_ms);
    bool ended = true;
    for (TransferWorker* worker :
         {static_cast<TransferWorker*>(m_pDownloader.get()), static_cast<TransferWorker*>(m_pCutter.get()),
          static_cast<TransferWorker*>(m_pWaterMark.get())}) {
        if (abandoned && abandoned())
            return false;
        ended = StopWorker(*worker, deadline, abandoned) && ended;
    }
    return ended;
}

void CKestrinDlg::CloseTransferLists()
{
    CloseTransferList(*m_downloadList);
    // The cut list may never have been created, so its handle is checked.
    if (m_cutList->Handle())
        CloseTransferList(*m_cutList);
}

// Picks the box key of the first worker still running, the downloader before the cutter; otherwise
// the watermark key.
const wchar_t* CKestrinDlg::StoppedTransferKey() const
{
    if (!m_pDownloader->HasEnded())
        return L"DownloadAbort";
    if (!m_pCutter->HasEnded())
        return L"CutAbort";
    return L"CheckAbort";
}

// The dialog is hidden only when a check was running and the window outlived the wait.
void CKestrinDlg::StopWaterMarkCheck()
{
    const MainWindowWatch watch;
    if (StopRunningWorker(*m_pWaterMark) && !watch.Closed())
        m_waterMarkDlg->ShowWindow(SW_HIDE);
}

void CKestrinDlg::ReleaseTransfers()
{
    // The workers' platform goes with the workers.
    m_pDownloader.release();
    m_pCutter.release();
    m_pWaterMark.release();
    m_transferFiles.release();
    m_streamPorts.release();
    m_downloads.release();
    m_transferLog.release();
}

ui::WideString CKestrinDlg::TransferFolder()
{
    // The config names which key under Path holds the folder: default_path = video_path reads the
    // folder from video_path. A too long, empty or uncreatable folder ends with a box and returns
    // empty, which callers take as the signal to stop.
    const ui::WideString key = GetConfigString(L"Path", L"default_path", L"");
    const ui::WideString folder = GetConfigString(L"Path", key, L"");
    if (folder.GetLength() > kSaveFolderLimit) {
        EndWithBox(L"Save path is too long");
        return ui::WideString();
    }
    if (folder.IsEmpty() || !CreateFolderPath(folder + L"\\")) {
        EndWithBox(L"No save path");
        return ui::WideString();
    }
    return folder;
}

void CKestrinDlg::DownloadSelected()
{
    if (!m_pDownloader->HasEnded()) {
        EndWithBox(L"DownLoading");
        return;
    }
    const ui::WideString folder = TransferFolder();
    if (folder.IsEmpty())
        return;
    m_pDownloader->ClearItems();
    m_downloadList->SendMessage(WM_LIST_CLEAR);
    std::uint64_t needed = 0;
    int row = 0;
    for (const CheckedRecording& recording : m_pPanels->CheckedRecordings()) {
        // sizeKb is read as decimal kilobytes; text that does not parse counts as 0.
        needed += std::wcstoull(recording.sizeKb, nullptr, 10) * 1024;
        const ui::WideString target = folder + L"\\" + MakeDownloadName(recording.path, m_bVehicleDisk).str();
        m_pDownloader->AddItem(recording.path.str(), target.str());
        m_downloadList->SendMessage(WM_LIST_ADD_ROW, static_cast<WPARAM>(row++),
                                    reinterpret_cast<LPARAM>(recording.name.c_str()));
    }
    if (row == 0) {
        EndWithBox(L"No choose,please choose");
        return;
    }
    // The drive root comes from the folder's first character, so D:\... gives D:\.
    const wchar_t root[] = {folder[0], L':', L'\\', 0};
    std::uint64_t free_bytes = 0, total_bytes = 0;
    // When the free space cannot be read, the download goes ahead.
    if (GetDiskSpace(root, &free_bytes, &total_bytes) && free_bytes < needed) {
        EndWithBox(L"No space");
        return;
    }
    const ui::WideString key = GetConfigString(L"Path", L"default_path", L"");
    // Only these two keys set the flag; any other key leaves m_bTqv as it was.
    if (key.str() == L"avi_path" || key.str() == L"video_path")
        m_pDownloader->m_bTqv = key.str() == L"video_path";
    m_downloadFailures = 0;
    m_downloadSteps.Reset();
    m_downloadList->m_nMode = CDownLoadDlg::kModeDownload;
    ShowTransferList(*m_downloadList);
    m_pDownloader->Start(&DownloadProgressProc, this);
}

void CKestrinDlg::CutSelected(int start_permille, int end_permille, BOOL all_channels)
{
    if (!m_pCutter->HasEnded()) {
        EndWithBox(L"Cuting");
        return;
    }
    // Cut ranges rest on key-frame positions, so every index the player builds must be ready.
    if (!m_pPlayer->AllIndexesReady()) {
        EndWithBox(L"DefCreating");
        return;
    }
    m_pCutter->ClearTasks();
    const ui::WideString folder = TransferFolder();
    if (folder.IsEmpty())
        return;
    const ui::WideString key = GetConfigString(L"Path", L"default_path", L"");
    m_pCutter->m_sourceType = m_bVehicleDisk ? 1 : 0;
    if (key.str() == L"avi_path" || key.str() == L"video_path")
        m_pCutter->m_bAvi = key.str() == L"avi_path";
    // Created on the first cut and reused afterwards; a failed creation drops the cut without a
    // box.
    if (!m_cutList->Handle()) {
        if (!m_cutList->Create(Handle()))
            return;
        m_cutList->m_nMode = CDownLoadDlg::kModeCut;
        m_cutList->SetWindowText(LoadText(L"menuCut"));
    }
    m_cutList->ShowWindow(SW_HIDE);
    m_cutList->SendMessage(WM_LIST_CLEAR);

    // Scales the channel's length by the permille range: a length of 600 with 250..750 gives
    // 150..450.
    const auto range = [start_permille, end_permille](int channel, int* s1, int* s2) {
        const double length = PLAY_GetFileTime(PORT_CHANNEL_BASE + static_cast<std::uint32_t>(channel));
        *s1 = static_cast<int>(length * start_permille / 1000.0);
        *s2 = static_cast<int>(length * end_permille / 1000.0);
    };
    int s1 = 0, s2 = 0, rows = 0;
    // Only the selected pane's channel is cut, and only when it is opened.
    if (!all_channels) {
        const int channel = GetWindowChannel(m_videoGroup->VideoWindow().GetSelectedPane());
        if (m_pPlayer->IsOpened(channel)) {
            range(channel, &s1, &s2);
            AddCutTask(channel, s1, s2, folder, rows++);
        }
    } else {
        for (int channel = 0; channel < kPlayerChannels; ++channel) {
            if (!m_pPlayer->IsOpened(channel))
                continue;
            // A recording that starts the range at 0 gives the next one its
            // own length.
            if (rows == 0 || s1 == 0)
                range(channel, &s1, &s2);
            AddCutTask(channel, s1, s2, folder, rows++);
        }
    }
    if (rows == 0) {
        EndWithBox(L"No file to cut");
        return;
    }
    // The counters are reset before Start because the progress callbacks count into them.
    m_cutFailures = 0;
    m_cutSteps.Reset();
    ShowTransferList(*m_cutList);
    m_pCutter->Start(&CutProgressProc, this);
}

void CKestrinDlg::AddCutTask(int channel, int s1, int s2, const ui::WideString& folder, int row)
{
    // Channel n plays on port PORT_CHANNEL_BASE + n, where its key frames are looked up.
    const std::uint32_t port = PORT_CHANNEL_BASE + static_cast<std::uint32_t>(channel);
    const ui::WideString& source = m_pStore->m_sectionPaths[channel];
    PLAY_FRAME_POS start{}, end{};
    CutTask task;
    // A channel may count as indexed while the engine rebuilds an index it
    // refused: without the start the clip would begin at the file's.
    task.startFound =
        PLAY_GetKeyFramePos(port, static_cast<std::uint32_t>(s1) * 1000, kKeyFrameByMs, &start) != 0;
    task.sourcePath = source.str();
    task.targetPath =
        folder.str() + L"\\" + MakeClipFileName(source, s1, s2, m_pCutter->m_bAvi, m_bVehicleDisk).str();
    // When no key frame was found, the offset stays zero from the initialiser and startFound tells
    // the cutter.
    task.startOffset = start.offset;
    // Past the last key frame the clip runs to the file's end.
    if (PLAY_GetNextKeyFramePos(port, static_cast<std::uint32_t>(s2) * 1000, kKeyFrameByMs, &end))
        task.endOffset = end.offset;
    else
        task.untilFileEnd = true;
    m_pCutter->AddTask(task);
    // The row shows only the part after the last separator.
    const ui::WideString name = RecordingFileName(source, m_bVehicleDisk != 0);
    m_cutList->SendMessage(WM_LIST_ADD_ROW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(name.c_str()));
}

void CKestrinDlg::StartWaterMarkCheck(const ui::WideString& path)
{
    if (!m_pWaterMark->HasEnded()) {
        EndWithBox(L"WaterMarking");
        return;
    }
    m_pWaterMark->ClearFiles();
    m_pWaterMark->m_sourceType = m_bVehicleDisk ? 1 : 0;
    m_waterMarkDlg->SendMessage(WM_LIST_CLEAR);
    // The rows' first cells are the new run's.
    m_waterMarkDlg->BeginRun();
    int rows = 0;
    const auto add = [this, &rows](const ui::WideString& file) {
        m_pWaterMark->AddFile(file.str());
        const ui::WideString name = RecordingFileName(file, m_bVehicleDisk != 0);
        m_waterMarkDlg->SendMessage(WM_LIST_ADD_ROW, static_cast<WPARAM>(rows),
                                    reinterpret_cast<LPARAM>(name.c_str()));
        // Each new row's column 3 starts at 0 for this run.
        m_waterMarkDlg->PostCell(static_cast<unsigned>(rows), 3, 0);
        ++rows;
    };
    if (!path.IsEmpty()) {
        add(path);
    } else {
        // With no path given, the recording of every opened channel is checked.
        for (int channel = 0; channel < kPlayerChannels; ++channel)
            if (m_pPlayer->IsOpened(channel))
                add(m_pStore->m_sectionPaths[channel]);
    }
    // With nothing to check, the dialog and the worker stay as they were.
    if (rows == 0)
        return;
    // Cancel is enabled and OK disabled while the check runs.
    m_waterMarkDlg->m_btnCancel.EnableWindow(true);
    m_waterMarkDlg->m_btnOK.EnableWindow(false);
    m_waterMarkDlg->ShowWindow(SW_SHOW);
    m_waterMarkSteps.Reset();
    m_pWaterMark->Start(&WaterMarkProgressProc, this);
}

void CKestrinDlg::OnDownloadProgress(std::uint32_t count, std::uint32_t index, std::uint32_t total,
                                     std::uint32_t done)
{
    CDownLoadDlg& list = *m_downloadList;
    // Failures are counted before PostItemState, so a run that ends on a failed item includes it.
    if (done == kItemFailed)
        ++m_downloadFailures;
    if (!PostItemState(list, m_downloadSteps, count, index, total, done))
        return;
    list.m_bDownloadFinished = 1;
    EndTransferRun(list, *m_pDownloader, count, m_downloadFailures, kTransferDownload);
}

void CKestrinDlg::OnCutProgress(std::uint32_t count, std::uint32_t index, std::uint32_t total,
                                std::uint32_t done)
{
    CDownLoadDlg& list = *m_cutList;
    if (done == kItemFailed)
        ++m_cutFailures;
    if (!PostItemState(list, m_cutSteps, count, index, total, done))
        return;
    list.m_bCutFinished = 1;
    EndTransferRun(list, *m_pCutter, count, m_cutFailures, kTransferCut);
}

// A stopped run is reported by whoever stopped it, never as done. A whole
// run closes its list; one with a failed item leaves it open under the box;
// one whose items all failed reports the failure.
void CKestrinDlg::EndTransferRun(CDownLoadDlg& list, const TransferWorker& worker, std::uint32_t count,
                                 std::uint32_t failures, int kind)
{
    // A worker no longer running was stopped, and whoever stopped it reports it.
    if (!worker.IsRunning())
        return;
    // The run goes with both messages: a new run may begin before they are
    // taken.
    const WPARAM run = list.CurrentRun();
    // Only a run without failures marks the list closed and tells it the run ended. failures >=
    // count flags a run whose items all failed, such as 3 of 3.
    if (failures == 0) {
        list.m_bClosed = 1;
        list.PostMessage(CDownLoadDlg::kTransferEndedMessage, run);
    }
    PostMessage(WM_TRANSFER_DONE, run, MAKELPARAM(kind, failures >= count ? 1 : 0));
}

void CKestrinDlg::OnWaterMarkProgress(std::uint32_t count, std::uint32_t index, std::uint32_t total,
                                      std::uint32_t done)
{
    CWaterMarkDlg& dialog = *m_waterMarkDlg;
    // A failed item posts nothing to its row but may still end the check.
    if (done != kItemFailed) {
        const int percent = TransferPercent(total, done);
        if (!m_waterMarkSteps.Changed(index, percent))
            return;
        dialog.PostCell(index, 1, percent);
        if (percent < 100)
            return;
        // The check has worked the whole file through: its verdict is whole.
        dialog.PostCell(index, 2, m_pWaterMark->HasFailures(index) ? 1 : 0);
    }
    // Only the last index ends the check; the run travels with the message so that an older run's
    // end can be told apart.
    if (index + 1 == count)
        dialog.PostMessage(CWaterMarkDlg::kTransferEndedMessage, dialog.CurrentRun());
}

void CKestrinDlg::OnTransferDone(int kind, bool failed, unsigned run)
{
    // An end posted for a run the list has since replaced is dropped.
    if (!IsRunning() || (kind != kTransferDownload && kind != kTransferCut))
        return;
    CDownLoadDlg& list = kind == kTransferDownload ? *m_downloadList : *m_cutList;
    if (run != list.CurrentRun())
        return;
    // Download boxes are owned by the list, while the cut's success box goes to the main window.
    if (failed)
        ShowKeyInfoBox(list.Handle(), L"Download Failed");
    else if (kind == kTransferDownload)
        ShowKeyInfoBox(list.Handle(), L"DownloadDone");
    else
        EndWithBox(L"CutDone");
}

} // namespace kestrin
