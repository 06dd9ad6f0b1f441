#include "diskaccess/disk_download.h"

#include "diskaccess/calendar_day.h"
#include "diskaccess/date_text.h"
#include "diskaccess/listed_recording.h"
#include "diskaccess/pc_files.h"
#include "diskaccess/progress_log.h"
#include "diskaccess/recording_source.h"
#include "diskaccess/stream_port.h"
#include "diskaccess/work_record.h"
#include "fs/copy_extent.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace dornick {
namespace {

constexpr std::size_t kDiskPathCapacity = 520;
constexpr std::uint32_t kBlock = 512;
constexpr std::uint32_t kFeedBuffer = 8192;
constexpr std::uint32_t kByNameBlock = 1048576;
constexpr std::uint32_t kDeviceGone = 55;  // ERROR_DEV_NOT_EXIST
constexpr std::uint32_t kFileNotFound = 2; // ERROR_FILE_NOT_FOUND
const char kTqv[] = "CDiskDownload::DownloadTqv";
const char kAvi[] = "CDiskDownload::DownloadAvi";

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A recording's side index: its path without the last four characters, then ".idx".
std::string SideIndexPath(const std::string& recording)
{
    return recording.substr(0, recording.size() >= 4 ? recording.size() - 4 : 0) + ".idx";
}

// The bytes a download copies; a TQII block it takes off is logged.
std::uint32_t BytesToCopy(const char* function, const RecordingSpan& span)
{
    if (span.index_length != 0)
        LogProgress(function, "pHead->iTotalLen:%u", span.index_length);
    return span.length;
}

// A PC file that a download makes: closed and deleted at the end of the
// scope, whichever way the download leaves it, unless it is kept.
class NewPcFile
{
  public:
    NewPcFile(PcFiles& files, const std::wstring& path) : files_(files), path_(path), file_(files.Create(path)) {}
    ~NewPcFile()
    {
        if (made_ && !kept_)
            Discard();
    }
    NewPcFile(const NewPcFile&) = delete;
    NewPcFile& operator=(const NewPcFile&) = delete;

    bool made() const { return made_; }
    void* handle() const { return file_; }
    // False when the close failed: the drive may not hold all that was
    // written.
    bool Close()
    {
        void* const file = file_;
        file_ = nullptr;
        return file == nullptr || files_.Close(file);
    }
    // Kept only when it closes whole; false otherwise, and the file goes.
    bool Keep()
    {
        kept_ = Close();
        return kept_;
    }

  private:
    void Discard()
    {
        Close();
        files_.Delete(path_);
    }

    PcFiles& files_;
    const std::wstring& path_;
    void* file_;
    bool made_ = file_ != nullptr;
    bool kept_ = false;
};

// A vehicle-disk file a download opened, closed at the end of the scope.
class OpenDiskFile
{
  public:
    OpenDiskFile(RecordingSource& source, void* file) : source_(source), file_(file) {}
    ~OpenDiskFile() { Close(); }
    OpenDiskFile(const OpenDiskFile&) = delete;
    OpenDiskFile& operator=(const OpenDiskFile&) = delete;

    void* get() const { return file_; }
    // False when the close failed.
    bool Close()
    {
        void* const file = file_;
        file_ = nullptr;
        return file == nullptr || source_.Close(file);
    }

  private:
    RecordingSource& source_;
    void* file_;
};

// The system's error a failed download leaves for its caller, who tells a
// lost disk by it: set again at the end of the scope, once everything the
// download opened has been closed (closing and deleting change it).
class ErrorForCaller
{
  public:
    explicit ErrorForCaller(RecordingSource& source) : source_(source) {}
    ~ErrorForCaller()
    {
        if (kept_)
            source_.RestoreLastError(error_);
    }
    ErrorForCaller(const ErrorForCaller&) = delete;
    ErrorForCaller& operator=(const ErrorForCaller&) = delete;

    // The error of the failure just seen.
    std::uint32_t Keep()
    {
        error_ = source_.LastError();
        kept_ = true;
        return error_;
    }

  private:
    RecordingSource& source_;
    std::uint32_t error_ = 0;
    bool kept_ = false;
};

// Port 90 and the source of an AVI download: whichever way the download
// ends, the port is stopped and closed as far as it got, then the source.
class AviFeed
{
  public:
    AviFeed(StreamPort& port, RecordingSource& source) : port_(port), source_(source) {}
    ~AviFeed() { End(); }
    AviFeed(const AviFeed&) = delete;
    AviFeed& operator=(const AviFeed&) = delete;

