// The main window's shutdown: open boxes and every other modal loop, the
// readers of the disk (previews, the GPS pre-read, transfers, playback, the
// search), the disk library's lists and the update thread, in this order.
// Every wait serves messages sent to this thread and ends at one deadline,
// so a worker inside SendMessage or one that never ends cannot hold the
// close. A close inside the update's question leaves the update thread to
// the question, whose answer that thread waits for.
#include "app/core/main_window/kestrin_dlg.h"
#include "app/core/main_window/pumping_wait.h"
#include "app/core/slice_up.h"
#include "app/core/video_file_manager.h"
#include "app/dialogs/video_group_dlg.h"
#include "diskaccess/dornick_api.h"
#include "platform/scrivel/scrivel.h"

namespace kestrin {

namespace {

// The library's lists that DC_Destory frees.
constexpr int kSearchList = 1;
constexpr int kDeviceLogList = 2;

void LogClose(int level, const char* text)
{
    WriteLogA(level, "", "CKestrinDlg::OnClose", "%s", text);
}

} // namespace

CKestrinDlg::DiskReadersStop CKestrinDlg::StopDiskReaders(DWORD wait_ms, const WaitAbandoned& abandoned)
{
    const WaitDeadline deadline(wait_ms);
    StopThumbnails();
    StopGpsPreread();
    DiskReadersStop stopped{};
    stopped.transfers_ended = StopTransfers(deadline.Remaining(), abandoned);
    if (abandoned && abandoned())
        return stopped;
    // A paused player still holds its files open.
    if (m_pPlayer && m_videoGroup)
        m_pPlayer->CloseVideo(m_videoGroup->VideoWindow());
    // A port the engine refused to close still reads the disk.
    stopped.ports_closed = !m_gpsPreviewPort.open && !(m_pPlayer && m_pPlayer->HasRefusedClose());
    CVideoFileManager* store = m_pStore.get();
    stopped.search_ended =
        !store || WaitPumpingSentUntil([store] { return !store->IsSearching(); }, deadline, abandoned);
    return stopped;
}

void CKestrinDlg::OnClose()
{
    // A close that comes inside a modal loop after the first finds it done.
    if (m_openBoxes.IsClosed())
        return;
    const WaitDeadline deadline(kCloseWaitMs);
    CancelUpdateForClose();
    m_openBoxes.CloseAll();
    // The dialogs, pickers, menus and the splash that are open end too:
    // nothing of the window may run on behind its close.
    ui::Dialog::EndModalLoops(IDCANCEL);
    CloseWaitBox();
    const DiskReadersStop stopped = StopDiskReaders(deadline.Remaining());
    // A transfer that does not end in time keeps its objects; the process
    // end takes them.
    if (!stopped.transfers_ended) {
        LogClose(2, "a transfer did not end");
        m_bTransfersLeft = true;
    }
    // The disk search runs to its end; one that does not end in time keeps
    // its store, which the process end takes with it, and the library's
    // search list that it fills or reads.
    if (!stopped.search_ended) {
        LogClose(2, "the disk search did not end");
        m_pStore.release();
        m_searchPlatform.release();
        m_layout.release();
        DC_Destory(kDeviceLogList);
    } else {
        DC_Destory(kSearchList | kDeviceLogList);
    }
    m_pStore.reset();
    m_pPlayer.reset();
    m_pSliceUp.reset();
    m_pPreviewBusy.reset();

    // Under the update's question its thread waits for the answer, which
    // goes only once this close has returned: the question waits then.
    if (!m_bAskingUpdate)
        EndUpdateThread(deadline.Remaining());
    RemovePropW(Handle(), L"Drivewell");
    EndDialog(IDCANCEL);
}

void CKestrinDlg::EndUpdateThread(DWORD wait_ms)
{
    LogClose(0, "等待更新升级线程退出...");
    const bool update_ended = WaitPumpingSent(m_hUpdateDone, WaitDeadline(wait_ms));
    if (update_ended) {
        LogClose(0, "升级更新线程已退出！");
    } else {
        LogClose(2, "the update thread did not end");
        m_bUpdateThreadLeft = true;
    }
    ReleaseUpdateChecker(update_ended);
    ResetEvent(m_hUpdateDone);
}

} // namespace kestrin
