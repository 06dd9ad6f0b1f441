#include "app/core/transfers/download_file.h"

#include "app/core/transfers/transfer_text.h"

namespace kestrin {

CDownLoadFile::CDownLoadFile(TransferFiles& files, DownloadLibrary& library)
    : TransferWorker({"DownLoadProc", "DownLoadProc线程开始！", "DownLoadProc线程结束！"}), m_files(files),
      m_library(library)
{
}

void CDownLoadFile::RequestStop()
{
    TransferWorker::RequestStop();
    m_library.CancelDownload();
}

void CDownLoadFile::Run()
{
    const std::uint32_t count = static_cast<std::uint32_t>(m_items.size());
    for (m_index = 0; m_index < count && IsRunning(); ++m_index) {
        const std::uint32_t length = Download(m_index);
        if (IsRunning())
            Log("CDownLoadFile::DownLoadThread", "Total: %u, DownLoaded: %u", static_cast<unsigned>(length),
                static_cast<unsigned>(m_index + 1));
    }
    DebugOutput("DownLoadThread end!\n");
}

std::uint32_t CDownLoadFile::Download(std::uint32_t index)
{
    const std::uint32_t count = static_cast<std::uint32_t>(m_items.size());
    const std::wstring& source = m_items[index].first;
    const std::wstring& base = m_items[index].second;
    m_filter.Reset();
    std::uint32_t length = 0;
    if (const std::unique_ptr<TransferFile> file = m_files.Open(1, NarrowTransferPath(source), "rb")) {
        const long file_length = file->Length();
        length = file_length > 0 ? static_cast<std::uint32_t>(file_length) : 0;
    }
    const long result = m_bTqv ? m_library.DownloadTqv(base, source, length, this)
                               : m_library.DownloadAvi(base, source, length, this);
    // A stop at an AVI's last block or while the engine writes out its end
    // still answers 1, with the file cut short.
    const bool stopped_avi = !m_bTqv && result == 1 && !IsRunning();
    if (result == 1 && !stopped_avi) {
        Report(count, index, length, length);
        return length;
    }
    // The library's answers before the engine's conversion began leave the
    // folder as it was: an .avi there is an earlier download's.
    if (!m_bTqv && (result == 1 || result <= kAviSourceNotOpened))
        m_files.DeletePcFile(NarrowTransferPath(base + L".avi"));
    if (stopped_avi) {
        ReportFailed(count, index, length);
        return length;
    }
    const std::uint32_t error = m_library.LastError();
    m_library.LogFailure(NarrowTransferPath(source), result, error);
    if (error == kErrorDeviceGone || (!m_bTqv && result == kAviDeviceGone))
        RecoverDevice(index, length);
    else
        ReportFailed(count, index, length);
    return length;
}

void CDownLoadFile::RecoverDevice(std::uint32_t index, std::uint32_t length)
{
    const std::uint32_t count = static_cast<std::uint32_t>(m_items.size());
    m_library.PostDeviceState(2);
    if (!SleepWhileRunning(kReleaseWaitMs, [this](unsigned ms) { m_files.Sleep(ms); })) {
        ReportFailed(count, index, length);
        return;
    }
    const bool found = m_library.InitDisk() > 0;
    if (found)
        m_library.RemountEngine();
    ReportFailed(count, index, length);
    if (found)
        m_library.PostDeviceState(3);
}

void CDownLoadFile::OnDownloadBlock(std::uint32_t total, std::uint32_t done)
{
    // The library forgets a cancel when it begins an item: a stop that came
    // just before is passed on here, at its first block.
    if (!IsRunning())
        m_library.CancelDownload();
    if (m_filter.Offer(total, done))
        Report(static_cast<std::uint32_t>(m_items.size()), m_index, total, done);
}

} // namespace kestrin