    bool Open() { return open_ = port_.Open(); }
    bool Play() { return playing_ = port_.Play(); }
    // From here on the data record is stopped too.
    void Feeds(void* file) { file_ = file; }
    // False when the stopped data record left an AVI that is not whole.
    bool End()
    {
        const bool whole = file_ == nullptr || port_.StopDataRecord();
        if (playing_)
            port_.Stop();
        if (open_)
            port_.Close();
        if (file_ != nullptr)
            source_.Close(file_);
        open_ = playing_ = false;
        file_ = nullptr;
        return whole;
    }

  private:
    StreamPort& port_;
    RecordingSource& source_;
    bool open_ = false;
    bool playing_ = false;
    void* file_ = nullptr;
};

} // namespace

void CDiskDownload::Begin()
{
    counter_.store(0);
    cancel_.store(0);
}

long CDiskDownload::DownloadTqv(const wchar_t* base, const wchar_t* source, std::uint32_t,
                                DownloadProgressCallback callback, void* user)
{
    Begin();
    ErrorForCaller error(source_);
    const std::wstring base_path = base ? base : L"";
    const std::wstring tqv_path = base_path + L".tqv";
    std::vector<std::uint8_t> block(kBlock);
    NewPcFile tqv(files_, tqv_path);
    if (!tqv.made()) {
        std::string shown;
        NarrowText(tqv_path.c_str(), kDiskPathCapacity, &shown);
        LogProgress(kTqv, "CreateFile failed:%s", shown.c_str());
        return -1;
    }
    std::string source_path;
    OpenDiskFile disk_file(source_, NarrowText(source, kDiskPathCapacity, &source_path)
                                        ? source_.Open(source_path.c_str())
                                        : nullptr);
    if (disk_file.get() == nullptr) {
        LogProgress(kTqv, "tq_fopen failed:%s GetLastError:%u", source_path.c_str(), error.Keep());
        return -2;
    }
    const std::uint32_t total = BytesToCopy(kTqv, FindRecordingSpan(source_, disk_file.get()));
    std::uint32_t got = source_.Read(disk_file.get(), block.data(), kBlock);
    if (got == 0) {
        error.Keep();
        LogProgress(kTqv, "first tq_fread failed!");
        return -3;
    }
    std::uint32_t done = 0;
    bool written = true;
    while (!Cancelled() && got != 0) {
        if (!files_.Write(tqv.handle(), block.data(), got)) {
            written = false;
            break;
        }
        done += got;
        if (callback)
            callback(reinterpret_cast<std::intptr_t>(tqv.handle()), total, done, user);
        std::memset(block.data(), 0, kBlock);
        got = source_.Read(disk_file.get(), block.data(), kBlock);
    }
    if (!written || done < total) {
        error.Keep();
        return -3;
    }
    if (!disk_file.Close())
        LogProgress(kTqv, "tq_fclose failed!");
    if (!tqv.Close()) {
        error.Keep(); // the drive did not take the copy's last bytes
        return -3;
    }
    const long result = CopySideIndex(base_path, source_path);
    if (result != -3) // a cancelled download leaves nothing behind
        tqv.Keep();
    return result;
}

long CDiskDownload::CopySideIndex(const std::wstring& base, const std::string& source)
{
    ErrorForCaller error(source_);
    const std::wstring idx_path = base + L".idx";
    const std::string side_path = SideIndexPath(source);
    std::vector<std::uint8_t> block(kBlock);
    NewPcFile idx(files_, idx_path);
    if (!idx.made())
        return -4;
    OpenDiskFile side(source_, source_.Open(side_path.c_str()));
    if (side.get() == nullptr) {
        error.Keep();
        idx.Keep(); // empty
        return -5;
    }
    std::uint32_t copied = 0;
    bool written = true;
    for (std::uint32_t got; !Cancelled() && (got = source_.Read(side.get(), block.data(), kBlock)) != 0;) {
        if (!files_.Write(idx.handle(), block.data(), got)) {
            written = false;
            break;
        }
        ++copied;
    }
    side.Close();
    if (Cancelled() || !written)
        return Cancelled() ? -3 : -4;
    if (copied != 0 && !idx.Keep())
        return -4;
    return 1;
}

