/*
 * Runs an update check. CheckForUpdate checks the address, downloads the server's description into
 * version_new.xml and compares its version with version.xml; DownloadPackage reuses that
 * downloader for the installer named by the chosen description, and VerifyPackage checks the
 * file's size and optional digest. The downloader is created lazily under m_lock, which Cancel
 * also takes, so a Cancel from the UI thread reaches any downloader that exists. m_info keeps the
 * descriptions of the last check for the later calls.
 */
#include "app/core/update/update_checker.h"

#include "app/core/language.h"
#include "app/core/update/sha256.h"

#include <vector>

namespace kestrin {

namespace {

constexpr DWORD kReadPiece = 65536;

// Reads the file in pieces into sink; false when it cannot be read.
template <typename Sink> bool ReadFileInPieces(const wchar_t* file, Sink sink)
{
    HANDLE handle = CreateFileW(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    std::vector<char> piece(kReadPiece);
    bool ok = true;
    for (;;) {
        DWORD read = 0;
        // A read error makes the result false even when earlier pieces already reached sink.
        if (!ReadFile(handle, piece.data(), kReadPiece, &read, nullptr)) {
            ok = false;
            break;
        }
        if (read == 0)
            break;
        sink(piece.data(), read);
    }
    CloseHandle(handle);
    return ok;
}

long long FileSize(const wchar_t* file)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(file, GetFileExInfoStandard, &data))
        return -1;
    // -1 when the attributes cannot be read, which never equals an announced length of 0 or more.
    return static_cast<long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

} // namespace

BOOL ReadUpdateInfo(UpdateInfo& info, const wchar_t* file)
{
    std::vector<char> bytes;
    if (!ReadFileInPieces(
            file, [&bytes](const char* data, DWORD size) { bytes.insert(bytes.end(), data, data + size); }))
        return FALSE;
    return ParseUpdateInfo(info, bytes.data(), bytes.size(), CurrentLanguage());
}

BOOL IsNewerVersion(UpdateInfoPair& pair, const wchar_t* current_file, const wchar_t* downloaded_file)
{
    // Cleared first, so after a failed read Chosen() returns the current description.
    pair.bNewer = 0;
    if (!ReadUpdateInfo(pair.current, current_file) || !ReadUpdateInfo(pair.downloaded, downloaded_file))
        return FALSE;
    pair.bNewer = IsNewerVersionText(pair.downloaded.version, pair.current.version);
    return pair.bNewer;
}

CUpdateChecker::CUpdateChecker(IUpdateListener* listener, const ui::WideString& folder)
    : m_pListener(listener), m_currentFile(folder + L"version.xml"),
      m_downloadedFile(folder + L"version_new.xml")
{
}

std::unique_ptr<CHttpDownload> CUpdateChecker::CreateHttpDownload()
{
    return std::unique_ptr<CHttpDownload>(new CHttpDownload(m_pListener));
}

BOOL CUpdateChecker::CheckForUpdate(const wchar_t* url)
{
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    // No buffers are given; a non-zero length asks InternetCrackUrlW only to report the host's
    // length, so 0 afterwards means the address has no host.
    parts.dwHostNameLength = 1;
    if (!InternetCrackUrlW(url, 0, 0, &parts) || parts.dwHostNameLength == 0) {
        m_pListener->OnResult(kServAddrError);
        return FALSE;
    }
    // Every check, not only the first: the downloader speaks HTTP alone.
    if (parts.nScheme != INTERNET_SCHEME_HTTP) {
        m_pListener->OnResult(kNotSupport);
        return FALSE;
    }
    CHttpDownload* download;
    {
        // The lock covers only the creation; Download runs outside it, so Cancel can take the lock
        // during a transfer.
        ui::CriticalSectionLock lock(m_lock);
        if (!m_pDownload)
            m_pDownload = CreateHttpDownload();
        download = m_pDownload.get();
    }
    // A cancelled download still returns TRUE, so WasCancelled is checked too; in both cases the
    // partial file is deleted.
    if (!download->Download(url, m_downloadedFile) || download->WasCancelled()) {
        DeleteFileW(m_downloadedFile);
        return FALSE;
    }
    const BOOL newer = IsNewerVersion(m_info, m_currentFile, m_downloadedFile);
    // kVersionIsNew whenever IsNewerVersion gives 0, including when a description cannot be read.
    if (!newer)
        m_pListener->OnResult(kVersionIsNew);
    return newer;
}

BOOL CUpdateChecker::DownloadPackage(const wchar_t* file)
{
    CHttpDownload* download;
    {
        ui::CriticalSectionLock lock(m_lock);
        download = m_pDownload.get();
    }
    // The downloaded description when the last check found a newer version, otherwise the
    // installed one.
    const UpdateInfo& info = m_info.Chosen();
    // m_bCancel stays set until ResetCancel, so a Cancel after the check stops the package
    // download here.
    if (!download || info.appPath.IsEmpty() || m_bCancel)
        return FALSE;
    return download->Download(info.appPath, file);
}

bool CUpdateChecker::VerifyPackage(const wchar_t* file) const
{
    const long long announced = m_pDownload ? m_pDownload->AnnouncedLength() : -1;
    // The size check is skipped only when the server announced no length (-1).
    if (announced >= 0 && FileSize(file) != announced)
        return false;
    const UpdateInfo& info = m_info.Chosen();
    // Without a digest the package is accepted on its size alone.
    if (!info.hasSha256)
        return true;
    Sha256 sha;
    if (!ReadFileInPieces(file, [&sha](const char* data, DWORD size) { sha.Update(data, size); }))
        return false;
    return DigestEquals(info.sha256, sha.Final());
}

void CUpdateChecker::Cancel()
{
    // Set first, so DownloadPackage refuses to start even if no downloader exists yet.
    InterlockedExchange(&m_bCancel, 1);
    ui::CriticalSectionLock lock(m_lock);
    if (m_pDownload)
        m_pDownload->Cancel();
}

} // namespace kestrin
