#include "diskaccess/disk_download.h"

#include "diskaccess/calendar_day.h"
#include "diskaccess/date_text.h"
#include "diskaccess/listed_recording.h"
#include "diskaccess/pc_files.h"
#include "diskaccess/progress_log.h"
#include "diskaccess/recording_source.h"
#include "diskaccess/stream_port.h"
#include "diskaccess/work_record.h"
#include "fs/date_time.h"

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

} // namespace

void CDiskDownload::Begin()
{
    counter_.store(0);
    cancel_.store(0);
}

void CDiskDownload::Discard(void* file, const std::wstring& path)
{
    files_.Close(file);
    files_.Delete(path);
}

long CDiskDownload::AbandonTqv(void* disk_file, void* tqv, const std::wstring& tqv_path, std::uint32_t error)
{
    source_.Close(disk_file);
    Discard(tqv, tqv_path);
    source_.RestoreLastError(error);
    return -3;
}

long CDiskDownload::DownloadTqv(const wchar_t* base, const wchar_t* source, std::uint32_t,
                                DownloadProgressCallback callback, void* user)
{
    Begin();
    const std::wstring base_path = base ? base : L"";
    const std::wstring tqv_path = base_path + L".tqv";
    std::vector<std::uint8_t> block(kBlock);
    void* tqv = files_.Create(tqv_path);
    if (tqv == nullptr) {
        std::string shown;
        NarrowText(tqv_path.c_str(), kDiskPathCapacity, &shown);
        LogProgress(kTqv, "CreateFile failed:%s", shown.c_str());
        return -1;
    }
    std::string source_path;
    void* disk_file =
        NarrowText(source, kDiskPathCapacity, &source_path) ? source_.Open(source_path.c_str()) : nullptr;
    if (disk_file == nullptr) {
        LogProgress(kTqv, "tq_fopen failed:%s GetLastError:%u", source_path.c_str(), source_.LastError());
        Discard(tqv, tqv_path);
        return -2;
    }
    const std::uint32_t total = BytesToCopy(kTqv, FindRecordingSpan(source_, disk_file));
    std::uint32_t got = source_.Read(disk_file, block.data(), kBlock);
    if (got == 0) {
        const std::uint32_t error = source_.LastError();
        LogProgress(kTqv, "first tq_fread failed!");
        return AbandonTqv(disk_file, tqv, tqv_path, error);
    }
    std::uint32_t done = 0;
    bool written = true;
    while (!Cancelled() && got != 0) {
        if (!files_.Write(tqv, block.data(), got)) {
            written = false;
            break;
        }
        done += got;
        if (callback)
            callback(reinterpret_cast<std::intptr_t>(tqv), total, done, user);
        std::memset(block.data(), 0, kBlock);
        got = source_.Read(disk_file, block.data(), kBlock);
    }
    if (!written || done < total)
        return AbandonTqv(disk_file, tqv, tqv_path, source_.LastError());
    if (!source_.Close(disk_file))
        LogProgress(kTqv, "tq_fclose failed!");
    files_.Close(tqv);
    const long result = CopySideIndex(base_path, source_path);
    if (result == -3)
        files_.Delete(tqv_path); // a cancelled download leaves nothing behind
    return result;
}

long CDiskDownload::CopySideIndex(const std::wstring& base, const std::string& source)
{
    const std::wstring idx_path = base + L".idx";
    const std::string side_path = SideIndexPath(source);
    std::vector<std::uint8_t> block(kBlock);
    void* idx = files_.Create(idx_path);
    if (idx == nullptr)
        return -4;
    void* side = source_.Open(side_path.c_str());
    if (side == nullptr) {
        files_.Close(idx);
        return -5;
    }
    std::uint32_t copied = 0;
    bool written = true;
    for (std::uint32_t got; !Cancelled() && (got = source_.Read(side, block.data(), kBlock)) != 0;) {
        if (!files_.Write(idx, block.data(), got)) {
            written = false;
            break;
        }
        ++copied;
    }
    source_.Close(side);
    if (Cancelled() || !written) {
        Discard(idx, idx_path);
        return Cancelled() ? -3 : -4;
    }
    files_.Close(idx);
    if (copied == 0)
        files_.Delete(idx_path);
    return 1;
}

