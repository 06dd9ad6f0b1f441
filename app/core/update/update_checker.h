// Asks the update server for its description, compares it with the
// installed one and downloads the installer it names. Runs on the update
// thread; Cancel comes from the UI thread.
#pragma once

#include "app/core/update/http_download.h"
#include "app/core/update/update_info.h"

#include <memory>

namespace kestrin {

// Reads a description file (UTF-8) with the notes of the current language.
BOOL ReadUpdateInfo(UpdateInfo& info, const wchar_t* file);
// Reads both descriptions into the pair; 1 when the downloaded one is newer.
BOOL IsNewerVersion(UpdateInfoPair& pair, const wchar_t* current_file, const wchar_t* downloaded_file);

class CUpdateChecker
{
  public:
    // The descriptions "version.xml" and "version_new.xml" lie in folder
    // (with its final backslash).
    CUpdateChecker(IUpdateListener* listener, const ui::WideString& folder);

    // 1 when the server offers a newer version.
    BOOL CheckForUpdate(const wchar_t* url);
    // The chosen description's appPath into file; 0 without downloader,
    // without description or once cancelled.
    BOOL DownloadPackage(const wchar_t* file);
    // The package arrived whole and, when the description names a digest,
    // the file's SHA-256 is that digest.
    bool VerifyPackage(const wchar_t* file) const;
    // UI thread: stops the check and closes the transfer under way.
    void Cancel();
    bool IsCancelled() const { return m_bCancel != 0; }
    // Update thread, as a check begins.
    void ResetCancel() { InterlockedExchange(&m_bCancel, 0); }

    UpdateInfoPair m_info;

  private:
    std::unique_ptr<CHttpDownload> CreateHttpDownload();

    IUpdateListener* m_pListener;
    ui::WideString m_currentFile, m_downloadedFile;
    ui::CriticalSection m_lock; // guards m_pDownload's creation against Cancel
    std::unique_ptr<CHttpDownload> m_pDownload;
    volatile LONG m_bCancel = 0;
};

} // namespace kestrin
