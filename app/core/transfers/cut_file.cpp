/*
 * Runs the queued cut tasks in order on the worker thread, copying each byte range in 2048-byte
 * blocks or feeding it through AVI port 150 into a converter. A whole clip gets a full report and
 * a failed one a failed report, and a clip left partial has its target deleted. A stop ends the
 * loop between or during clips.
 */
#include "app/core/transfers/cut_file.h"

#include "app/core/transfers/transfer_text.h"

#include <algorithm>

namespace kestrin {

namespace {

constexpr unsigned kBlock = 2048;

} // namespace

CCutFile::CCutFile(TransferFiles& files, StreamPorts& ports)
    : TransferWorker({"CutFileProc", "CutFileProc线程开始！", "CutFileProc线程结束！"}), m_files(files),
      m_ports(ports)
{
}

void CCutFile::Run()
{
    const std::uint32_t count = static_cast<std::uint32_t>(m_tasks.size());
    for (std::uint32_t index = 0; index < count && IsRunning(); ++index) {
        std::uint32_t length = 0;
        const CutTask& task = m_tasks[index];
        const bool whole =
            m_bAvi ? ConvertClipToAvi(task, index, &length) : CopyClipRange(task, index, &length);
        // A clip cut short by a stop gets no report at all.
        if (!IsRunning())
            break;
        if (whole)
            Report(count, index, length, length);
        else
            ReportFailed(count, index, length);
    }
}

bool CCutFile::ResolveLength(const CutTask& task, TransferFile& source, std::uint32_t* length)
{
    if (!task.startFound)
        return false;
    // Start 1000 and end 5000 give 4000 bytes; with untilFileEnd and a 3000-byte source, the same
    // start gives 2000.
    std::uint32_t end = task.endOffset;
    if (task.untilFileEnd) {
        const long file_length = source.Length();
        if (file_length < 0)
            return false;
        end = static_cast<std::uint32_t>(file_length);
    }
    // An empty or reversed range fails rather than wrap around in the unsigned subtraction.
    if (end <= task.startOffset)
        return false;
    *length = end - task.startOffset;
    return true;
}

bool CCutFile::CopyClipRange(const CutTask& task, std::uint32_t index, std::uint32_t* length)
{
    const std::unique_ptr<TransferFile> source =
        m_files.Open(m_sourceType, NarrowTransferPath(task.sourcePath), "rb");
    if (!source || !ResolveLength(task, *source, length) || !source->Seek(task.startOffset))
        return false;
    const std::string target_path = NarrowTransferPath(task.targetPath);
    std::unique_ptr<TransferFile> target = m_files.Open(0, target_path, "w+b");
    if (!target)
        return false;
    const std::uint32_t count = static_cast<std::uint32_t>(m_tasks.size());
    std::uint32_t done = 0;
    unsigned char buffer[kBlock];
    while (done < *length && IsRunning()) {
        // For 5000 bytes the blocks are 2048, 2048 and 904; progress goes out at 2048 and 4096,
        // and the 5000 report comes from Run.
        const unsigned want = std::min<std::uint32_t>(kBlock, *length - done);
        const unsigned got = source->Read(buffer, want);
        // A zero read or a short write ends the copy; done then falls short and the clip is
        // deleted.
        if (got == 0 || target->Write(buffer, got) != got)
            break;
        done += got;
        // The clip's last report comes once its file is closed.
        if (done < *length)
            Report(count, index, *length, done);
    }
    // The close result counts, so data that never reached the drive fails the clip.
    const bool closed = target->Close();
    target.reset();
    if (closed && done == *length && IsRunning())
        return true;
    m_files.DeletePcFile(target_path);
    return false;
}

bool CCutFile::ConvertClipToAvi(const CutTask& task, std::uint32_t index, std::uint32_t* length)
{
    const std::unique_ptr<TransferFile> source =
        m_files.Open(m_sourceType, NarrowTransferPath(task.sourcePath), "rb");
    if (!source || !ResolveLength(task, *source, length))
        return false;
    // A port that did not open may still be open from before; the close
    // finishes it, so the next clip's open can go through.
    if (!m_ports.Open(kAviPort)) {
        m_ports.Close(kAviPort);
        return false;
    }
    const std::string target_path = NarrowTransferPath(task.targetPath);
    if (!m_ports.Play(kAviPort)) {
        m_ports.Close(kAviPort);
        return false;
    }
    if (!m_ports.StartAviConvert(kAviPort, target_path)) {
        m_ports.Stop(kAviPort);
        m_ports.Close(kAviPort);
        return false;
    }
    // A failed seek feeds nothing, so the length check below fails and the target is deleted.
    const std::uint32_t fed = source->Seek(task.startOffset)
                                  ? FeedPort(*source, m_ports, kAviPort, m_files, kBlock, *length,
                                             static_cast<std::uint32_t>(m_tasks.size()), index)
                                  : 0;
    // The port is drained, the recording stopped, then the port stopped and closed; the clip is
    // judged only after all of that.
    DrainPort();
    const bool recorded = m_ports.StopDataRecord(kAviPort);
    m_ports.Stop(kAviPort);
    m_ports.Close(kAviPort);
    if (recorded && fed == *length && IsRunning())
        return true;
    m_files.DeletePcFile(target_path);
    return false;
}

void CCutFile::DrainPort()
{
    // Waits until the port's source buffer is empty, polling every 10 ms while decoded frames wait
    // and every 5 ms otherwise, and gives up at once on a stop.
    while (IsRunning() && m_ports.SourceBufferRemain(kAviPort) != 0)
        m_files.Sleep(m_ports.DecodedFramesWaiting(kAviPort) >= 1 ? 10 : 5);
}

} // namespace kestrin
