/*
 * Implements SectorFile over a POSIX file descriptor stored in the handle field, together with
 * Hullgate's error helpers over errno. Transfers use pread and pwrite at explicit offsets and loop
 * until every byte has moved, so the file position is never used.
 */
#include "platform/hullgate/sector_file.h"

#include "platform/hullgate/os_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hullgate {
namespace {

int fd_of(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

} // namespace

void SectorFile::close()
{
    if (handle_ != kClosed)
        ::close(fd_of(handle_));
    handle_ = kClosed;
}

bool SectorFile::open(const std::string& path)
{
    // Closing first means reopening an open file releases the old descriptor.
    close();
    // Read-write is tried first; a file that refuses writing is still opened read-only.
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    handle_ = fd;
    return true;
}

std::uint64_t SectorFile::size() const
{
    struct stat st;
    // A closed file or a failed fstat reports size 0.
    if (handle_ == kClosed || ::fstat(fd_of(handle_), &st) != 0)
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

bool SectorFile::read_at(std::uint64_t offset, void* buffer, std::size_t bytes) const
{
    auto* out = static_cast<char*>(buffer);
    while (bytes > 0) {
        // pread may move fewer bytes than asked, so the loop continues from where it stopped.
        const ssize_t got = ::pread(fd_of(handle_), out, bytes, static_cast<off_t>(offset));
        // For example, reading 512 bytes at offset 1024 of a 1024-byte image returns 0, so errno
        // becomes ENXIO and the read fails.
        if (got == 0) // an image cut short while open: a drive that went away
            set_os_last_error(os_device_gone_error());
        // A negative result leaves pread's own errno as the cause.
        if (got <= 0)
            return false;
        out += got;
        offset += static_cast<std::uint64_t>(got);
        bytes -= static_cast<std::size_t>(got);
    }
    return true;
}

bool SectorFile::write_at(std::uint64_t offset, const void* data, std::size_t bytes)
{
    const auto* in = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t put = ::pwrite(fd_of(handle_), in, bytes, static_cast<off_t>(offset));
        // A zero-byte write also ends the loop with failure, so it cannot spin forever.
        if (put <= 0)
            return false;
        in += put;
        offset += static_cast<std::uint64_t>(put);
        bytes -= static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace hullgate

namespace hullgate {

std::uint32_t os_last_error()
{
    return static_cast<std::uint32_t>(errno);
}

void set_os_last_error(std::uint32_t error)
{
    errno = static_cast<int>(error);
}

std::uint32_t os_not_ready_error()
{
    return ENODEV;
}

std::uint32_t os_device_gone_error()
{
    return ENXIO;
}

std::uint32_t os_no_memory_error()
{
    return ENOMEM;
}

} // namespace hullgate
