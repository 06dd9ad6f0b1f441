/*
 * Implements the in-memory fakes that the transfer-worker tests run against. MemoryFiles keeps
 * every file's bytes in one map under one mutex, and each MemoryFile handle it opens reads and
 * writes that shared map through its own read position. FakePorts writes port calls to a journal
 * and keeps the bytes it is fed. After a file's last data, its buffer polls count down, and on the
 * final busy poll it hands that file's scripted results to the watermark sink; Close then moves on
 * to the next file's results. FakeLibrary answers each download from the next script in order, and
 * the recorder and log keep what workers report under their own locks.
 */
#include "transfer_fakes.h"

#include "tests/refused_allocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace transfer_test {

// Static trampoline for the worker's C-style progress callback: user must be the ProgressRecorder
// itself. The append is locked because workers report from their own thread while the test may
// call Calls.
void TRANSFER_CALL ProgressRecorder::Callback(std::uint32_t count, std::uint32_t index, std::uint32_t total,
                                              std::uint32_t done, void* user)
{
    auto* self = static_cast<ProgressRecorder*>(user);
    std::lock_guard<std::mutex> guard(self->m_lock);
    self->m_calls.push_back({count, index, total, done});
}

// Returns a copy taken under the lock, so the caller can inspect it while a run may still be
// appending.
std::vector<ProgressCall> ProgressRecorder::Calls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
}

std::vector<unsigned char> Pattern(std::size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
    return bytes;
}

// ASSERT_TRUE ends only this helper on failure, not the calling test. Join comes first so
// IsRunning is checked after the thread has ended.
void RunToEnd(kestrin::TransferWorker& worker, kestrin::TransferProgressFn progress, void* user)
{
    ASSERT_TRUE(worker.Start(progress, user));
    worker.Join();
    EXPECT_FALSE(worker.IsRunning());
}

namespace {

// One handle over one path of MemoryFiles: the bytes live in the shared map, so a file written
// through one handle is read through another; only the read position belongs to the handle.
class MemoryFile : public kestrin::TransferFile
{
  public:
    MemoryFile(MemoryFiles& files, std::string path) : m_files(files), m_path(std::move(path)) {}

    unsigned Read(void* buffer, unsigned size) override
    {
        // The hook runs before the lock is taken, so it may lock or change the files itself
        // without deadlocking the non-recursive mutex.
        if (m_files.onRead)
            m_files.onRead();
        std::lock_guard<std::mutex> guard(m_files.lock);
        // operator[] gives an empty entry for a path erased after opening, so such reads return 0.
        const std::vector<unsigned char>& bytes = m_files.files[m_path];
        std::size_t end = bytes.size();
        const auto limit = m_files.failReadsAfter.find(m_path);
        // A limit shortens the readable end: a 1000-byte file limited to 600 reads 600 bytes, then
        // 0.
        if (limit != m_files.failReadsAfter.end())
            end = std::min(end, limit->second);
        // Example: position 1200, end 1300, size 512 gives n = 100; at or past the end n is 0.
        const std::size_t n = m_position < end ? std::min<std::size_t>(size, end - m_position) : 0;
        std::memcpy(buffer, bytes.data() + m_position, n);
        m_position += n;
        return static_cast<unsigned>(n);
    }

    // Writes always append at the end, whatever the read position, and report the full size as
    // written.
    unsigned Write(const void* buffer, unsigned size) override
    {
        std::lock_guard<std::mutex> guard(m_files.lock);
        std::vector<unsigned char>& bytes = m_files.files[m_path];
        const auto* p = static_cast<const unsigned char*>(buffer);
        bytes.insert(bytes.end(), p, p + size);
        return size;
    }

    bool Seek(std::uint32_t offset) override
    {
        std::lock_guard<std::mutex> guard(m_files.lock);
        // An offset equal to the size is accepted and positions at the end; a larger one fails and
        // leaves the position unchanged.
        if (offset > m_files.files[m_path].size())
            return false;
        m_position = offset;
        return true;
    }

    long Length() override
    {
        std::lock_guard<std::mutex> guard(m_files.lock);
        // Asking the length also rewinds reading to the start.
        m_position = 0;
        return static_cast<long>(m_files.files[m_path].size());
    }

    bool Close() override
    {
        std::lock_guard<std::mutex> guard(m_files.lock);
        // Fails only for paths listed in failCloses; the bytes stay in the map either way.
        return m_files.failCloses.count(m_path) == 0;
    }

  private:
    MemoryFiles& m_files;
    std::string m_path;
    std::size_t m_position = 0;
};

} // namespace

// The type is ignored. Every attempt is recorded in opened, failed ones too; a mode containing 'w'
// creates or empties the file, and any other mode on a missing path returns nullptr.
std::unique_ptr<kestrin::TransferFile> MemoryFiles::Open(int, const std::string& path, const char* mode)
{
    std::lock_guard<std::mutex> guard(lock);
    opened.push_back(path);
    if (std::strchr(mode, 'w'))
        files[path].clear();
    else if (files.find(path) == files.end())
        return nullptr;
    return std::unique_ptr<kestrin::TransferFile>(new MemoryFile(*this, path));
}

