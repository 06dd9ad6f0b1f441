// Data records of a port: the raw bytes of its input copied to a file, or
// what it plays written as AVI through the graph's writer.
#include "engine/core/player/port_player.h"

#include "engine/core/source/port_source.h"

#include <string>

namespace engine {

namespace {

constexpr std::int32_t kRecordTypeAvi = 1;

// Every folder on the path, each prefix ending before a '\\'.
void MakeFoldersOf(const char* path)
{
    const std::string text(path);
    for (std::size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 1))
        if (at > 0)
            CreateDirectoryA(text.substr(0, at).c_str(), nullptr);
}

// The drive of the path (its text up to the first ':'), or the current one.
bool DriveHasFreeSpace(const char* path)
{
    const std::string text(path);
    const std::size_t colon = text.find(':');
    const std::string root = colon == std::string::npos ? std::string() : text.substr(0, colon + 1) + "\\";
    ULARGE_INTEGER free_to_caller{};
    if (!GetDiskFreeSpaceExA(root.empty() ? nullptr : root.c_str(), &free_to_caller, nullptr, nullptr))
        return false;
    return free_to_caller.QuadPart != 0;
}

} // namespace

int CPortPlayer::StartDataRecord(const char* path, std::int32_t type)
{
    if (!source_ || !path)
        return 0;
    MakeFoldersOf(path);
    if (type == kRecordTypeAvi)
        return graph_->OpenAvi(path) ? 1 : 0;
    graph_->ForgetAviFailure();
    CloseRecordFile();
    record_file_ = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return record_file_ != INVALID_HANDLE_VALUE ? 1 : 0;
}

int CPortPlayer::StartAVIConvert(const char* path, PlayAviFileNameCallBack callback, void* user)
{
    if (!path || !DriveHasFreeSpace(path))
        return 0;
    MakeFoldersOf(path);
    graph_->SetAviFileNameCallBack(callback, user);
    return graph_->OpenAvi(path) ? 1 : 0;
}

int CPortPlayer::StartAVIResizeConvert(const char* path, std::uint32_t width, std::uint32_t height)
{
    if (!path || !DriveHasFreeSpace(path))
        return 0;
    MakeFoldersOf(path);
    if (!graph_->SetAviResize(width, height))
        return 0;
    return graph_->OpenAvi(path) ? 1 : 0;
}

int CPortPlayer::StopDataRecord()
{
    const bool written = graph_->StopAvi();
    const bool recorded = CloseRecordFile();
    return written && recorded ? 1 : 0;
}

void CPortPlayer::WriteRecord(const std::uint8_t* data, std::uint32_t length)
{
    CAutoLock lock(lock_);
    if (record_file_ == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    // A failed write loses this chunk of the copy; playback goes on, and
    // the record's stop says the copy is not whole.
    if (!WriteFile(record_file_, data, length, &written, nullptr) || written != length)
        record_whole_ = false;
}

bool CPortPlayer::CloseRecordFile()
{
    CAutoLock lock(lock_);
    if (record_file_ == INVALID_HANDLE_VALUE)
        return true;
    const bool closed = CloseHandle(record_file_) != 0;
    record_file_ = INVALID_HANDLE_VALUE;
    const bool whole = record_whole_;
    record_whole_ = true;
    return closed && whole;
}

} // namespace engine
