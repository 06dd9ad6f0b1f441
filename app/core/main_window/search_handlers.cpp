// Searching: the start of a search behind a wait box, and its result.
#include "app/core/app_messages.h"
#include "app/core/flush_dlg.h"
#include "app/core/info_dlg.h"
#include "app/core/main_window/kestrin_dlg.h"
#include "app/core/settings.h"
#include "app/core/slice_up.h"
#include "app/core/video_file_manager.h"
#include "app/dialogs/video_group_dlg.h"
#include "platform/scrivel/scrivel.h"

namespace kestrin {

namespace {

void LogShowList(const char* text)
{
    WriteLogA(0, "", "CKestrinDlg::OnShowList", "%s", text);
}

} // namespace

void CKestrinDlg::StartSearch(const ui::WideString& source)
{
    // Callers come from boxes and dialogs, inside which the window may
    // have closed.
    if (!IsRunning())
        return;
    // The search scans the disks again: no transfer may read them
    // meanwhile, and their lists go with the old result. One that does not
    // end in time has been cancelled all the same: the search does not
    // start, and says what became of the transfer. The wait serves the
    // update's question, inside which the window may close.
    const MainWindowWatch watch;
    const bool stopped = StopTransfers(kTransferStopMs, [&watch] { return watch.Closed(); });
    if (watch.Closed())
        return;
    if (!stopped) {
        WriteLogA(3, "", "CKestrinDlg::StartSearch", "%s", "a transfer did not end");
        EndWithBox(StoppedTransferKey());
        return;
    }
    CloseTransferLists();
    StopThumbnails();
    m_bThumbnails = FALSE;
    ResetTimeLine();
    m_pPlayer->CloseVideo(m_videoGroup->VideoWindow());
    m_pPanels->ClearFileList();
    for (ui::WideString& path : m_pStore->m_sectionPaths)
        path.Empty();
    if (m_pStore->StartSearch(source))
        ++m_searchesAwaited;
    if (m_pWaitBox)
        return;
    m_pWaitBox =
        new CInfoDlg(Handle(), LoadText(L"SerchWaiting"), LoadText(L"Info"), kInfoBoxOk, L"", L"", 80);
    if (!m_pWaitBox->Create(Handle())) {
        delete m_pWaitBox;
        m_pWaitBox = nullptr;
        return;
    }
    m_pWaitBox->ShowWindow(SW_SHOW);
    SetForegroundWindow(m_pWaitBox->Handle());
}

void CKestrinDlg::OnShowList(long count, int kind)
{
    LogShowList("End Search");
    if (m_pSplash && m_pSplash->IsWindow())
        m_pSplash->SendMessage(WM_CLOSE);
    if (!IsRunning())
        return;
    if (m_searchesAwaited > 0)
        --m_searchesAwaited;
    // The end of an older search: the newer one's end shows its result, and
    // its wait box stays until then. So too for one started inside a box.
    if (IsSearching())
        return;
    m_pStore->AdoptSearchResult();
    if (count < 1) {
        CloseWaitBox();
        if (count == -1 && kind == 1 && (Box(L"No disk!") == BoxAnswer::kWindowClosed || IsSearching()))
            return;
        m_pPanels->SetFileListData(*m_pStore);
        if ((kind == 0 || count != -1) && (Box(L"No Video") == BoxAnswer::kWindowClosed || IsSearching()))
            return;
    } else {
        m_bVehicleDisk = kind;
        LogShowList("SetListData s");
        m_pPanels->SetFileListData(*m_pStore);
        LogShowList("SetListData e");
        LogShowList("OpenFile s");
        m_pPlayer->SetFromVehicleDisk(kind != 0);
        m_pPlayer->OpenFile(m_pStore->m_sectionPaths);
        LogShowList("OpenFile e");
        m_pPlayer->SetPlayMode(kNormalPlayMode);
        m_pPlayer->Play(m_videoGroup->VideoWindow(), 1);
        m_pPanels->SetPlayState(1);
        SetTimer(IDT_PLAY_PROGRESS, kPlayProgressPeriodMs);
        m_pPanels->SetPlayBarMode(kNormalPlayMode);
        ClearLiveMap();
    }
    LogShowList("Play Search");
    CloseWaitBox();
}

void CKestrinDlg::CloseWaitBox()
{
    if (!m_pWaitBox)
        return;
    if (m_pWaitBox->IsWindow()) {
        m_pWaitBox->ShowWindow(SW_HIDE);
        SetForegroundWindow(Handle());
        m_pWaitBox->DestroyWindow();
    }
    delete m_pWaitBox;
    m_pWaitBox = nullptr;
}

BoxAnswer CKestrinDlg::Box(const wchar_t* key, int type)
{
    if (!IsRunning())
        return BoxAnswer::kWindowClosed;
    return AskKeyInfoBox(Handle(), key, type);
}

void CKestrinDlg::EndWithBox(const wchar_t* key)
{
    if (IsRunning())
        ShowKeyInfoBox(Handle(), key);
}

} // namespace kestrin
