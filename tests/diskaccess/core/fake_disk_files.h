// Stand-ins for the downloads' two sides: vehicle-disk files in memory that
// can fail a read with a system error, and the PC's files with a write that
// fails on request.
#pragma once

#include "diskaccess/pc_files.h"
#include "diskaccess/recording_source.h"

#include <map>
#include <string>
#include <vector>

namespace dornick_test {

class MemorySource : public dornick::RecordingSource
{
  public:
    struct File
    {
        std::vector<std::uint8_t> bytes;
        std::uint32_t placed = 0;      // where a new handle starts
        std::uint32_t fail_after = ~0u; // reads end here with `error`
        std::uint32_t error = 0;
    };
    std::map<std::string, File> files;
    int open_handles = 0;
    static constexpr std::uint32_t kCloseError = 183; // ERROR_ALREADY_EXISTS

    void* Open(const char* path) override;
    std::uint32_t Read(void* file, void* buffer, std::uint32_t bytes) override;
    bool Seek(void* file, std::uint32_t position) override;
    std::uint32_t Tell(void* file) override;
    std::uint32_t End(void* file) override;
    // Like the system's calls, a close leaves an error of its own.
    bool Close(void* file) override;
    std::uint32_t LastError() override { return last_error_; }
    void RestoreLastError(std::uint32_t error) override { last_error_ = error; }

  private:
    struct Handle
    {
        File* file;
        std::uint32_t position;
    };
    std::uint32_t last_error_ = 0;
};

// The system's files, with the write number `fail_write` and the close
// number `fail_close` (counted from 1) failing; a failed close still closes,
// as the system's does.
class FailingFiles : public dornick::PcFiles
{
  public:
    int fail_write = 0;
    int fail_close = 0;

    void* Create(const std::wstring& path) override { return dornick::SystemFiles().Create(path); }
    bool Write(void* file, const void* data, std::uint32_t bytes) override
    {
        return ++writes_ != fail_write && dornick::SystemFiles().Write(file, data, bytes);
    }
    bool Close(void* file) override
    {
        const bool closed = dornick::SystemFiles().Close(file);
        return ++closes_ != fail_close && closed;
    }
    void Delete(const std::wstring& path) override { dornick::SystemFiles().Delete(path); }
    bool IsDirectory(const std::wstring& path) override { return dornick::SystemFiles().IsDirectory(path); }
    bool MakeFolder(const std::wstring& path) override { return dornick::SystemFiles().MakeFolder(path); }

  private:
    int writes_ = 0;
    int closes_ = 0;
};

std::wstring Wide(const std::string& text);

} // namespace dornick_test
