/*
 * Serves in-memory files through the recording-source calls. Open makes a heap handle that points
 * at a map entry and keeps its own position. Read, Seek, Tell and End act on that handle, and
 * Close frees it. The single error slot is shared by all handles.
 */
#include "tests/diskaccess/core/fake_disk_files.h"

#include <algorithm>
#include <cstring>

namespace dornick_test {

void* MemorySource::Open(const char* path)
{
    const auto found = files.find(path);
    if (found == files.end())
        return nullptr;
    ++open_handles;
    return new Handle{&found->second, found->second.placed};
}

std::uint32_t MemorySource::Read(void* file, void* buffer, std::uint32_t bytes)
{
    Handle& h = *static_cast<Handle*>(file);
    const std::uint32_t end = std::min<std::uint32_t>(static_cast<std::uint32_t>(h.file->bytes.size()),
                                                      h.file->fail_after);
    if (h.position >= end) {
        // With 100 bytes, fail_after 40 and error 5, a read at position 40 gives 0 and error 5. A
        // read at byte 100 is a plain end, so the error is 0.
        last_error_ = h.position < h.file->bytes.size() ? h.file->error : 0;
        return 0;
    }
    const std::uint32_t n = std::min(bytes, end - h.position);
    std::memcpy(buffer, h.file->bytes.data() + h.position, n);
    h.position += n;
    return n;
}

bool MemorySource::Seek(void* file, std::uint32_t position)
{
    Handle& h = *static_cast<Handle*>(file);
    if (position > h.file->bytes.size())
        return false;
    h.position = position;
    return true;
}

std::uint32_t MemorySource::Tell(void* file)
{
    return static_cast<Handle*>(file)->position;
}

std::uint32_t MemorySource::End(void* file)
{
    return static_cast<std::uint32_t>(static_cast<Handle*>(file)->file->bytes.size());
}

bool MemorySource::Close(void* file)
{
    --open_handles;
    delete static_cast<Handle*>(file);
    // The error is overwritten even when the close succeeds, so a caller must read or restore it
    // before closing.
    last_error_ = kCloseError;
    return true;
}

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

} // namespace dornick_test
