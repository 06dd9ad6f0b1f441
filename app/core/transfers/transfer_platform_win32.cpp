/*
 * Binds the transfer interfaces to the platform: files go through CFileRead, stream ports through
 * the engine's PLAY_ calls, the log through Scrivel and downloads through the disk-access library.
 * Each C callback receives its interface object as the user pointer and forwards to it.
 * EngineStreamPorts keeps two per-port flags: one records whether a close failed, so the next Open
 * closes first, and the other records whether an AVI conversion was cut at a picture change, which
 * StopDataRecord folds into its result.
 */
#include "app/core/transfers/transfer_platform_win32.h"

#include "app/core/app_messages.h"
#include "diskaccess/dornick_api.h"
#include "engine/core/api/play_api.h"
#include "platform/scrivel/scrivel.h"

#include <new>

namespace kestrin {

namespace {

constexpr std::uint32_t kStreamBufferSize = 102400;
constexpr std::uint32_t kStreamModeFile = 1;
constexpr std::uint32_t kDecodeVideoAndAudio = 3;
constexpr std::uint32_t kBufferDecodedFrames = 3;

class FileReadFile : public TransferFile
{
  public:
    explicit FileReadFile(int type) : m_file(type) {}
    ~FileReadFile() override { m_file.Close(); }
    // CFileRead reports a good open as 1 and a good close as 0. Reads and writes use an element
    // size of 1, so their counts are bytes, and seeks are measured from the start.
    bool Open(const std::string& path, const char* mode) { return m_file.Open(path.c_str(), mode) == 1; }
    unsigned Read(void* buffer, unsigned size) override { return m_file.Read(buffer, 1, size); }
    unsigned Write(const void* buffer, unsigned size) override { return m_file.Write(buffer, 1, size); }
    bool Seek(std::uint32_t offset) override { return m_file.Seek(static_cast<long>(offset), 0) == 0; }
    long Length() override { return m_file.GetLength(); }
    bool Close() override { return m_file.Close() == 0; }

