/*
 * Operating-system files on Windows: a handle is the Win32 file handle, opened read-only with read
 * sharing only, and the last error is GetLastError.
 */
#include "engine/core/files/system_files.h"

#include <windows.h>

namespace engine {

void* SystemFileOpen(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // INVALID_HANDLE_VALUE becomes null, so callers test a single failure value.
    return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

void SystemFileClose(void* file)
{
    CloseHandle(file);
}

bool SystemFileRead(void* file, void* buffer, std::uint32_t count, std::uint32_t* read)
{
    DWORD got = 0;
    const BOOL ok = ReadFile(file, buffer, count, &got, nullptr);
    *read = got;
    return ok != FALSE;
}

std::int64_t SystemFileSeek(void* file, std::int64_t offset, int origin)
{
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER moved;
    // origin is used as the move method; FILE_BEGIN, FILE_CURRENT and FILE_END are 0, 1 and 2,
    // matching kSeekBegin to kSeekEnd.
    if (!SetFilePointerEx(file, distance, &moved, DWORD(origin)))
        return -1;
    return moved.QuadPart;
}

std::uint64_t SystemFileSize(void* file)
{
    LARGE_INTEGER size;
    // A failed query answers 0, the same as an empty file.
    return GetFileSizeEx(file, &size) ? std::uint64_t(size.QuadPart) : 0;
}

std::uint32_t SystemLastError()
{
    return GetLastError();
}

void SetSystemLastError(std::uint32_t error)
{
    SetLastError(error);
}

} // namespace engine
