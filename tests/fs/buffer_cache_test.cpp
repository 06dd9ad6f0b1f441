/*
 * Tests the sector buffer cache against an in-memory disk whose calls the harness records. Each
 * test starts from a fixture in which buffer_init has emptied the cache and the call list has been
 * cleared, so any disk read or write counted comes only from the test itself. The rules checked
 * are these: buffers are shared and counted per block; all kCacheBuffers buffers being held makes
 * a new block fail; dirty buffers are written back before reuse; a mirrored pair is repaired from
 * whichever copy reads; failed reads are retried; and multi-sector transfers bypass the cache.
 */
#include "fs/buffer_cache.h"
#include "fs/dir_item.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "platform/hullgate/memory_disk.h"
#include "tests/fs/fs_harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace riri {
namespace {

using hullgate::DiskCall;
using hullgate::DiskOp;
using testing::FsHarness;

// Expected record of a one-sector write to disk 0 at `sector`, with result 0 unless given.
DiskCall write_of(std::uint64_t sector, int result = 0)
{
    return DiskCall{DiskOp::kWrite, 0, sector, 1, result};
}

// One 512-byte sector filled with a single byte value.
std::vector<std::uint8_t> filled(std::uint8_t byte)
{
    return std::vector<std::uint8_t>(512, byte);
}

// A blank 1000-sector disk: nothing mounts, but the cache has its device.
class BufferCacheTest : public ::testing::Test
{
  protected:
    // One disk of 1000 blank sectors. init runs the normal start-up, which mounts nothing.
    BufferCacheTest() : h(std::make_unique<hullgate::MemoryDisk>(std::vector<std::uint64_t>{1000}))
    {
        h.init();
        buffer_init(h.fs()); // forget what the start-up read
        h.disk().clear_calls();
    }
    FsHarness h;
};

TEST_F(BufferCacheTest, SameSectorTwiceIsOneBufferHeldTwice)
{
    // Two reads of sector 5 give the same buffer with count 2, and cost only one disk read.
    BufferHead* a = bread(h.fs(), 0, 5);
    BufferHead* b = bread(h.fs(), 0, 5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->count, 2);
    EXPECT_EQ(h.disk().calls().size(), 1u);
    brelse(h.fs(), a);
    brelse(h.fs(), b);
}

TEST_F(BufferCacheTest, AllBuffersHeldLeavesNoneForAnotherBlock)
{
    std::vector<BufferHead*> held;
    // Holding kCacheBuffers distinct blocks leaves nothing to evict, so another block fails and
    // both traces appear. Once every buffer is released, the same read succeeds.
    for (int i = 0; i < kCacheBuffers; ++i)
        held.push_back(bread(h.fs(), 0, 100 + i));
    EXPECT_EQ(bread(h.fs(), 0, 99), nullptr);
    EXPECT_TRUE(h.traced("getblk failed, no free buffer!"));
    EXPECT_TRUE(h.traced("Buffer seems all right!")); // all 512 are on the list, none free
    for (BufferHead* bh : held)
        brelse(h.fs(), bh);
    EXPECT_NE(bread(h.fs(), 0, 99), nullptr);
}

TEST_F(BufferCacheTest, ReleasingAFreeBufferChangesNothing)
{
    BufferHead* bh = bread(h.fs(), 0, 5);
    brelse(h.fs(), bh);
    // A second release of a buffer whose count is already 0 keeps the count at 0 and only traces.
    // Releasing null is also accepted.
    brelse(h.fs(), bh);
    EXPECT_EQ(bh->count, 0);
    EXPECT_TRUE(h.traced("Trying to free free buffer"));
    brelse(h.fs(), nullptr);
}

TEST_F(BufferCacheTest, SectorZeroWithoutMagicIsNeverWritten)
{
    // The blank disk's sector 0 has no magic, so bwrite clears the dirty flag without writing.
    // Later sync_all_dev traces that block but also issues no write.
    BufferHead* bh = bread(h.fs(), 0, 0);
    bh->data[0] = 'X';
    mark_dirty(bh);
    bwrite(h.fs(), bh);
    EXPECT_EQ(bh->dirty, 0);
    mark_dirty(bh);
    sync_all_dev(h.fs());
    brelse(h.fs(), bh);
    EXPECT_TRUE(h.disk().writes().empty());
    EXPECT_TRUE(h.traced("sync_all_dev dev:0 blocknr:0"));
}

TEST_F(BufferCacheTest, DirtyBufferIsWrittenBeforeReuse)
{
    BufferHead* bh = bread(h.fs(), 0, 7);
    bh->data[3] = 0x42;
    mark_dirty(bh);
    brelse(h.fs(), bh);
    // Passing kCacheBuffers other blocks through the cache forces sector 7's buffer to be reused.
    // Its dirty data is written first, and that is the only write seen.
    for (int i = 0; i < kCacheBuffers; ++i)
        brelse(h.fs(), bread(h.fs(), 0, 200 + i));
    EXPECT_EQ(h.disk().writes(), std::vector<DiskCall>{write_of(7)});
    EXPECT_EQ(h.peek(7)[3], 0x42);
}

TEST_F(BufferCacheTest, DifferingMirrorIsRepairedFromThePrimary)
{
    // Both copies read but differ. The buffer returned is the primary (30), and by the time it is
    // released exactly one write has copied the primary over sector 62.
    h.poke(30, filled(0xAA));
    h.poke(62, filled(0xBB));
    BufferHead* bh = bread_multi2(h.fs(), 0, 30, 62);
    ASSERT_NE(bh, nullptr);
    EXPECT_EQ(bh->blocknr, 30u);
    EXPECT_EQ(bh->data[0], 0xAA);
    brelse(h.fs(), bh);
    EXPECT_EQ(h.disk().writes(), std::vector<DiskCall>{write_of(62)});
    EXPECT_EQ(h.peek(62), filled(0xAA));
}

TEST_F(BufferCacheTest, UnreadableCopyIsRewrittenFromTheOther)
{
    struct Case
    {
        std::uint64_t unreadable;
        std::uint64_t readable;
    } cases[] = {{30, 62}, {62, 30}};
    // Each round resets the cache and the call log, so each order (primary unreadable, or mirror
    // unreadable) is judged on its own.
    for (const Case& c : cases) {
        buffer_init(h.fs());
        h.poke(c.readable, filled(0xBB));
        h.disk().fail_read(0, c.unreadable);
        h.disk().clear_calls();
        BufferHead* bh = bread_multi2(h.fs(), 0, 30, 62);
        ASSERT_NE(bh, nullptr);
        EXPECT_EQ(bh->blocknr, c.readable);
        brelse(h.fs(), bh);
        EXPECT_EQ(h.disk().writes(), std::vector<DiskCall>{write_of(c.unreadable)});
        // The failed sector is healed before peeking at what the repair wrote into it.
        h.disk().heal(0, c.unreadable);
        EXPECT_EQ(h.peek(c.unreadable), filled(0xBB));
    }
}

TEST_F(BufferCacheTest, NeitherCopyReadableFails)
{
    h.disk().fail_read(0, 30);
    h.disk().fail_read(0, 62);
    EXPECT_EQ(bread_multi2(h.fs(), 0, 30, 62), nullptr);
    EXPECT_TRUE(h.disk().writes().empty());
}

TEST_F(BufferCacheTest, KeyDataWriteGoesGivenBufferFirst)
{
    BufferHead* mirror = bread(h.fs(), 0, 62);
    mirror->data[0] = 0x11;
    // The given buffer's own block (62) is written first, then the same data to 30. keydata_write
    // also releases the buffer, which leaves its count at 0.
    keydata_write(h.fs(), 0, 30, 62, mirror);
    EXPECT_EQ(h.disk().writes(), (std::vector<DiskCall>{write_of(62), write_of(30)}));
    EXPECT_EQ(h.peek(30)[0], 0x11);
    EXPECT_EQ(mirror->count, 0);
}

TEST_F(BufferCacheTest, KeyDataWriteRefusesABufferOfAnotherBlock)
{
    BufferHead* other = bread(h.fs(), 0, 9);
    // Block 9 is neither 30 nor 62, so nothing is written. The buffer is still released, and both
    // an error trace and an assert trace appear.
    keydata_write(h.fs(), 0, 30, 62, other);
    EXPECT_TRUE(h.disk().writes().empty());
    EXPECT_EQ(other->count, 0);
    EXPECT_TRUE(h.traced("keydata_write error block 30, block1 62, bh->blocknr 9"));
    EXPECT_TRUE(h.traced("ASSERT: buffer,"));
}

TEST_F(BufferCacheTest, FailedWriteStillClearsDirtyAndKeepsTheData)
{
    // A failed write of sector 8 still clears dirty and keeps uptodate. A later bread therefore
    // gets the changed byte from the cache, not from the disk.
    h.disk().fail_write(0, 8);
    BufferHead* bh = bread(h.fs(), 0, 8);
    bh->data[0] = 0x77;
    mark_dirty(bh);
    bwrite(h.fs(), bh);
    EXPECT_EQ(bh->dirty, 0);
    EXPECT_EQ(bh->uptodate, 1);
    brelse(h.fs(), bh);
    EXPECT_EQ(bread(h.fs(), 0, 8)->data[0], 0x77);
}

TEST_F(BufferCacheTest, FailedReadIsRetriedNextTime)
{
    // A failed read leaves no usable buffer behind. After the sector heals, the same read goes to
    // the disk again and succeeds.
    h.disk().fail_read(0, 12);
    EXPECT_EQ(bread(h.fs(), 0, 12), nullptr);
    h.disk().heal(0, 12);
    BufferHead* bh = bread(h.fs(), 0, 12);
    ASSERT_NE(bh, nullptr);
    brelse(h.fs(), bh);
}

TEST_F(BufferCacheTest, DirectTransfersBypassTheCache)
{
    // The 16-sector runs go straight to the disk. A run starting at 995 would reach sector 1010,
    // past the 1000-sector end, and device 3 does not exist; both return nonzero.
    std::vector<std::uint8_t> run(16 * 512, 0x5A);
    EXPECT_EQ(bwrite_multi(h.fs(), 0, 16, 300, run.data()), 0);
    std::vector<std::uint8_t> back(16 * 512);
    EXPECT_EQ(bread_multi(h.fs(), 0, 16, 300, back.data()), 0);
    EXPECT_EQ(back, run);
    EXPECT_NE(bread_multi(h.fs(), 0, 16, 995, back.data()), 0); // past the disk's end
    EXPECT_NE(bread_multi(h.fs(), 3, 1, 0, back.data()), 0);    // no such disk
}

TEST_F(BufferCacheTest, UnknownDeviceTypeFails)
{
    // A device number outside the known types makes bread return null.
    EXPECT_EQ(bread(h.fs(), 0x10000, 5), nullptr);
}

} // namespace
} // namespace riri
