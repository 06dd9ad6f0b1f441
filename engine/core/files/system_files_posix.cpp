/*
 * Operating-system files on POSIX: a handle is a read-only descriptor plus one, so null always
 * means failure, and the last error is errno.
 */
#include "engine/core/files/system_files.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Descriptor 0 must not look like "no file": handles carry descriptor + 1.
int Descriptor(void* file)
{
    // Handle 1 maps back to descriptor 0.
    return int(reinterpret_cast<std::intptr_t>(file)) - 1;
}

} // namespace

void* SystemFileOpen(const char* path)
{
    const int fd = open(path, O_RDONLY);
    return fd < 0 ? nullptr : reinterpret_cast<void*>(std::intptr_t(fd) + 1);
}

void SystemFileClose(void* file)
{
    close(Descriptor(file));
}

bool SystemFileRead(void* file, void* buffer, std::uint32_t count, std::uint32_t* read)
{
    const ssize_t got = ::read(Descriptor(file), buffer, count);
    *read = got > 0 ? std::uint32_t(got) : 0;
    return got >= 0;
}

std::int64_t SystemFileSeek(void* file, std::int64_t offset, int origin)
{
    // origin is passed as whence, so callers' 0, 1 and 2 rely on SEEK_SET, SEEK_CUR and SEEK_END
    // having those values.
    return lseek(Descriptor(file), off_t(offset), origin);
}

std::uint64_t SystemFileSize(void* file)
{
    struct stat info;
    // A failed fstat answers 0, the same as an empty file.
    return fstat(Descriptor(file), &info) == 0 ? std::uint64_t(info.st_size) : 0;
}

std::uint32_t SystemLastError()
{
    return std::uint32_t(errno);
}

void SetSystemLastError(std::uint32_t error)
{
    errno = int(error);
}

} // namespace engine
