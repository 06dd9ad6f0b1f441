/*
 * Builds an instance with every driver slot free and no work driver or member count per type, and
 * supplies the lock bracket and the trace helper, both of which go through host hooks.
 */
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
    for (std::uint32_t t = 0; t < kDriverTypeCount; ++t) {
        work_driver[t] = kNoDriver;
        type_driver_count[t] = 0;
    }
}

TqLock::TqLock(FileSystem& fs) : context_(fs.hooks.context), unlock_(fs.hooks.lock ? fs.hooks.unlock : nullptr)
{
    if (fs.hooks.lock)
        fs.hooks.lock(context_);
}

TqLock::~TqLock()
{
    if (unlock_)
        unlock_(context_);
}

void fs_trace(FileSystem& fs, const char* format, ...)
{
    if (!fs.host.trace)
        return;
    char text[2048];
    std::va_list args;
    va_start(args, format);
    // Messages longer than 2047 characters are cut off by vsnprintf.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    fs.host.trace(fs.host.context, text);
}

} // namespace riri
