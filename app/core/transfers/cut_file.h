// Cuts clips out of recordings, one after another on its own thread: a
// byte range copied in 2048-byte blocks (.tqv), or the range converted to
// AVI through the engine's stream port 150.
#pragma once

#include "app/core/transfers/transfer_platform.h"
#include "app/core/transfers/transfer_worker.h"

#include <string>
#include <vector>

namespace kestrin {

// The byte range [startOffset, endOffset) of the source; when untilFileEnd
// is set, the range ends at the source's length.
struct CutTask
{
    std::wstring sourcePath;
    std::wstring targetPath;
    std::uint32_t startOffset = 0;
    std::uint32_t endOffset = 0;
    bool untilFileEnd = false;
    // False when the engine found no key frame for the range's start: the
    // clip fails rather than start at the file's start.
    bool startFound = true;
};

class CCutFile : public TransferWorker
{
  public:
    CCutFile(TransferFiles& files, StreamPorts& ports);
    ~CCutFile() override { Stop(); }

    static constexpr unsigned kAviPort = 150;

    // Between runs only.
    void AddTask(const CutTask& task) { m_tasks.push_back(task); }
    void ClearTasks() { m_tasks.clear(); }
    std::size_t TaskCount() const { return m_tasks.size(); }

    int m_sourceType = 0;
    bool m_bAvi = false;

  protected:
    void Run() override;

  private:
    // The clip's length, or false when the source's range is empty or its
    // start unknown.
    bool ResolveLength(const CutTask& task, TransferFile& source, std::uint32_t* length);
    // True when the whole range reached the target and the drive; a clip
    // that is not whole is deleted.
    bool CopyClipRange(const CutTask& task, std::uint32_t index, std::uint32_t* length);
    bool ConvertClipToAvi(const CutTask& task, std::uint32_t index, std::uint32_t* length);
    void DrainPort();

    TransferFiles& m_files;
    StreamPorts& m_ports;
    std::vector<CutTask> m_tasks;
};

} // namespace kestrin
