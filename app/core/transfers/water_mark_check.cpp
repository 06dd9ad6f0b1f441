/*
 * Checks the watermarks of a list of recordings by playing each one through a single engine stream
 * port and collecting the engine's failure results per file. Run walks the paths in order and sets
 * m_index, so that OnWaterMarkResult, called on the engine's thread, files each failure under the
 * current path. m_lock guards the path and failure lists, which are shared between those callbacks
 * and calls from the main window; AddFile keeps one failure list per path.
 */
#include "app/core/transfers/water_mark_check.h"

#include "app/core/transfers/transfer_text.h"

#include <algorithm>
#include <ctime>

namespace kestrin {

namespace {

constexpr unsigned kBlock = 512;
constexpr unsigned kWaitStepMs = 5;

bool LocalTime(std::time_t time, std::tm* out)
{
#if defined(_WIN32)
    return localtime_s(out, &time) == 0;
#else
    return localtime_r(&time, out) != nullptr;
#endif
}

} // namespace

bool FormatFrameTime(std::int64_t time, std::wstring* text)
{
    text->clear();
    std::tm local{};
    // Negative times fail, and on any failure the text is left empty.
    if (time < 0 || !LocalTime(static_cast<std::time_t>(time), &local))
        return false;
    wchar_t buffer[64];
    // Local time as year-month-day hours:minutes:seconds, such as 2024-01-31 23:59:50.
    std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%d-%02d-%02d %02d:%02d:%02d",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec);
    *text = buffer;
    return true;
}

CWaterMarkCheck::CWaterMarkCheck(TransferFiles& files, StreamPorts& ports)
    : TransferWorker({"WatermarkCheckProc", "水印检测线程开始！", "水印检测线程结束！"}), m_files(files),
      m_ports(ports)
{
}

void CWaterMarkCheck::AddFile(const std::wstring& path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_paths.push_back(path);
    m_failures.emplace_back();
}

void CWaterMarkCheck::ClearFiles()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_paths.clear();
    m_failures.clear();
}

void CWaterMarkCheck::GetFailures(std::size_t index, WaterMarkFailures* out) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    out->clear();
    // An index past the end of the list gives an empty result.
    if (index < m_failures.size())
        *out = m_failures[index];
}

bool CWaterMarkCheck::HasFailures(std::size_t index) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return index < m_failures.size() && !m_failures[index].empty();
}

// The engine calls this in its own frames, which nothing may reach: a
// failure that cannot be kept (no memory) fails the file's check instead.
void CWaterMarkCheck::OnWaterMarkResult(std::uint32_t result, std::uint32_t frame_time)
{
    // Only watermark and frame failures are kept; intact results are dropped.
    if (result != WaterMarkFailure::kWaterMarkError && result != WaterMarkFailure::kFrameError)
        return;
    try {
        WaterMarkFailure failure{static_cast<int>(result), {}};
        // A time that does not format leaves frameTime empty, and the failure is still kept.
        FormatFrameTime(frame_time, &failure.frameTime);
        std::lock_guard<std::mutex> guard(m_lock);
        const std::uint32_t index = m_index.load();
        if (index < m_failures.size())
            m_failures[index].push_back(failure);
    } catch (...) {
        m_failureLost = true;
    }
}

void CWaterMarkCheck::Run()
{
    const std::uint32_t count = static_cast<std::uint32_t>(m_paths.size());
    for (m_index = 0; m_index < count && IsRunning(); ++m_index) {
        std::uint32_t length = 0;
        const bool whole = CheckFile(m_index, &length);
        // A stopped run reports no verdict for the file it was working on.
        if (!IsRunning())
            break;
        // The verdict follows the drain: every result of the file is in.
        if (whole)
            Report(count, m_index, length, length);
        else
            ReportFailed(count, m_index, length);
    }
}

bool CWaterMarkCheck::CheckFile(std::uint32_t index, std::uint32_t* length)
{
    if (!m_ports.Open(kCheckPort)) {
        // The port is closed even when its open failed, so a failed close is recorded for the next
        // open.
        m_ports.Close(kCheckPort);
        return false;
    }
    m_failureLost = false;
    m_ports.WatchWaterMarks(kCheckPort, this);
    if (!m_ports.Play(kCheckPort)) {
        m_ports.Close(kCheckPort);
        return false;
    }
    std::unique_ptr<TransferFile> file = m_files.Open(m_sourceType, NarrowTransferPath(m_paths[index]), "rb");
    const long file_length = file ? file->Length() : -1;
    std::uint32_t fed = 0;
    if (file_length > 0) {
        *length = static_cast<std::uint32_t>(file_length);
        fed = FeedPort(*file, m_ports, kCheckPort, m_files, kBlock, *length,
                       static_cast<std::uint32_t>(m_paths.size()), index);
        // Waits until no decoded frame is waiting and the source buffer is empty, so every result
        // for the file has arrived before the stop.
        while (IsRunning() &&
               m_ports.DecodedFramesWaiting(kCheckPort) + m_ports.SourceBufferRemain(kCheckPort) != 0)
            m_files.Sleep(kWaitStepMs);
    }
    m_ports.Stop(kCheckPort);
    m_ports.Close(kCheckPort);
    // exchange reads and clears the flag in one step.
    if (m_failureLost.exchange(false)) {
        DebugOutput("CWaterMarkCheck: a failure could not be kept\n");
        return false;
    }
    // The verdict only covers feeding the whole file. A file whose frames failed still passes
    // here, and its failures are read through HasFailures and GetFailures.
    return file_length > 0 && fed == *length;
}

} // namespace kestrin
