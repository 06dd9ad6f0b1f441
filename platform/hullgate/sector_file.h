// A file or device read and written at 64-bit byte offsets. One source per
// platform: POSIX for host tests, Win32 for the DLL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hullgate {

class SectorFile
{
  public:
    SectorFile() = default;
    ~SectorFile();
    SectorFile(SectorFile&& other) noexcept;
    SectorFile& operator=(SectorFile&& other) noexcept;
    SectorFile(const SectorFile&) = delete;
    SectorFile& operator=(const SectorFile&) = delete;

    // Read-write when allowed, otherwise read-only; false when it cannot be opened.
    bool open(const std::string& path);
    bool is_open() const { return handle_ != kClosed; }
    // Bytes of a regular file (images may be sparse).
    std::uint64_t size() const;
    bool read_at(std::uint64_t offset, void* buffer, std::size_t bytes) const;
    bool write_at(std::uint64_t offset, const void* data, std::size_t bytes);
    std::intptr_t native_handle() const { return handle_; }

  private:
    void close();
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t handle_ = kClosed;
};

} // namespace hullgate