void MemoryFiles::DeletePcFile(const std::string& path)
{
    std::lock_guard<std::mutex> guard(lock);
    // Erasing a path that is not there does nothing.
    files.erase(path);
}

// Returns at once, so workers' waits cost the tests no time.
void MemoryFiles::Sleep(unsigned)
{
}

bool FakePorts::Open(unsigned port)
{
    // Journalled before the answer, so a failed open still appears.
    journal.push_back("open " + std::to_string(port));
    return !openFails;
}

void FakePorts::WatchWaterMarks(unsigned, kestrin::WaterMarkSink* sink)
{
    // Only the latest sink is kept, whatever the port.
    m_sink = sink;
}

bool FakePorts::Play(unsigned port)
{
    journal.push_back("play " + std::to_string(port));
    return !playFails;
}

bool FakePorts::StartAviConvert(unsigned, const std::string& path)
{
    journal.push_back("avi " + path);
    return true;
}

bool FakePorts::InputData(unsigned, const void* data, unsigned size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    fed.insert(fed.end(), p, p + size);
    // Each feed restarts the countdown, so it runs from the last data given.
    m_busy = busyPolls;
    return true;
}

unsigned FakePorts::SourceBufferRemain(unsigned)
{
    // With busyPolls 3 the polls after the last data answer 1, 1, 1, then 0, and the results go
    // out during the third. With busyPolls 0 the first poll answers 0 and no results are ever
    // delivered.
    if (m_busy == 0)
        return 0;
    --m_busy;
    // The engine works the last data through: its results arrive now. The
    // engine is another module: nothing may come back from the callback.
    if (m_busy == 0 && m_sink && m_file < results.size())
        for (const auto& result : results[m_file]) {
            // Each result of that file has its first allocation refused.
            if (m_file == memoryRunsOutAtFile)
                test_support::RefuseNextAllocation();
            try {
                m_sink->OnWaterMarkResult(result.first, result.second);
            } catch (...) {
                // Counted, not rethrown, so the test can see whether anything left the sink into
                // the engine.
                ++exceptionsReachingEngine;
            }
        }
    return 1;
}

unsigned FakePorts::DecodedFramesWaiting(unsigned)
{
    // Never reports decoded frames waiting.
    return 0;
}

bool FakePorts::StopDataRecord(unsigned port)
{
    journal.push_back("stop record " + std::to_string(port));
    // Journalled, then answers with recordWhole.
    return recordWhole;
}

void FakePorts::Stop(unsigned port)
{
    journal.push_back("stop " + std::to_string(port));
}

void FakePorts::Close(unsigned port)
{
    journal.push_back("close " + std::to_string(port));
    // Advancing here makes the results index count closed ports, so the next file delivers the
    // next list.
    ++m_file;
}

void RecordingLog::Write(const char* function, const char* text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Lines read "function: text".
    m_lines.push_back(std::string(function) + ": " + text);
}

void RecordingLog::DebugOutput(const char* text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.push_back(std::string("debugger: ") + text);
}

std::vector<std::string> RecordingLog::Lines() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

long FakeLibrary::DownloadTqv(const std::wstring& base, const std::wstring&, std::uint32_t total,
                              kestrin::DownloadProgressSink* sink)
{
    // The source argument is ignored; only the kind, base and total reach the journal.
    return Download("tqv", base, total, sink);
}

long FakeLibrary::DownloadAvi(const std::wstring& base, const std::wstring&, std::uint32_t total,
                              kestrin::DownloadProgressSink* sink)
{
    return Download("avi", base, total, sink);
}

long FakeLibrary::Download(const char* kind, const std::wstring& base, std::uint32_t total,
                           kestrin::DownloadProgressSink* sink)
{
    // The wide base is narrowed by copying each character into a char.
    journal.push_back(std::string(kind) + " " + std::string(base.begin(), base.end()) + " " +
                      std::to_string(total));
    // Scripts are taken in call order; once they run out, each item answers 1 with error 0 and no
    // blocks.
    const DownloadScript script = m_next < scripts.size() ? scripts[m_next] : DownloadScript{1, 0, {}};
    ++m_next;
    for (const std::uint32_t percent : script.percents)
        sink->OnDownloadBlock(total, static_cast<std::uint32_t>(std::uint64_t(total) * percent / 100));
    // The hook runs after all blocks and before LastError changes, so it sees the previous item's
    // error.
    if (beforeAnswer)
        beforeAnswer();
    m_lastError = script.error;
    return script.result;
}

long FakeLibrary::InitDisk()
{
    journal.push_back("init disk");
    // The scan answers disksFound, 1 unless a test changes it.
    return disksFound;
}

void FakeLibrary::LogFailure(const std::string& source, long result, std::uint32_t error)
{
    journal.push_back("failed " + source + " " + std::to_string(result) + " " + std::to_string(error));
}

} // namespace transfer_test
