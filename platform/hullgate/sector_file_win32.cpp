/*
 * Implements SectorFile over a Win32 handle stored in the handle field, together with Hullgate's
 * error helpers over GetLastError. Paths are widened from the ANSI code page and opened with
 * CreateFileW, first read-write and then read-only. Each transfer is a single ReadFile or
 * WriteFile call whose OVERLAPPED record carries the 64-bit offset.
 */
#include "platform/hullgate/sector_file.h"

#include "platform/hullgate/os_error.h"

#include <windows.h>

#include <vector>

namespace hullgate {
namespace {

HANDLE handle_of(std::intptr_t h)
{
    return reinterpret_cast<HANDLE>(h);
}

std::wstring widen(const std::string& path)
{
    // The first call asks only for the length, terminator included; the second fills a buffer of
    // that length.
    const int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    // A path that cannot be converted becomes an empty string, and the open that follows is
    // expected to fail.
    if (n <= 0)
        return std::wstring();
    std::vector<wchar_t> wide(static_cast<std::size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), n);
    return std::wstring(wide.data());
}

HANDLE open_with(const std::wstring& path, DWORD access)
{
    // Shared read and write access means other openers of the same drive or image are not refused;
    // OPEN_EXISTING never creates a file.
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

OVERLAPPED at_offset(std::uint64_t offset)
{
    OVERLAPPED ov = {};
    // The offset is split into the two 32-bit halves OVERLAPPED takes, so an offset of 0x100000200
    // gives Offset 0x200 and OffsetHigh 1.
    ov.Offset = static_cast<DWORD>(offset);
    ov.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return ov;
}

} // namespace

void SectorFile::close()
{
    if (handle_ != kClosed)
        CloseHandle(handle_of(handle_));
    handle_ = kClosed;
}

bool SectorFile::open(const std::string& path)
{
    close();
    const std::wstring wide = widen(path);
    // Read-write is tried first, and read-only is the fallback, as on POSIX.
    HANDLE h = open_with(wide, GENERIC_READ | GENERIC_WRITE);
    if (h == INVALID_HANDLE_VALUE)
        h = open_with(wide, GENERIC_READ);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    handle_ = reinterpret_cast<std::intptr_t>(h);
    return true;
}

std::uint64_t SectorFile::size() const
{
    LARGE_INTEGER size;
    if (handle_ == kClosed || !GetFileSizeEx(handle_of(handle_), &size))
        return 0;
    return static_cast<std::uint64_t>(size.QuadPart);
}

bool SectorFile::read_at(std::uint64_t offset, void* buffer, std::size_t bytes) const
{
    OVERLAPPED ov = at_offset(offset);
    DWORD got = 0;
    const BOOL read = ReadFile(handle_of(handle_), buffer, static_cast<DWORD>(bytes), &got, &ov);
    // A transfer counts only when every requested byte arrived.
    if (read && got == bytes)
        return true;
    // An image cut short while open (a test's lost disk) answers as a
    // drive that went away.
    if (read || GetLastError() == ERROR_HANDLE_EOF)
        SetLastError(os_device_gone_error());
    // Any other failure keeps the error that ReadFile left.
    return false;
}

bool SectorFile::write_at(std::uint64_t offset, const void* data, std::size_t bytes)
{
    OVERLAPPED ov = at_offset(offset);
    DWORD put = 0;
    // A short write fails, but the last error is left unchanged.
    return WriteFile(handle_of(handle_), data, static_cast<DWORD>(bytes), &put, &ov) && put == bytes;
}

} // namespace hullgate

namespace hullgate {

std::uint32_t os_last_error()
{
    return GetLastError();
}

void set_os_last_error(std::uint32_t error)
{
    SetLastError(error);
}

std::uint32_t os_not_ready_error()
{
    return ERROR_NOT_READY;
}

std::uint32_t os_device_gone_error()
{
    return ERROR_DEV_NOT_EXIST;
}

std::uint32_t os_no_memory_error()
{
    return ERROR_NOT_ENOUGH_MEMORY;
}

} // namespace hullgate
