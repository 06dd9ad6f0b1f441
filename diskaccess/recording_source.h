// The vehicle-disk files a download reads, behind a narrow interface: the
// library's file-system instance, or a test's fake that fails.
#pragma once

#include <cstdint>

namespace dornick {

class RecordingSource
{
  public:
    virtual ~RecordingSource() = default;
    // OpenDiskFile: starts the file system on first use and opens "rb";
    // null when the file does not open.
    virtual void* Open(const char* path) = 0;
    // Bytes read; 0 at the end or on failure.
    virtual std::uint32_t Read(void* file, void* buffer, std::uint32_t bytes) = 0;
    // To a byte from the start; false when it cannot be reached.
    virtual bool Seek(void* file, std::uint32_t position) = 0;
    virtual std::uint32_t Tell(void* file) = 0;
    // The byte after the file's last, leaving the position where it was.
    virtual std::uint32_t End(void* file) = 0;
    // False when the close failed.
    virtual bool Close(void* file) = 0;
    // The system's error code after a failed read (55: the device is gone).
    virtual std::uint32_t LastError() = 0;
    // Sets it again once a failed download has cleaned up, for the caller,
    // who tells a lost disk by it.
    virtual void RestoreLastError(std::uint32_t error) = 0;
};

class DiskFileSystem;

// The library's own instance.
class DiskRecordingSource : public RecordingSource
{
  public:
    explicit DiskRecordingSource(DiskFileSystem& disk) : disk_(disk) {}
    void* Open(const char* path) override;
    std::uint32_t Read(void* file, void* buffer, std::uint32_t bytes) override;
    bool Seek(void* file, std::uint32_t position) override;
    std::uint32_t Tell(void* file) override;
    std::uint32_t End(void* file) override;
    bool Close(void* file) override;
    std::uint32_t LastError() override;
    void RestoreLastError(std::uint32_t error) override;

  private:
    DiskFileSystem& disk_;
};

// Where a recording's own data lie on a new handle, to the file's end.
struct RecordingSpan
{
    std::uint32_t start;
    std::uint32_t length;
    std::uint32_t index_length; // a TQII block found at the handle's position, else 0
};

// The size rule of every download: a new handle is placed after the index
// part that the file system serves in front of a recording, so the copy runs
// from there to the end, and is complete when it has all those bytes (never
// compared with the whole file's size). A TQII block found at that position
// is taken off as well when its length lies in 8 .. bytes to the end - 1.
// Leaves the handle at the span's start.
RecordingSpan FindRecordingSpan(RecordingSource& source, void* file);

} // namespace dornick
