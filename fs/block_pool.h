// Fixed-size blocks that grow in chunks of four and never shrink, so that
// opening and closing handles stops allocating once the pool has grown.
#pragma once

#include <cstdint>

namespace riri {

struct FileSystem;

class FsBlockPool
{
  public:
    static constexpr std::uint32_t kGrowthCount = 4;
    // A chunk starts with the address of its first block and the link to the
    // chunk added before it.
    static constexpr std::uint32_t kChunkHeader = 2 * sizeof(void*);

    // owner: the instance whose lock hooks and trace the pool uses (may be null).
    FsBlockPool(std::uint32_t block_size, FileSystem* owner);
    ~FsBlockPool();
    FsBlockPool(const FsBlockPool&) = delete;
    FsBlockPool& operator=(const FsBlockPool&) = delete;

    // Null when the pool cannot grow (no memory): the caller gives up the
    // handle it was filling instead of keeping it taken.
    void* Alloc();
    void Free(void* block);

    std::uint32_t block_size() const { return block_size_; }

  private:
    bool Grow();

    std::uint8_t* chunks_ = nullptr;
    std::uint32_t block_size_;
    std::uint32_t growth_count_ = kGrowthCount;
    std::uint8_t* free_list_ = nullptr;
    FileSystem* owner_;
};

// The two pools of an instance.
constexpr std::uint32_t kLargePoolBlock = 32768 + 512;
constexpr std::uint32_t kSmallPoolBlock = 4096 + 512;

} // namespace riri
