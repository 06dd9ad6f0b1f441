// Test platforms of the transfer workers: files in memory, a stream port
// that keeps what it is fed, a download library that follows a script, a
// log that keeps its lines, and a recorder of the progress the workers
// report.
#pragma once

#include "app/core/transfers/transfer_platform.h"
#include "app/core/transfers/transfer_progress.h"
#include "app/core/transfers/transfer_worker.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace transfer_test {

struct ProgressCall
{
    std::uint32_t count, index, total, done;
    bool operator==(const ProgressCall& o) const
    {
        return count == o.count && index == o.index && total == o.total && done == o.done;
    }
};

class ProgressRecorder
{
  public:
    static void TRANSFER_CALL Callback(std::uint32_t count, std::uint32_t index, std::uint32_t total,
                                       std::uint32_t done, void* user);
    std::vector<ProgressCall> Calls() const;

  private:
    mutable std::mutex m_lock;
    std::vector<ProgressCall> m_calls;
};

std::vector<unsigned char> Pattern(std::size_t size);

// Starts the worker and waits for its run's end.
void RunToEnd(kestrin::TransferWorker& worker, kestrin::TransferProgressFn progress, void* user);

class MemoryFiles : public kestrin::TransferFiles
{
  public:
    std::unique_ptr<kestrin::TransferFile> Open(int type, const std::string& path, const char* mode) override;
    void DeletePcFile(const std::string& path) override;
    void Sleep(unsigned ms) override;

    std::map<std::string, std::vector<unsigned char>> files;
    // Reads of these paths fail after the given number of bytes, as a
    // vehicle-disk file does once the disks were scanned again.
    std::map<std::string, std::size_t> failReadsAfter;
    // Closes of these paths fail, as a full drive's does when the last
    // buffered bytes find no room.
    std::set<std::string> failCloses;
    // Called on every read, on the reading thread.
    std::function<void()> onRead;
    std::vector<std::string> opened;
    std::mutex lock;
};

class FakePorts : public kestrin::StreamPorts
{
  public:
    bool Open(unsigned port) override;
    void WatchWaterMarks(unsigned port, kestrin::WaterMarkSink* sink) override;
    bool Play(unsigned port) override;
    bool StartAviConvert(unsigned port, const std::string& path) override;
    bool InputData(unsigned port, const void* data, unsigned size) override;
    unsigned SourceBufferRemain(unsigned port) override;
    unsigned DecodedFramesWaiting(unsigned port) override;
    bool StopDataRecord(unsigned port) override;
    void Stop(unsigned port) override;
    void Close(unsigned port) override;

    bool openFails = false;
    bool playFails = false;
    // What the data record's stop answers: false for an AVI file that is
    // not whole on the drive.
    bool recordWhole = true;
    // Results the engine gives once a file's bytes are all in, per file:
    // (result, frame time).
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> results;
    // The buffer stays busy for this many polls after the last data.
    unsigned busyPolls = 0;
    // The file whose results find no memory left in the program: the first
    // allocation of each of their calls fails.
    std::size_t memoryRunsOutAtFile = SIZE_MAX;
    // Exceptions that left the program's callback into the engine's frames.
    int exceptionsReachingEngine = 0;
    std::vector<unsigned char> fed;
    std::vector<std::string> journal;

  private:
    kestrin::WaterMarkSink* m_sink = nullptr;
    std::size_t m_file = 0;
    unsigned m_busy = 0;
};

// Keeps the lines a worker writes: "function: text", or "debugger: text".
class RecordingLog : public kestrin::TransferLog
{
  public:
    void Write(const char* function, const char* text) override;
    void DebugOutput(const char* text) override;
    std::vector<std::string> Lines() const;

  private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};

struct DownloadScript
{
    long result;
    std::uint32_t error;
    std::vector<std::uint32_t> percents; // blocks reported, as percents of the total
};

class FakeLibrary : public kestrin::DownloadLibrary
{
  public:
    long DownloadTqv(const std::wstring& base, const std::wstring& source, std::uint32_t total,
                     kestrin::DownloadProgressSink* sink) override;
    long DownloadAvi(const std::wstring& base, const std::wstring& source, std::uint32_t total,
                     kestrin::DownloadProgressSink* sink) override;
    std::uint32_t LastError() override { return m_lastError; }
    void CancelDownload() override { journal.push_back("cancel"); }
    long InitDisk() override;
    void RemountEngine() override { journal.push_back("remount"); }
    void PostDeviceState(int state) override { journal.push_back("state " + std::to_string(state)); }
    void LogFailure(const std::string& source, long result, std::uint32_t error) override;

    std::vector<DownloadScript> scripts; // per item, in order
    // Called after an item's blocks, before the library answers.
    std::function<void()> beforeAnswer;
    long disksFound = 1;
    std::vector<std::string> journal;

  private:
    long Download(const char* kind, const std::wstring& base, std::uint32_t total,
                  kestrin::DownloadProgressSink* sink);
    std::size_t m_next = 0;
    std::uint32_t m_lastError = 0;
};

} // namespace transfer_test
