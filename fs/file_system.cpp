#include "fs/file_system.h"

#include <cstdio>

namespace riri {

FileSystem::FileSystem(const FsHost& services)
    : host(services), large_pool(kLargePoolBlock, this), small_pool(kSmallPoolBlock, this)
{
    buffer_init(*this);
    for (Driver& d : drivers) {
        d = Driver{};
        d.pdp.type = kFreeSlotType;
    }
}

void fs_vtrace(FileSystem& fs, const char* format, std::va_list args)
{
    if (!fs.host.trace)
        return;
    char text[2048];
    std::vsnprintf(text, sizeof text, format, args);
    fs.host.trace(fs.host.context, text);
}

void fs_trace(FileSystem& fs, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    fs_vtrace(fs, format, args);
    va_end(args);
}

void fs_trace_error(FileSystem& fs, int error, const char* call)
{
    fs_trace(fs, "Error %d : %s\n", error, call);
}

} // namespace riri
