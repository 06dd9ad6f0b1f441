// The transfer workers' platform in the program: files through the
// disk-access library's CFileRead, the engine's stream ports, the log, and
// the library's downloads with the main window's device-state messages.
#pragma once

#include "app/core/transfers/transfer_platform.h"

#include <windows.h>

#include <array>
#include <atomic>

namespace kestrin {

class FileReadFiles : public TransferFiles
{
  public:
    std::unique_ptr<TransferFile> Open(int type, const std::string& path, const char* mode) override;
    void DeletePcFile(const std::string& path) override;
    void Sleep(unsigned ms) override;
};

class EngineStreamPorts : public StreamPorts
{
  public:
    bool Open(unsigned port) override;
    void WatchWaterMarks(unsigned port, WaterMarkSink* sink) override;
    bool Play(unsigned port) override;
    bool StartAviConvert(unsigned port, const std::string& path) override;
    bool InputData(unsigned port, const void* data, unsigned size) override;
    unsigned SourceBufferRemain(unsigned port) override;
    unsigned DecodedFramesWaiting(unsigned port) override;
    bool StopDataRecord(unsigned port) override;
    void Stop(unsigned port) override;
    void Close(unsigned port) override;

  private:
    // The engine's ports are 0..500; it refuses any other.
    static constexpr unsigned kPorts = 501;
    void SetLeftOpen(unsigned port, bool left_open);

    // Per port: its close failed (its stop could not end the port's play in
    // time), so it is still open and is closed before its next open. The
    // workers of different ports use this on their own threads.
    std::array<std::atomic<bool>, kPorts> m_leftOpen{};
    // Per port: its AVI conversion ended at a change of picture size or
    // frame rate, set on the engine's play thread.
    std::array<std::atomic<bool>, kPorts> m_endedAtChange{};
};

// Progress lines (level 0) through Scrivel, debugger lines to the debugger.
class ScrivelTransferLog : public TransferLog
{
  public:
    void Write(const char* function, const char* text) override;
    void DebugOutput(const char* text) override;
};

class DornickDownloads : public DownloadLibrary
{
  public:
    // The window that takes WM_DEVICE_STATE.
    explicit DornickDownloads(HWND main_window) : m_mainWindow(main_window) {}
    long DownloadTqv(const std::wstring& base, const std::wstring& source, std::uint32_t total,
                     DownloadProgressSink* sink) override;
    long DownloadAvi(const std::wstring& base, const std::wstring& source, std::uint32_t total,
                     DownloadProgressSink* sink) override;
    std::uint32_t LastError() override { return m_lastError; }
    void CancelDownload() override;
    long InitDisk() override;
    void RemountEngine() override;
    void PostDeviceState(int state) override;
    void LogFailure(const std::string& source, long result, std::uint32_t error) override;

  private:
    HWND m_mainWindow;
    std::uint32_t m_lastError = 0;
};

} // namespace kestrin
