// The thread of a transfer worker: started by the main window, stopped by
// clearing its running flag. The worker's thread reports progress through
// the callback it was started with.
#pragma once

#include "app/core/transfers/transfer_platform.h"
#include "app/core/transfers/transfer_progress.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace kestrin {

// What a worker's thread writes to the log as it starts and as it ends.
struct WorkerLogLines
{
    const char* function;
    const char* started;
    const char* ended;
};

class TransferWorker
{
  public:
    explicit TransferWorker(const WorkerLogLines& lines) : m_logLines(lines) {}
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;
    // A derived worker stops its run in its own destructor, while the
    // run's object is still whole; this one only joins.
    virtual ~TransferWorker();

    // Between runs only; none by default.
    void SetLog(TransferLog* log) { m_log = log; }
    // False when a run is going or no thread could be made.
    bool Start(TransferProgressFn progress, void* user);
    // Asks the run to end; it ends at its next check of the flag.
    virtual void RequestStop();
    bool IsRunning() const { return m_running.load() != 0; }
    // True once the run's thread has left its work (or none was started).
    bool HasEnded() const { return m_ended.load(); }
    // Waits for the run's thread, once it has ended or without limit.
    void Join();
    void Stop();

  protected:
    virtual void Run() = 0;
    void Report(std::uint32_t count, std::uint32_t index, std::uint32_t total, std::uint32_t done);
    void ReportFailed(std::uint32_t count, std::uint32_t index, std::uint32_t total);
    // A progress line of the log, formatted as printf does.
    void Log(const char* function, const char* format, ...);
    void DebugOutput(const char* text);
    // Feeds length bytes of file to a stream port in blocks, waiting while
    // its buffer is full, and reports each block but the last (an item's
    // end is reported once it is whole). The bytes fed.
    std::uint32_t FeedPort(TransferFile& file, StreamPorts& ports, unsigned port, TransferFiles& files,
                           unsigned block, std::uint32_t length, std::uint32_t count, std::uint32_t index);
    // Sleeps in short steps; false when the run was stopped meanwhile.
    template <typename SleepFn> bool SleepWhileRunning(unsigned ms, SleepFn sleep)
    {
        constexpr unsigned kStep = 50;
        for (unsigned slept = 0; slept < ms && IsRunning(); slept += kStep)
            sleep(ms - slept < kStep ? ms - slept : kStep);
        return IsRunning();
    }

  private:
    void ThreadBody();

    const WorkerLogLines m_logLines;
    TransferLog* m_log = nullptr;
    std::atomic<int> m_running{0};
    std::atomic<bool> m_ended{true};
    TransferProgressFn m_progress = nullptr;
    void* m_user = nullptr;
    std::thread m_thread;
};

} // namespace kestrin
