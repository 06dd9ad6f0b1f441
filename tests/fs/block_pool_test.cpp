/*
 * Tests FsBlockPool through the large and small pools of a FileSystem whose trace and lock hooks
 * report into a PoolHost. The fixture passes the trace hook in the FsHost given to the FileSystem
 * constructor and sets the lock and unlock hooks on fs.hooks afterwards, so every pool message
 * lands in host.traces and every lock call is counted. The tests check that a pool grows four
 * blocks at a time and announces each chunk, that freed blocks come back last-in-first-out without
 * growing, that blocks lie exactly one block size apart, and that a tiny block size still holds a
 * pointer.
 */
#include "fs/block_pool.h"
#include "fs/file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace riri {
namespace {

// Shared record for the hook functions below; each hook gets it back through its void* context.
struct PoolHost
{
    std::vector<std::string> traces;
    int locks = 0;
    int unlocks = 0;
};

// Trace hook: appends each message in order, so tests can index and count them.
void keep(void* c, const char* text)
{
    static_cast<PoolHost*>(c)->traces.emplace_back(text);
}
void lock(void* c)
{
    ++static_cast<PoolHost*>(c)->locks;
}
void unlock(void* c)
{
    ++static_cast<PoolHost*>(c)->unlocks;
}

class BlockPoolTest : public ::testing::Test
{
  protected:
    // host is declared before fs, so it is constructed first and its address is valid when
    // make_host hands it to the FileSystem constructor.
    BlockPoolTest() : fs(make_host(&host))
    {
        fs.hooks.context = &host;
        fs.hooks.lock = lock;
        fs.hooks.unlock = unlock;
    }
    static FsHost make_host(PoolHost* h)
    {
        FsHost services{};
        services.context = h;
        services.trace = keep;
        return services;
    }
    // rfind with start position 0 can only match at index 0, so this counts messages that begin
    // with "buffer grow ".
    int grows() const
    {
        int n = 0;
        for (const std::string& t : host.traces)
            n += t.rfind("buffer grow ", 0) == 0;
        return n;
    }
    PoolHost host;
    FileSystem fs;
};

TEST_F(BlockPoolTest, GrowsByFourBlocksAndAnnouncesTheChunk)
{
    // An empty pool must grow on its first Alloc, which gives exactly one trace.
    void* first = fs.large_pool.Alloc();
    ASSERT_EQ(host.traces.size(), 1u);
    // 4 x 33280 + the chunk header (8 bytes on the 32-bit target).
    EXPECT_EQ(host.traces[0],
              "buffer grow " + std::to_string(4 * 33280 + FsBlockPool::kChunkHeader) + " bytes\n");
    fs.small_pool.Alloc();
    EXPECT_EQ(host.traces[1],
              "buffer grow " + std::to_string(4 * 4608 + FsBlockPool::kChunkHeader) + " bytes\n");
    // Three more large blocks use up the first chunk of four without a new grow. The fifth large
    // Alloc then forces the third grow, because the small pool's grow was the second.
    for (int i = 0; i < 3; ++i)
        fs.large_pool.Alloc();
    EXPECT_EQ(grows(), 2);
    void* fifth = fs.large_pool.Alloc();
    EXPECT_EQ(grows(), 3);
    EXPECT_NE(fifth, first);
    // Six Alloc calls were made here (1 + 1 + 3 + 1), and each took one lock paired with one
    // unlock.
    EXPECT_EQ(host.locks, host.unlocks);
    EXPECT_EQ(host.locks, 6);
}

TEST_F(BlockPoolTest, LastFreedIsFirstHandedOut)
{
    void* a = fs.small_pool.Alloc();
    void* b = fs.small_pool.Alloc();
    fs.small_pool.Free(a);
    EXPECT_EQ(fs.small_pool.Alloc(), a);
    fs.small_pool.Free(b);
    EXPECT_EQ(fs.small_pool.Alloc(), b);
}

TEST_F(BlockPoolTest, ReturnedBlocksServeTheNextOpensWithoutGrowing)
{
    std::vector<void*> open;
    // Five small blocks need two chunks (4 + 1), so there are two grows. After all five are freed,
    // the next five come from the free list and the count stays at 2.
    for (int i = 0; i < 5; ++i)
        open.push_back(fs.small_pool.Alloc());
    EXPECT_EQ(grows(), 2);
    for (void* b : open)
        fs.small_pool.Free(b);
    for (int i = 0; i < 5; ++i)
        fs.small_pool.Alloc();
    EXPECT_EQ(grows(), 2);
}

TEST_F(BlockPoolTest, BlocksAreWholeAndApart)
{
    auto* a = static_cast<unsigned char*>(fs.large_pool.Alloc());
    auto* b = static_cast<unsigned char*>(fs.large_pool.Alloc());
    // Two blocks taken one after the other from a fresh chunk are exactly kLargePoolBlock apart,
    // whichever address is higher.
    EXPECT_EQ(static_cast<std::size_t>(b > a ? b - a : a - b), std::size_t{kLargePoolBlock});
    std::fill(a, a + kLargePoolBlock, 0xAB); // the whole block belongs to its borrower
    std::fill(b, b + kLargePoolBlock, 0xCD);
    EXPECT_EQ(a[kLargePoolBlock - 1], 0xAB);
}

TEST(BlockPool, TinyBlockSizeIsRaisedToHoldTheLink)
{
    // Block size 1 with a null host: the pool raises the size to at least a pointer's width, and
    // Free followed by Alloc still returns the same block.
    FsBlockPool pool(1, nullptr);
    EXPECT_GE(pool.block_size(), sizeof(void*));
    void* a = pool.Alloc();
    pool.Free(a);
    EXPECT_EQ(pool.Alloc(), a);
}

} // namespace
} // namespace riri
