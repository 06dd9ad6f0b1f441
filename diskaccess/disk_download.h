// CDiskDownload: copies recordings of the vehicle disk to PC files, as a
// .tqv copy with its .idx index, as an AVI through the engine's stream port,
// or by name in 1 MiB blocks. One download at a time; DC_CancelDownload comes
// from another thread and is read between blocks.
#pragma once

#include "diskaccess/dornick_api.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace dornick {

class PcFiles;
class RecordingSource;
class StreamPort;

class CDiskDownload
{
  public:
    CDiskDownload(PcFiles& files, RecordingSource& source) : files_(files), source_(source) {}

    // The caller's total is not trusted: the bytes to copy are those of the
    // recording's span (recording_source.h), also for the callback.
    long DownloadTqv(const wchar_t* base, const wchar_t* source, std::uint32_t total,
                     DownloadProgressCallback callback, void* user);
    long DownloadAvi(StreamPort& port, const wchar_t* base, const wchar_t* source, std::uint32_t total,
                     DownloadProgressCallback callback, void* user);
    // The answer of the last AVI download when an exception stopped it: -6
    // once its conversion had begun, as its file may be cut short; before,
    // -3, as for a conversion that did not begin, so that the caller keeps
    // the .avi an earlier download made.
    long StoppedAviAnswer() const { return avi_begun_ ? -6 : -3; }
    long DownloadByFile(long disk, long partition, const wchar_t* day, long channel, const wchar_t* file_name,
                        const wchar_t* local_path);

    void Cancel() { cancel_.store(1); }
    // Low 32 bits of the bytes counted by DownloadByFile.
    long Downloaded() const { return static_cast<long>(static_cast<std::int32_t>(counter_.load())); }

  private:
    void Begin();
    bool Cancelled() const { return cancel_.load() != 0; }
    // Copies the side index of a finished .tqv copy: 1, -3, -4 or -5.
    long CopySideIndex(const std::wstring& base, const std::string& source);

    PcFiles& files_;
    RecordingSource& source_;
    std::atomic<int> cancel_{0};
    bool avi_begun_ = false;
    std::atomic<std::uint64_t> counter_{0};
};

} // namespace dornick