long CDiskDownload::DownloadAvi(StreamPort& port, const wchar_t* base, const wchar_t* source, std::uint32_t,
                                DownloadProgressCallback callback, void* user)
{
    Begin();
    avi_begun_ = false;
    ErrorForCaller error(source_);
    std::vector<std::uint8_t> buffer(kFeedBuffer);
    const std::wstring avi_path = std::wstring(base ? base : L"") + L".avi";
    std::string avi;
    AviFeed feed(port, source_);
    if (!feed.Open())
        return -1;
    if (!feed.Play())
        return -2;
    if (!NarrowText(avi_path.c_str(), kDiskPathCapacity, &avi) || !port.StartAviConvert(avi.c_str(), &cancel_))
        return -3;
    avi_begun_ = true;
    std::string source_path;
    void* const disk_file =
        NarrowText(source, kDiskPathCapacity, &source_path) ? source_.Open(source_path.c_str()) : nullptr;
    if (disk_file == nullptr) {
        error.Keep();
        return -4;
    }
    feed.Feeds(disk_file);
    const std::uint32_t total = BytesToCopy(kAvi, FindRecordingSpan(source_, disk_file));
    std::uint32_t done = 0;
    while (!Cancelled()) {
        std::memset(buffer.data(), 0, kFeedBuffer);
        const std::uint32_t got = source_.Read(disk_file, buffer.data(), kBlock);
        if (got != 0) {
            done += got;
            if (callback)
                callback(0, total, done, user);
            while (!port.Input(buffer.data(), got) && !Cancelled())
                Pause(5);
            continue;
        }
        if (done >= total)
            break;
        const std::uint32_t gone = source_.LastError();
        if (gone == kDeviceGone || gone == kFileNotFound) {
            error.Keep();
            LogProgress(kAvi, "tq_fread failed!");
            return -5;
        }
        break;
    }
    if (done < total)
        return -6;
    while (!Cancelled() && port.SourceBufferRemain() != 0)
        Pause(port.DecodedFramesWaiting() >= 1 ? 10 : 5);
    if (!feed.End()) {
        files_.Delete(avi_path); // the drive did not take the whole file
        return -6;
    }
    return 1;
}

long CDiskDownload::DownloadByFile(long disk, long partition, const wchar_t* day, long channel,
                                   const wchar_t* file_name, const wchar_t* local_path)
{
    Begin();
    // The folder is the day the text names: the Windows C runtime puts a time
    // in an hour the clocks skip at midnight on the day before.
    std::int64_t when = 0;
    CalendarDay named_day{};
    if (!ParseDateTime(day, &when, &named_day))
        return -3;
    std::string name;
    char path[kDiskPathCapacity];
    const bool named = NarrowText(file_name, kDiskPathCapacity, &name) &&
                       DayPath(PartitionPath(static_cast<int>(disk), static_cast<int>(partition)), named_day,
                               static_cast<int>(channel), name.c_str(), path, sizeof path);
    const std::wstring local = local_path ? local_path : L"";
    const std::size_t slash = local.rfind(L'\\');
    MakeDirectoryPath(files_, slash == std::wstring::npos ? std::wstring() : local.substr(0, slash));
    ErrorForCaller error(source_);
    std::vector<std::uint8_t> block(kByNameBlock);
    OpenDiskFile disk_file(source_, named ? source_.Open(path) : nullptr);
    if (disk_file.get() == nullptr)
        return -2;
    const riri::CopyExtent extent(source_.Tell(disk_file.get()), source_.End(disk_file.get()));
    NewPcFile copy(files_, local);
    if (!copy.made())
        return -1;
    std::uint64_t copied = 0;
    for (std::uint32_t got;
         !Cancelled() && (got = source_.Read(disk_file.get(), block.data(), kByNameBlock)) != 0;) {
        if (!files_.Write(copy.handle(), block.data(), got))
            return -1; // no half file
        copied += got;
        counter_ += kByNameBlock; // per block, also for a last shorter one
    }
    if (Cancelled()) {
        copy.Keep(); // as far as it came
        return -4;
    }
    if (!extent.complete(copied)) {
        error.Keep(); // the device or the file went: no half file
        return -5;
    }
    disk_file.Close();
    if (!copy.Keep())
        return -1; // the drive did not take the last bytes: no half file
    return static_cast<long>(static_cast<std::int32_t>(counter_.exchange(0)));
}

} // namespace dornick
