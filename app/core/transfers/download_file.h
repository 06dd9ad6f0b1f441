// Downloads recordings of the vehicle disk, one after another on its own
// thread, through the disk-access library: a .tqv copy with its .idx side
// file, or an AVI file. A disk that went away is released, scanned for
// again and handed back to the engine.
#pragma once

#include "app/core/transfers/transfer_platform.h"
#include "app/core/transfers/transfer_worker.h"

#include <string>
#include <utility>
#include <vector>

namespace kestrin {

class CDownLoadFile : public TransferWorker, private DownloadProgressSink
{
  public:
    CDownLoadFile(TransferFiles& files, DownloadLibrary& library);
    ~CDownLoadFile() override { Stop(); }

    // The library appends ".tqv" (and ".idx") or ".avi" to the target base.
    void AddItem(const std::wstring& source, const std::wstring& target_base)
    {
        m_items.emplace_back(source, target_base);
    }
    void ClearItems() { m_items.clear(); }
    std::size_t ItemCount() const { return m_items.size(); }

    // Also cancels the library's download in progress.
    void RequestStop() override;

    bool m_bTqv = true;

    // The library's codes of a lost disk.
    static constexpr std::uint32_t kErrorDeviceGone = 55;
    static constexpr long kAviDeviceGone = -5;
    // The library's first AVI answer once the engine's conversion made the
    // .avi: the source did not open.
    static constexpr long kAviSourceNotOpened = -4;
    static constexpr unsigned kReleaseWaitMs = 4000;

  protected:
    void Run() override;

  private:
    void OnDownloadBlock(std::uint32_t total, std::uint32_t done) override;
    // The item's length as read from its source.
    std::uint32_t Download(std::uint32_t index);
    // Release, wait, scan again and resume, as told through the window.
    void RecoverDevice(std::uint32_t index, std::uint32_t length);

    TransferFiles& m_files;
    DownloadLibrary& m_library;
    std::vector<std::pair<std::wstring, std::wstring>> m_items;
    DownloadPercentFilter m_filter;
    std::uint32_t m_index = 0;
};

} // namespace kestrin
