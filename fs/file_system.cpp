#include "fs/file_system.h"

#include <cstdarg>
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

void fs_trace(FileSystem& fs, const char* format, ...)
{
    if (!fs.host.trace)
        return;
    char text[2048];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    fs.host.trace(fs.host.context, text);
}

} // namespace riri
