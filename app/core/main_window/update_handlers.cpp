// The main window's side of the update: the update thread's steps, the
// question and result boxes, the progress dialog, cancelling and starting
// the installer. The update thread only sends the two messages that wait
// for the user and posts everything else.
#include "app/core/app_messages.h"
#include "app/core/main_window/kestrin_dlg.h"
#include "app/core/settings.h"
#include "app/core/update/plain_name.h"
#include "app/core/update/update_checker.h"
#include "platform/scrivel/scrivel.h"
#include "platform/ui/text_placeholders.h"

#include <cstdio>

#define KESTRIN_WIDE_TEXT(text) L##text
#define KESTRIN_WIDE(text) KESTRIN_WIDE_TEXT(text)

namespace kestrin {

namespace {

const wchar_t* const kResultKeys[] = {L"VersionIsNew", L"ConnectFailed",    L"ServAddrError",
                                      L"NotSupport",   L"CreateFileFailed", L"DownloadFailed"};

// The progress dialog is shown from the UI thread: the update thread posts
// this (wParam: total bytes) to the main window.
UINT ShowProgressMessage()
{
    static const UINT message = RegisterWindowMessageW(L"KestrinShowUpdateProgress");
    return message;
}

void LogComplete(const char* format, ...)
{
    char text[259];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    WriteLogA(0, "", "CKestrinDlg::OnDownloadUpdateComplete", "%s", text);
}

} // namespace

DWORD WINAPI CKestrinDlg::UpdateThread(void* main_window)
{
    auto* dialog = static_cast<CKestrinDlg*>(main_window);
    WriteLogA(0, "", "UpdateThread", "%s", "UpdateThread线程开始！");
    dialog->RunUpdateCheck();
    SetEvent(dialog->m_hUpdateDone);
    WriteLogA(0, "", "UpdateThread", "%s", "UpdateThread线程结束！");
    return 0;
}

void CKestrinDlg::RunUpdateCheck()
{
    CUpdateChecker* checker;
    {
        ui::CriticalSectionLock lock(m_updateLock);
        if (!m_pUpdateChecker)
            m_pUpdateChecker.reset(new CUpdateChecker(this, GetModuleFolder()));
        checker = m_pUpdateChecker.get();
    }
    m_bUpdateDownloading = 0;
    m_bInstallWhenDone = 0;
    checker->ResetCancel();
    // After the reset: a close that came before it is seen here.
    if (m_bClosing)
        return;
    const ui::WideString url =
        GetConfigString(L"Path", L"Upgrade", KESTRIN_WIDE(KESTRIN_UPDATE_SERVER) L"/ZarbelVideoManager") +
        L"/version.xml";
    if (!checker->CheckForUpdate(url))
        return;
    const UpdateInfo& info = checker->m_info.Chosen();
    if (SendMessage(WM_UPDATE_NEW_VERSION, reinterpret_cast<WPARAM>(&info)) != 0)
        return;

    m_bUpdateDownloading = 1;
    const ui::WideString package = LastPathPart(info.appPath);
    // The name becomes a file in our folder: nothing else may.
    if (!IsPlainName(package)) {
        WriteLogA(3, "", "CKestrinDlg::RunUpdateCheck", "%s",
                  "the installer's name is not a plain file name");
        OnUpdateFinished(kDownloadFailed);
        return;
    }
    m_strPackage = package;
    const ui::WideString path = GetUpdateSavePath();
    if (!checker->DownloadPackage(path)) {
        DeleteFileW(path);
        SendMessage(WM_UPDATE_DOWNLOAD_FAILED);
        return;
    }
    // Only an installer that arrived whole, as the server described it, runs.
    if (checker->IsCancelled() || !m_bInstallWhenDone || !checker->VerifyPackage(path)) {
        DeleteFileW(path);
        OnUpdateFinished(kDownloadFailed);
        return;
    }
    PostMessageW(Handle(), WM_UPDATE_DOWNLOADED, 0, 0);
}

ui::WideString CKestrinDlg::GetUpdateSavePath() const
{
    const ui::WideString folder = GetModuleFolder() + L"Update";
    CreateDirectoryW(folder, nullptr);
    return folder + L"\\" + m_strPackage;
}

void CKestrinDlg::OnUpdateProgress(std::uint32_t total, std::uint32_t done)
{
    if (!m_bUpdateDownloading)
        return;
    if (!m_bProgressShown) {
        m_bProgressShown = 1;
        PostMessageW(Handle(), ShowProgressMessage(), total, 0);
    }
    if (done == total) {
        m_bInstallWhenDone = 1;
        m_bProgressShown = 0;
    }
    PostMessageW(m_progressDlg.Handle(), WM_PROGRESS_SETPOS, done, 0);
}

void CKestrinDlg::OnUpdateFinished(int code)
{
    PostMessageW(Handle(), WM_UPDATE_RESULT, static_cast<WPARAM>(code), 0);
}

void CKestrinDlg::ShowUpdateProgress(int total)
{
    // A download cancelled before this arrived shows nothing.
    if (m_bUpdateDownloading && !m_progressDlg.IsWindowVisible())
        m_progressDlg.ShowForDownload(total, LoadText(L"NewVersionDownloading"), LoadText(L"Info"));
}

LRESULT CKestrinDlg::OnNewVersion(WPARAM wp)
{
    const auto* info = reinterpret_cast<const UpdateInfo*>(wp);
    // A closing window asks nothing.
    if (!info || m_bClosing)
        return -1;
    ui::WideString items;
    int n = 0;
    for (const ui::WideString& item : info->items)
        items.AppendFormat(L"\n  %d. %s", ++n, item.c_str());
    const ui::WideString text(
        ui::FillPlaceholders(LoadText(L"VersionIsOld").c_str(), {info->version.c_str(), items.c_str()}));
    m_bAskingUpdate = TRUE;
    const BoxAnswer answer =
        AskInfoBox(Handle(), text, LoadText(L"Info"), kInfoBoxOkCancel, LoadText(L"BtnUpdate"), L"", 80);
    m_bAskingUpdate = FALSE;
    if (answer == BoxAnswer::kWindowClosed) {
        // The close left the wait for this thread to us: the thread ends
        // once it has its answer, and the window object goes after it.
        ReplyMessage(-1);
        EndUpdateThread(kCloseWaitMs);
    }
    return answer == BoxAnswer::kOk ? 0 : -1;
}

void CKestrinDlg::OnUpdateResult(int code)
{
    if ((!m_bManualCheck && !m_bUpdateDownloading) || m_bClosing || code < 0 || code > kDownloadFailed)
        return;
    // A download that failed half way leaves no bar behind its box.
    if (m_progressDlg.IsWindowVisible())
        m_progressDlg.ShowWindow(SW_HIDE);
    EndWithBox(kResultKeys[code]);
}

void CKestrinDlg::CancelUpdate()
{
    {
        ui::CriticalSectionLock lock(m_updateLock);
        if (m_pUpdateChecker)
            m_pUpdateChecker->Cancel();
    }
    m_bProgressShown = 0;
    m_bUpdateDownloading = 0;
    m_bInstallWhenDone = 0;
}

void CKestrinDlg::OnUpdateCancel()
{
    CancelUpdate();
}

void CKestrinDlg::CancelUpdateForClose()
{
    if (WaitForSingleObject(m_hUpdateDone, 0) == WAIT_OBJECT_0)
        return;
    m_bClosing = 1;
    CancelUpdate();
}

void CKestrinDlg::ReleaseUpdateChecker(bool thread_ended)
{
    ui::CriticalSectionLock lock(m_updateLock);
    // A thread that did not end still uses its checker; the process end
    // takes both.
    if (thread_ended)
        m_pUpdateChecker.reset();
    else
        m_pUpdateChecker.release();
}

void CKestrinDlg::OnDownloadUpdateComplete()
{
    LogComplete("DownloadUpdate completed");
    const ui::WideString path = GetUpdateSavePath();
    LogComplete("UpdateSavePath:%ls", path.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        SendMessage(WM_CLOSE);
        OutputDebugStringW(L"退出主程序\n");
    } else {
        LogComplete("CreateProcess GetUpdateSavePath() failed!last error[%lu]", GetLastError());
    }
    LogComplete("OnDownloadUpdateComplete leave");
}

LRESULT CKestrinDlg::OnCheckVersion()
{
    if (WaitForSingleObject(m_hUpdateDone, 0) != WAIT_OBJECT_0) {
        EndWithBox(L"UpdateChecking");
        return 0;
    }
    UpdateInfo installed;
    if (!ReadUpdateInfo(installed, GetModuleFolder() + L"version.xml"))
        return 0;
    const ui::WideString text(
        ui::FillPlaceholders(LoadText(L"CurrentVersion").c_str(), {installed.version.c_str()}));
    if (AskInfoBox(Handle(), text, LoadText(L"VersionInfo"), kInfoBoxOk, LoadText(L"BtnCheckVersion"), L"",
                   120) == BoxAnswer::kOk) {
        m_bManualCheck = 1;
        StartUpdateThread();
    }
    return 0;
}

bool CKestrinDlg::OnUpdateMessage(UINT message, WPARAM wp, LPARAM, LRESULT& result)
{
    result = 0;
    if (message == ShowProgressMessage()) {
        ShowUpdateProgress(static_cast<int>(wp));
        return true;
    }
    switch (message) {
    case WM_UPDATE_NEW_VERSION:
        result = OnNewVersion(wp);
        return true;
    case WM_UPDATE_DOWNLOADED:
        OnDownloadUpdateComplete();
        return true;
    case WM_UPDATE_DOWNLOAD_FAILED:
        return true;
    case WM_UPDATE_RESULT:
        OnUpdateResult(static_cast<int>(wp));
        return true;
    case WM_UPDATE_CANCEL:
        OnUpdateCancel();
        return true;
    case WM_CHECK_VERSION:
        result = OnCheckVersion();
        return true;
    default:
        return false;
    }
}

} // namespace kestrin
