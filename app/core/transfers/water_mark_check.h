// Checks the watermarks of recordings, one after another on its own
// thread: each file is played at full speed through the engine's stream
// port 151 without a window, and the engine's failures are kept per file
// with their frame times.
#pragma once

#include "app/core/transfers/transfer_platform.h"
#include "app/core/transfers/transfer_worker.h"

#include <mutex>
#include <string>
#include <vector>

namespace kestrin {

struct WaterMarkFailure
{
    enum : int {
        kWaterMarkError = 2,
        kFrameError = 3,
    };
    int code;
    std::wstring frameTime;
};
using WaterMarkFailures = std::vector<WaterMarkFailure>;

// "Y-MM-DD hh:mm:ss" of the local time; false (text empty) when the time
// cannot be converted.
bool FormatFrameTime(std::int64_t time, std::wstring* text);

class CWaterMarkCheck : public TransferWorker, private WaterMarkSink
{
  public:
    CWaterMarkCheck(TransferFiles& files, StreamPorts& ports);
    ~CWaterMarkCheck() override { Stop(); }

    static constexpr unsigned kCheckPort = 151;

    // Between runs only.
    void AddFile(const std::wstring& path);
    void ClearFiles();
    std::size_t FileCount() const { return m_paths.size(); }
    // A copy of one file's failures so far.
    void GetFailures(std::size_t index, WaterMarkFailures* out) const;
    bool HasFailures(std::size_t index) const;

    int m_sourceType = 0;

  protected:
    void Run() override;

  private:
    void OnWaterMarkResult(std::uint32_t result, std::uint32_t frame_time) override;
    // True when the whole file went through the port.
    bool CheckFile(std::uint32_t index, std::uint32_t* length);

    TransferFiles& m_files;
    StreamPorts& m_ports;
    std::vector<std::wstring> m_paths;
    // Appended on the engine's play thread while the UI thread may read.
    mutable std::mutex m_lock;
    std::vector<WaterMarkFailures> m_failures;
    std::atomic<std::uint32_t> m_index{0};
    // A failure of the file being checked could not be kept.
    std::atomic<bool> m_failureLost{false};
};

} // namespace kestrin
