// What the transfer workers need of the platform: files (PC files and the
// vehicle disk's), the engine's stream ports and the disk-access library's
// downloads. The program gives the Win32 ones; tests give their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kestrin {

// An open file: a recording to read or a PC file to write.
class TransferFile
{
  public:
    virtual ~TransferFile() = default;
    // Bytes read or written; 0 at the end or on a failure.
    virtual unsigned Read(void* buffer, unsigned size) = 0;
    virtual unsigned Write(const void* buffer, unsigned size) = 0;
    virtual bool Seek(std::uint32_t offset) = 0;
    // -1 when unknown; the position goes back to the start.
    virtual long Length() = 0;
    // False when the close failed: a written file's last buffered bytes may
    // not have reached the drive.
    virtual bool Close() = 0;
};

// File type 0 is a PC file, 1 a vehicle-disk file; paths are narrow.
class TransferFiles
{
  public:
    virtual ~TransferFiles() = default;
    // Null when the file does not open.
    virtual std::unique_ptr<TransferFile> Open(int type, const std::string& path, const char* mode) = 0;
    virtual void DeletePcFile(const std::string& path) = 0;
    virtual void Sleep(unsigned ms) = 0;
};

// The engine's watermark results for a port fed by a worker.
class WaterMarkSink
{
  public:
    virtual ~WaterMarkSink() = default;
    // result 1 intact, 2 watermark wrong, 3 frame check failed; the frame's
    // time in seconds since 1970.
    virtual void OnWaterMarkResult(std::uint32_t result, std::uint32_t frame_time) = 0;
};

// A stream port of the engine, played without a window.
class StreamPorts
{
  public:
    virtual ~StreamPorts() = default;
    // Stream mode with a 102400-byte buffer.
    virtual bool Open(unsigned port) = 0;
    // Decodes video and audio, and hands every watermark result to sink.
    virtual void WatchWaterMarks(unsigned port, WaterMarkSink* sink) = 0;
    virtual bool Play(unsigned port) = 0;
    virtual bool StartAviConvert(unsigned port, const std::string& path) = 0;
    // False when the buffer cannot take the data now.
    virtual bool InputData(unsigned port, const void* data, unsigned size) = 0;
    virtual unsigned SourceBufferRemain(unsigned port) = 0;
    virtual unsigned DecodedFramesWaiting(unsigned port) = 0;
    // False when the AVI file is not whole: the drive did not take all of
    // it, or the conversion ended at a change of picture size or frame rate.
    virtual bool StopDataRecord(unsigned port) = 0;
    virtual void Stop(unsigned port) = 0;
    virtual void Close(unsigned port) = 0;
};

// The program's log: the lines that let a transfer that failed in the
// field be followed.
class TransferLog
{
  public:
    virtual ~TransferLog() = default;
    // A progress line under the name of the function that writes it.
    virtual void Write(const char* function, const char* text) = 0;
    // A line for an attached debugger.
    virtual void DebugOutput(const char* text) = 0;
};

// Block progress of one download: the bytes to copy and those copied.
class DownloadProgressSink
{
  public:
    virtual ~DownloadProgressSink() = default;
    virtual void OnDownloadBlock(std::uint32_t total, std::uint32_t done) = 0;
};

// The disk-access library's downloads and the device-state protocol.
class DownloadLibrary
{
  public:
    virtual ~DownloadLibrary() = default;
    // 1 done; the library's failure codes otherwise. The system's last
    // error after a failure is kept for LastError().
    virtual long DownloadTqv(const std::wstring& base, const std::wstring& source, std::uint32_t total,
                             DownloadProgressSink* sink) = 0;
    virtual long DownloadAvi(const std::wstring& base, const std::wstring& source, std::uint32_t total,
                             DownloadProgressSink* sink) = 0;
    virtual std::uint32_t LastError() = 0;
    virtual void CancelDownload() = 0;
    // The disks found by a new scan.
    virtual long InitDisk() = 0;
    // Lets the engine mount the disks found again.
    virtual void RemountEngine() = 0;
    // Tells the main window: 2 release the disk, 3 it is back.
    virtual void PostDeviceState(int state) = 0;
    virtual void LogFailure(const std::string& source, long result, std::uint32_t error) = 0;
};

} // namespace kestrin
