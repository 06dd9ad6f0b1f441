// Downloads one URL into a file over WinINet, reporting progress and
// failures to a listener. Cancel closes the open handles, so a transfer
// blocked on a silent server ends at once.
#pragma once

#include "app/core/update/update_listener.h"
#include "platform/ui/critical_section.h"

#include <windows.h>
#include <wininet.h>

#include <memory>

namespace kestrin {

class CDownloadBase
{
  public:
    virtual ~CDownloadBase() = default;
    // 1 when the transfer ran to its end or was cancelled, else 0.
    virtual BOOL Download(const wchar_t* url, const wchar_t* file) = 0;
    virtual BOOL Cancel() = 0;
};

class CHttpDownload : public CDownloadBase
{
  public:
    explicit CHttpDownload(IUpdateListener* listener);
    ~CHttpDownload() override;

    BOOL Download(const wchar_t* url, const wchar_t* file) override;
    // Any thread.
    BOOL Cancel() override;

    // Of the last download: cancelled, and the body's size as the server
    // announced it (-1 when it did not).
    bool WasCancelled() const { return m_bCancel != 0; }
    long long AnnouncedLength() const { return m_announced; }

  private:
    enum class Outcome { kDone, kFailed, kNetworkError };
    Outcome Transfer(const wchar_t* url, const wchar_t* file);
    bool OpenHandles(const URL_COMPONENTSW& parts, const wchar_t* server, const wchar_t* object);
    Outcome Receive(HANDLE target);
    void CloseHandles();
    void Report(int code);
    void Progress(std::uint32_t total, std::uint32_t done);

    std::unique_ptr<char[]> m_pBuffer;
    IUpdateListener* m_pListener;
    ui::CriticalSection m_lock; // guards m_pListener and the handles
    volatile LONG m_bCancel = 0;
    long long m_announced = -1;
    HINTERNET m_session = nullptr, m_connection = nullptr, m_request = nullptr;
};

} // namespace kestrin
