/*
 * Downloads one URL into a file with WinINet. Download resets the cancel flag and buffer, Transfer
 * splits the URL, OpenHandles opens the session, connection and request under m_lock and sends
 * outside it, and Receive copies the body to the file, one buffer per read, reporting progress.
 * The handles are shared with Cancel, which may run on another thread, so they are opened and
 * closed only under m_lock, and Download closes them whatever Transfer returns. Status, file and
 * write failures are reported where they occur; network failures are reported by Download, unless
 * cancelled.
 */
#include "app/core/update/http_download.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace kestrin {

namespace {

// The size of each InternetReadFile call and of m_pBuffer, which is allocated once per object and
// reused by later downloads.
constexpr DWORD kBufferSize = 10240;
// Set on the session in OpenHandles, together with the retry count below.
constexpr DWORD kConnectTimeoutMs = 2000;
constexpr DWORD kConnectRetries = 1;
// A server that stops sending ends the transfer instead of holding it.
constexpr DWORD kReceiveTimeoutMs = 10000;
// Every request asks the server: a cached description would hide a new version.
constexpr DWORD kRequestFlags =
    INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION;

// The result of InternetSetOptionW is not checked, so a refused option leaves WinINet's own value
// in force.
void SetOption(HINTERNET handle, DWORD option, DWORD value)
{
    InternetSetOptionW(handle, option, &value, sizeof value);
}

DWORD StatusCode(HINTERNET request)
{
    // HTTP_QUERY_FLAG_NUMBER returns the status as a DWORD rather than text; 0 on failure, which
    // Transfer treats like any status other than 200.
    DWORD status = 0, size = sizeof status;
    if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return 0;
    return status;
}

// -1 when the server sent no Content-Length.
long long ContentLength(HINTERNET request)
{
    wchar_t text[32] = {};
    // The size is in bytes and leaves one wide character free, so the zeroed buffer stays
    // terminated: with a 2-byte wchar_t, 64 bytes give a size of 62.
    DWORD size = sizeof text - sizeof text[0];
    if (!HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr))
        return -1;
    // Text that is not a number gives 0 here, not -1.
    return std::wcstoll(text, nullptr, 10);
}

} // namespace

CHttpDownload::CHttpDownload(IUpdateListener* listener) : m_pListener(listener)
{
}

CHttpDownload::~CHttpDownload()
{
    // Clearing the listener under the lock keeps Report and Progress from calling it once
    // destruction has begun.
    ui::CriticalSectionLock lock(m_lock);
    m_pListener = nullptr;
    CloseHandles();
}

void CHttpDownload::Report(int code)
{
    ui::CriticalSectionLock lock(m_lock);
    // Holding m_lock during the call keeps the destructor from clearing m_pListener in the middle
    // of it.
    if (m_pListener)
        m_pListener->OnResult(code);
}

void CHttpDownload::Progress(std::uint32_t total, std::uint32_t done)
{
    ui::CriticalSectionLock lock(m_lock);
    if (m_pListener)
        m_pListener->OnProgress(total, done);
}

BOOL CHttpDownload::Cancel()
{
    // The flag is set before the lock is taken, so the Receive loop and OpenHandles see it even
    // while another thread holds the lock; closing the handles makes a blocked send or read fail
    // at once.
    InterlockedExchange(&m_bCancel, 1);
    ui::CriticalSectionLock lock(m_lock);
    CloseHandles();
    return TRUE;
}

void CHttpDownload::CloseHandles()
{
    // Child handles close before their parent, and each is nulled, so a second call closes
    // nothing.
    for (HINTERNET* handle : {&m_request, &m_connection, &m_session}) {
        if (*handle)
            InternetCloseHandle(*handle);
        *handle = nullptr;
    }
}

BOOL CHttpDownload::Download(const wchar_t* url, const wchar_t* file)
{
    InterlockedExchange(&m_bCancel, 0);
    // Reset so AnnouncedLength gives -1 for a download that fails before the headers arrive.
    m_announced = -1;
    if (!m_pBuffer)
        m_pBuffer.reset(new char[kBufferSize]);
    std::memset(m_pBuffer.get(), 0, kBufferSize);

    const Outcome outcome = Transfer(url, file);
    {
        ui::CriticalSectionLock lock(m_lock);
        // Closed under the lock, because Cancel may be closing the same handles from another
        // thread.
        CloseHandles();
    }
    // A cancelled transfer ends as the loop does: the owner decides.
    if (outcome == Outcome::kDone || m_bCancel)
        return TRUE;
    // kFailed outcomes were already reported inside Transfer or Receive, except an address that
    // InternetCrackUrlW rejects.
    if (outcome == Outcome::kNetworkError)
        Report(kConnectFailed);
    return FALSE;
}

