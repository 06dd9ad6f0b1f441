/*
 * Serves reads from one cached block that is reloaded at the requested position whenever a read
 * falls outside it.
 */
#include "engine/core/source/file_window.h"

#include <algorithm>
#include <cstring>

namespace engine {

FileWindow::FileWindow(PlayFileHandle file, int kind, std::uint32_t block)
    : file_(file), kind_(kind), block_(block)
{
}

bool FileWindow::Load(std::uint64_t position)
{
    filled_ = 0;
    start_ = position;
    if (!PlayFileSeekTo(file_, position, kind_))
        return false;
    std::uint32_t got = 0;
    PlayFileRead(file_, block_.data(), std::uint32_t(block_.size()), &got, kind_);
    filled_ = got;
    return got > 0;
}

std::uint32_t FileWindow::ReadAt(std::uint64_t position, std::uint8_t* out, std::uint32_t count)
{
    // A read larger than the block goes straight to the file and leaves the cache unchanged.
    if (count > block_.size()) {
        std::uint32_t got = 0;
        if (!PlayFileSeekTo(file_, position, kind_))
            return 0;
        PlayFileRead(file_, out, count, &got, kind_);
        return got;
    }
    // Example: 65536 bytes loaded from 1000 cover 1000 to 66535; 16 bytes at 66530 miss and reload
    // from 66530.
    const bool cached = position >= start_ && position + count <= start_ + filled_;
    if (!cached && !Load(position))
        return 0;
    const std::uint32_t from = std::uint32_t(position - start_);
    const std::uint32_t n = std::min(count, filled_ - from);
    std::memcpy(out, block_.data() + from, n);
    return n;
}

} // namespace engine
