/*
 * Hands out fixed-size blocks carved from chunks of growth_count_ blocks. Free blocks sit on a
 * singly linked list whose links are stored in the blocks' own first bytes, so Free pushes, Alloc
 * pops, and neither needs bookkeeping per block. Grow runs only when that list is empty, and every
 * chunk stays on a chain until the destructor frees them all. Alloc and Free hold the owner's lock
 * while they touch the list.
 */
#include "fs/block_pool.h"

#include "fs/file_system.h"

#include <cstring>
#include <new>
#include <optional>

namespace riri {
namespace {

// Links are stored in the block's (or chunk header's) own bytes.
std::uint8_t* load_link(const std::uint8_t* at)
{
    // memcpy reads the pointer as raw bytes, so the block's bytes need not already hold a pointer
    // object.
    std::uint8_t* link;
    std::memcpy(&link, at, sizeof link);
    return link;
}

void store_link(std::uint8_t* at, std::uint8_t* link)
{
    std::memcpy(at, &link, sizeof link);
}

// The owner's lock bracket; none for a pool without an owner.
std::optional<TqLock> Lock(FileSystem* owner)
{
    if (owner)
        return std::optional<TqLock>(std::in_place, *owner);
    return std::nullopt;
}

} // namespace

// The block size is raised to at least one pointer so a free block can hold its link; on a 64-bit
// build, a size of 4 becomes 8.
FsBlockPool::FsBlockPool(std::uint32_t block_size, FileSystem* owner)
    : block_size_(block_size < sizeof(void*) ? static_cast<std::uint32_t>(sizeof(void*)) : block_size),
      owner_(owner)
{
}

FsBlockPool::~FsBlockPool()
{
    while (chunks_) {
        // The second pointer of each chunk header links to the chunk added before it, so the loop
        // frees newest first.
        std::uint8_t* older = load_link(chunks_ + sizeof(void*));
        ::operator delete(chunks_);
        chunks_ = older;
    }
}

void* FsBlockPool::Alloc()
{
    const std::optional<TqLock> hold = Lock(owner_);
    if (!free_list_ && !Grow())
        return nullptr;
    std::uint8_t* block = free_list_;
    // The first pointer-sized bytes of a free block name the next free block, so popping is one
    // load; blocks come back last-freed first.
    free_list_ = load_link(block);
    return block;
}

void FsBlockPool::Free(void* block)
{
    const std::optional<TqLock> hold = Lock(owner_);
    auto* b = static_cast<std::uint8_t*>(block);
    store_link(b, free_list_);
    free_list_ = b;
}

bool FsBlockPool::Grow()
{
    // With the small pool's 4608-byte blocks on a 64-bit build: 4608 * 4 + 16 = 18448 bytes.
    const std::uint32_t bytes = block_size_ * growth_count_ + kChunkHeader;
    if (owner_)
        fs_trace(*owner_, "buffer grow %u bytes\n", bytes);
    auto* chunk = static_cast<std::uint8_t*>(::operator new(bytes, std::nothrow));
    if (chunk == nullptr)
        return false;
    std::uint8_t* first = chunk + kChunkHeader;
    store_link(chunk, first);
    store_link(chunk + sizeof(void*), chunks_);
    chunks_ = chunk;
    for (std::uint32_t i = 0; i < growth_count_; ++i) {
        std::uint8_t* block = first + i * block_size_;
        store_link(block, i + 1 < growth_count_ ? block + block_size_ : nullptr);
    }
    // Grow is only reached with an empty list, so replacing the head loses no free block.
    free_list_ = first;
    return true;
}

} // namespace riri
