// Ownership of the handle; opening and transfers are per platform.
#include "platform/hullgate/sector_file.h"

namespace hullgate {

SectorFile::~SectorFile()
{
    close();
}

SectorFile::SectorFile(SectorFile&& other) noexcept : handle_(other.handle_)
{
    other.handle_ = kClosed;
}

SectorFile& SectorFile::operator=(SectorFile&& other) noexcept
{
    if (this != &other) {
        close();
        handle_ = other.handle_;
        other.handle_ = kClosed;
    }
    return *this;
}

} // namespace hullgate
