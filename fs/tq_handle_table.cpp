/*
 * Keeps fs.handles as a fixed table of kTqHandleCount entries, in which an entry is free when its
 * mode is kTqFree. Each entry taken carries the current handle_generation, so after a
 * re-initialisation the full check rejects old pointers while plain membership still lets them be
 * closed. Transfer buffers come from one of two block pools and start at the first sector boundary
 * inside their block.
 */
#include "fs/tq_handle_table.h"

#include "fs/block_pool.h"
#include "fs/disk_layout.h"
#include "fs/file_system.h"
#include "fs/tq_file.h"

#include <cstring>

namespace riri {
namespace {

constexpr int kInvalidHandle = 11;

} // namespace

TqHandle* tq_alloc_handle(FileSystem& fs)
{
    for (TqHandle& h : fs.handles) {
        if (h.mode != kTqFree)
            continue;
        // The free entry is reset to its defaults first, which also gives back any block still
        // held.
        release_handle(h);
        h.generation = fs.handle_generation;
        return &h;
    }
    fs_trace(fs, "none available handle\n");
    return nullptr;
}

int tq_handle_index(const FileSystem& fs, const TqHandle* h)
{
    // Compared as addresses, so that a stray pointer is never formed into an index.
    const auto first = reinterpret_cast<std::uintptr_t>(&fs.handles[0]);
    const auto at = reinterpret_cast<std::uintptr_t>(h);
    if (at < first)
        return -1;
    const std::uintptr_t distance = at - first;
    // A pointer into the middle of an entry, or past the last one, is rejected.
    if (distance % sizeof(TqHandle) != 0 || distance / sizeof(TqHandle) >= kTqHandleCount)
        return -1;
    return static_cast<int>(distance / sizeof(TqHandle));
}

int tq_check_handle(FileSystem& fs, const TqHandle* h)
{
    if (tq_handle_index(fs, h) >= 0)
        return 0;
    fs_trace(fs, "INVALID HANDLE: %s,%d\n", "adapt", __LINE__);
    return kInvalidHandle;
}

int tq_check_handle_full(FileSystem& fs, const TqHandle* h)
{
    if (tq_handle_index(fs, h) >= 0 && h->generation == fs.handle_generation)
        return 0;
    fs_trace(fs, "INVALID HANDLE: %s,%d\n", "adapt", __LINE__);
    return kInvalidHandle;
}

bool take_transfer_buffer(FileSystem& fs, TqHandle& h, std::uint32_t buffer_size)
{
    // Aligning can use up to one sector of the block, so a buffer that would not fit in a small
    // block less one sector comes from the large pool.
    FsBlockPool& pool = buffer_size > kSmallPoolBlock - kSectorSize ? fs.large_pool : fs.small_pool;
    void* block = pool.Alloc();
    if (block == nullptr)
        return false;
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    // 1 to 512 bytes into the block, which is 512 bytes longer than the buffer.
    const std::uintptr_t aligned = (address / kSectorSize + 1) * kSectorSize;
    h.pool = &pool;
    h.block = block;
    h.buffer = static_cast<std::uint8_t*>(block) + (aligned - address);
    h.buffer_size = buffer_size;
    return true;
}

void release_handle(TqHandle& h)
{
    if (h.block != nullptr)
        h.pool->Free(h.block);
    // Assigning a fresh TqHandle sets the mode back to kTqFree and frees any day mask held by the
    // unique_ptr.
    h = TqHandle{};
}

} // namespace riri