  private:
    CFileRead m_file;
};

void __stdcall IgnoreDecoded(std::uint32_t, const std::uint8_t*, std::uint32_t, const PLAY_FRAME_INFO*,
                             std::uint32_t, void*)
{
}

void __stdcall OnWaterMarkResult(std::uint32_t, const std::uint8_t*, std::uint32_t time, std::uint32_t,
                                 std::uint32_t, std::uint32_t, std::uint32_t result, void* user)
{
    // user is the sink given to WatchWaterMarks; only the result and the frame time are passed on.
    static_cast<WaterMarkSink*>(user)->OnWaterMarkResult(result, time);
}

// The writer asks for a next file at a change of picture size or frame
// rate. A clip is one file: its conversion ends there, and the clip is not
// whole.
void __stdcall EndClipAtChange(std::uint32_t, std::uint32_t, void* ended_at_change, std::uint32_t*, char*)
{
    // The flag is this port's entry in m_endedAtChange, as given to PLAY_StartAVIConvert.
    static_cast<std::atomic<bool>*>(ended_at_change)->store(true);
}

void __stdcall OnDownloadBlock(std::intptr_t, std::uint32_t total, std::uint32_t done, void* user)
{
    static_cast<DownloadProgressSink*>(user)->OnDownloadBlock(total, done);
}

} // namespace

std::unique_ptr<TransferFile> FileReadFiles::Open(int type, const std::string& path, const char* mode)
{
    // An allocation failure becomes a null file, which the interface already uses to mean a file
    // that did not open.
    try {
        std::unique_ptr<FileReadFile> file(new FileReadFile(type));
        if (!file->Open(path, mode))
            return nullptr;
        return std::unique_ptr<TransferFile>(file.release());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void FileReadFiles::DeletePcFile(const std::string& path)
{
    DeleteFileA(path.c_str());
}

void FileReadFiles::Sleep(unsigned ms)
{
    ::Sleep(ms);
}

bool EngineStreamPorts::Open(unsigned port)
{
    // A port whose last close failed is closed again first, and the flag then records whether this
    // close failed too.
    if (port < kPorts && m_leftOpen[port])
        SetLeftOpen(port, PLAY_CloseStream(port) == 0);
    PLAY_SetStreamOpenMode(port, kStreamModeFile);
    return PLAY_OpenStream(port, 0, 0, kStreamBufferSize) != 0;
}

void EngineStreamPorts::WatchWaterMarks(unsigned port, WaterMarkSink* sink)
{
    PLAY_SetDecCallBack(port, &IgnoreDecoded);
    PLAY_SetDecCBStream(port, kDecodeVideoAndAudio);
    PLAY_SetWaterMarkCallBackEx(port, &OnWaterMarkResult, sink);
}

bool EngineStreamPorts::Play(unsigned port)
{
    return PLAY_Play(port, nullptr) != 0;
}

bool EngineStreamPorts::StartAviConvert(unsigned port, const std::string& path)
{
    if (port >= kPorts)
        return false;
    // Cleared before each conversion so that a change in an earlier clip does not mark this one.
    m_endedAtChange[port] = false;
    return PLAY_StartAVIConvert(port, path.c_str(), &EndClipAtChange, &m_endedAtChange[port]) != 0;
}

bool EngineStreamPorts::InputData(unsigned port, const void* data, unsigned size)
{
    return PLAY_InputData(port, static_cast<const std::uint8_t*>(data), size) != 0;
}

unsigned EngineStreamPorts::SourceBufferRemain(unsigned port)
{
    return PLAY_GetSourceBufferRemain(port);
}

unsigned EngineStreamPorts::DecodedFramesWaiting(unsigned port)
{
    return PLAY_GetBufferValue(port, kBufferDecodedFrames);
}

bool EngineStreamPorts::StopDataRecord(unsigned port)
{
    // The stop ends the writer's calls: the flag is final after it.
    const bool whole = PLAY_StopDataRecord(port) != 0;
    // Ports outside the flag array are never reported whole.
    return whole && port < kPorts && !m_endedAtChange[port];
}

void EngineStreamPorts::Stop(unsigned port)
{
    PLAY_Stop(port);
}

void EngineStreamPorts::Close(unsigned port)
{
    // A failed close is remembered so that the port's next Open retries it.
    SetLeftOpen(port, PLAY_CloseStream(port) == 0);
}

void EngineStreamPorts::SetLeftOpen(unsigned port, bool left_open)
{
    if (port < kPorts)
        m_leftOpen[port] = left_open;
}

void ScrivelTransferLog::Write(const char* function, const char* text)
{
    // The text is passed as the argument to "%s", so any '%' in it is printed rather than read as
    // a format.
    WriteLogA(0, "", function, "%s", text);
}

void ScrivelTransferLog::DebugOutput(const char* text)
{
    OutputDebugStringA(text);
}

long DornickDownloads::DownloadTqv(const std::wstring& base, const std::wstring& source, std::uint32_t total,
                                   DownloadProgressSink* sink)
{
    const long result = DC_DownloadTqv(base.c_str(), source.c_str(), total, &OnDownloadBlock, sink);
    // The system's last error is read immediately after the call, before another call can replace
    // it.
    m_lastError = GetLastError();
    return result;
}

long DornickDownloads::DownloadAvi(const std::wstring& base, const std::wstring& source, std::uint32_t total,
                                   DownloadProgressSink* sink)
{
    const long result = DC_DownloadAvi(base.c_str(), source.c_str(), total, &OnDownloadBlock, sink);
    m_lastError = GetLastError();
    return result;
}

void DornickDownloads::CancelDownload()
{
    DC_CancelDownload();
}

long DornickDownloads::InitDisk()
{
    return DC_InitDisk();
}

void DornickDownloads::RemountEngine()
{
    PLAY_InitDisk();
}

void DornickDownloads::PostDeviceState(int state)
{
    // Posted, not sent: the call returns without waiting for the window, and the state travels in
    // wParam.
    PostMessageW(m_mainWindow, WM_DEVICE_STATE, static_cast<WPARAM>(state), 0);
}

void DornickDownloads::LogFailure(const std::string& source, long result, std::uint32_t error)
{
    // Failures are logged at level 3 under a fixed function name.
    WriteLogA(3, "", "CDownLoadFile::DownLoadThread", "Download failed:%s, %ld, %u", source.c_str(), result,
              static_cast<unsigned>(error));
}

} // namespace kestrin