long CDiskDownload::DownloadAvi(StreamPort& port, const wchar_t* base, const wchar_t* source, std::uint32_t,
                                DownloadProgressCallback callback, void* user)
{
    Begin();
    std::vector<std::uint8_t> buffer(kFeedBuffer);
    const std::wstring avi_path = std::wstring(base ? base : L"") + L".avi";
    std::string avi;
    if (!port.Open())
        return -1;
    if (!port.Play()) {
        port.Close();
        return -2;
    }
    if (!NarrowText(avi_path.c_str(), kDiskPathCapacity, &avi) ||
        !port.StartAviConvert(avi.c_str(), &cancel_)) {
        port.Stop();
        port.Close();
        return -3;
    }
    std::string source_path;
    void* disk_file =
        NarrowText(source, kDiskPathCapacity, &source_path) ? source_.Open(source_path.c_str()) : nullptr;
    if (disk_file == nullptr) {
        port.Stop();
        port.Close();
        return -4;
    }
    const auto end_port = [&] {
        port.StopDataRecord();
        port.Stop();
        port.Close();
        source_.Close(disk_file);
    };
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
        const std::uint32_t error = source_.LastError();
        if (error == kDeviceGone || error == kFileNotFound) {
            LogProgress(kAvi, "tq_fread failed!");
            end_port();
            source_.RestoreLastError(error);
            return -5;
        }
        break;
    }
    if (done < total) {
        end_port();
        return -6;
    }
    while (!Cancelled() && port.SourceBufferRemain() != 0)
        Pause(port.DecodedFramesWaiting() >= 1 ? 10 : 5);
    end_port();
    return 1;
}

long CDiskDownload::DownloadByFile(long disk, long partition, const wchar_t* day, long channel,
                                   const wchar_t* file_name, const wchar_t* local_path)
{
    Begin();
    std::int64_t when = 0;
    riri::LocalDateTime date{};
    if (!ParseDateTime(day, &when) || !riri::LocalDateTimeOf(when, &date))
        return -3;
    std::string name;
    char path[kDiskPathCapacity];
    const bool named = NarrowText(file_name, kDiskPathCapacity, &name) &&
                       DayPath(PartitionPath(static_cast<int>(disk), static_cast<int>(partition)),
                               CalendarDay{date.year, date.month, date.day}, static_cast<int>(channel),
                               name.c_str(), path, sizeof path);
    const std::wstring local = local_path ? local_path : L"";
    const std::size_t slash = local.rfind(L'\\');
    MakeDirectoryPath(files_, slash == std::wstring::npos ? std::wstring() : local.substr(0, slash));
    // Taken before anything opens: a failed allocation leaves no handle
    // open and no file behind.
    std::vector<std::uint8_t> block(kByNameBlock);
    void* disk_file = named ? source_.Open(path) : nullptr;
    if (disk_file == nullptr)
        return -2;
    void* copy = files_.Create(local);
    if (copy == nullptr) {
        source_.Close(disk_file);
        return -1;
    }
    for (std::uint32_t got;
         !Cancelled() && (got = source_.Read(disk_file, block.data(), kByNameBlock)) != 0;) {
        if (!files_.Write(copy, block.data(), got)) {
            source_.Close(disk_file);
            Discard(copy, local);
            return -1;
        }
        counter_ += kByNameBlock; // per block, also for a last shorter one
    }
    source_.Close(disk_file);
    files_.Close(copy);
    if (Cancelled())
        return -4;
    return static_cast<long>(static_cast<std::int32_t>(counter_.exchange(0)));
}

} // namespace dornick