CHttpDownload::Outcome CHttpDownload::Transfer(const wchar_t* url, const wchar_t* file)
{
    // Buffers sized to the WinINet maxima plus a terminator; InternetCrackUrlW copies each part
    // into them.
    std::vector<wchar_t> server(INTERNET_MAX_HOST_NAME_LENGTH + 1), object(INTERNET_MAX_URL_LENGTH + 1),
        extra(INTERNET_MAX_URL_LENGTH + 1);
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = server.data();
    parts.dwHostNameLength = static_cast<DWORD>(server.size());
    parts.lpszUrlPath = object.data();
    parts.dwUrlPathLength = static_cast<DWORD>(object.size());
    parts.lpszExtraInfo = extra.data();
    parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
    if (!InternetCrackUrlW(url, 0, 0, &parts))
        return Outcome::kFailed;
    const std::wstring path = std::wstring(object.data()) + extra.data();
    if (!OpenHandles(parts, server.data(), path.empty() ? L"/" : path.c_str()))
        return Outcome::kNetworkError;

    if (StatusCode(m_request) != HTTP_STATUS_OK) {
        Report(kDownloadFailed);
        return Outcome::kFailed;
    }
    // Created only after a 200 reply, so a failed request leaves an existing file untouched;
    // CREATE_ALWAYS truncates it otherwise.
    HANDLE target = CreateFileW(file, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) {
        Report(kCreateFileFailed);
        return Outcome::kFailed;
    }
    m_announced = ContentLength(m_request);
    const Outcome outcome = Receive(target);
    CloseHandle(target);
    return outcome;
}

bool CHttpDownload::OpenHandles(const URL_COMPONENTSW& parts, const wchar_t* server, const wchar_t* object)
{
    ui::CriticalSectionLock lock(m_lock);
    // A Cancel that came before the handles exist stops the download here.
    if (m_bCancel)
        return false;
    m_session = InternetOpenW(L"Kestrin", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!m_session)
        return false;
    SetOption(m_session, INTERNET_OPTION_CONNECT_TIMEOUT, kConnectTimeoutMs);
    SetOption(m_session, INTERNET_OPTION_CONNECT_RETRIES, kConnectRetries);
    SetOption(m_session, INTERNET_OPTION_RECEIVE_TIMEOUT, kReceiveTimeoutMs);
    m_connection =
        InternetConnectW(m_session, server, parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    if (!m_connection)
        return false;
    m_request = HttpOpenRequestW(m_connection, L"GET", object, nullptr, nullptr, nullptr, kRequestFlags, 0);
    if (!m_request)
        return false;
    // Set on the request too: not every WinINet hands the session's down.
    SetOption(m_request, INTERNET_OPTION_RECEIVE_TIMEOUT, kReceiveTimeoutMs);
    // A copy, because Cancel may null m_request while the lock is released.
    HINTERNET request = m_request;
    // Sent outside the lock, so that Cancel can close a request that waits.
    m_lock.Unlock();
    const BOOL sent = HttpSendRequestW(request, nullptr, 0, nullptr, 0);
    // Relocked so the scoped lock releases a held lock on return; a Cancel during the send turns
    // the result false.
    m_lock.Lock();
    return sent && !m_bCancel;
}

CHttpDownload::Outcome CHttpDownload::Receive(HANDLE target)
{
    // 0 when the server announced no length (-1) or a zero one.
    const std::uint32_t total = m_announced > 0 ? static_cast<std::uint32_t>(m_announced) : 0;
    std::uint32_t done = 0;
    // Read without the lock; a Cancel that closes the handle makes InternetReadFile fail, and
    // Download then sees the flag.
    HINTERNET request = m_request;
    while (!m_bCancel) {
        DWORD read = 0;
        if (!InternetReadFile(request, m_pBuffer.get(), kBufferSize, &read))
            return Outcome::kNetworkError;
        // A read of zero bytes is the end of the body.
        if (read == 0)
            break;
        DWORD written = 0;
        // A short write counts as a failure and is reported as kCreateFileFailed.
        if (!WriteFile(target, m_pBuffer.get(), read, &written, nullptr) || written != read) {
            Report(kCreateFileFailed);
            return Outcome::kFailed;
        }
        done += written;
        Progress(total, done);
    }
    // Also reached when a cancel is seen between reads.
    return Outcome::kDone;
}

} // namespace kestrin
