// Out of memory while a file or a listing opens: the call answers its
// failure and no handle stays taken. The program replaces the global
// allocation functions, which refuse blocks of a chosen size or more while
// a test asks them to.
#include "fs/block_pool.h"
#include "fs/file_system.h"
#include "fs/tq_file.h"
#include "fs/tq_find.h"
#include "fs/tq_handle.h"
#include "tests/fs/listing_disk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

std::size_t g_refused_from = 0; // 0: nothing is refused

} // namespace

void* operator new(std::size_t size)
{
    if (g_refused_from != 0 && size >= g_refused_from)
        throw std::bad_alloc();
    if (void* block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept
{
    return operator new(size, nothrow);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

namespace riri {
namespace {

using testing::ListingDisk;

const std::string kRecording = std::string(testing::kDay18) + testing::kMorningName;

// While one lives, blocks of `bytes` or more cannot be had.
class RefusedFrom
{
  public:
    explicit RefusedFrom(std::size_t bytes) { g_refused_from = bytes; }
    ~RefusedFrom() { g_refused_from = 0; }
    RefusedFrom(const RefusedFrom&) = delete;
    RefusedFrom& operator=(const RefusedFrom&) = delete;
};

// How many files the instance serves at once: every entry of its handle
// table, unless some were left taken.
int FilesOpenAtOnce(FileSystem& fs)
{
    std::vector<TqHandle*> open;
    while (open.size() < 300) {
        TqHandle* h = tq_fopen(fs, kRecording.c_str(), "rb");
        if (h == nullptr)
            break;
        open.push_back(h);
    }
    for (TqHandle* h : open)
        tq_fclose(fs, h);
    return static_cast<int>(open.size());
}

TqHandle* OpenRecording(FileSystem& fs)
{
    return tq_fopen(fs, kRecording.c_str(), "rb");
}

TqHandle* ListDays(FileSystem& fs)
{
    TqFindData data{};
    return tq_findfirst(fs, "/mnt/idea0/*", &data);
}

struct RefusalCase
{
    const char* name;
    TqHandle* (*call)(FileSystem& fs);
    std::size_t refused_from; // the block the call cannot do without
};

TEST(RefusedAllocation, AnOpenWithoutMemoryFailsAndLeavesNoHandleTaken)
{
    const RefusalCase cases[] = {
        {"tq_fopen, its transfer buffer's pool", &OpenRecording, FsBlockPool::kGrowthCount * kSmallPoolBlock},
        {"tq_findfirst, its day list", &ListDays, kDayMaskWords * sizeof(std::uint32_t)},
    };
    for (const RefusalCase& c : cases) {
        ListingDisk disk; // a new instance: its pools have not grown yet
        TqHandle* h = reinterpret_cast<TqHandle*>(1);
        {
            const RefusedFrom refusal(c.refused_from);
            EXPECT_NO_THROW(h = c.call(disk.fs())) << c.name;
        }
        EXPECT_EQ(h, nullptr) << c.name;
        EXPECT_EQ(FilesOpenAtOnce(disk.fs()), kTqHandleCount) << c.name;
        TqHandle* listing = ListDays(disk.fs());
        EXPECT_NE(listing, nullptr) << c.name << ", afterwards";
        tq_findclose(disk.fs(), listing);
    }
}

} // namespace
} // namespace riri
