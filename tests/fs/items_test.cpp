/*
 * Exercises the per-cluster items on the standard disk: directory items of 32 bytes, 16 to a
 * sector from partition offset 187, and index items of one byte per cluster, 512 to a sector from
 * offset 12544. The image carries three recordings. The fixture sets current_cluster to 1205, the
 * cluster of the open file, then clears the call log so each test sees only its own writes. Tests
 * read items back through the accessors or straight from disk with peek, and cover the bound at
 * total_clus, when a changed item is flushed, how index items follow directory items, and the
 * next-cluster walks.
 */
#include "fs/cluster_nav.h"
#include "fs/dir_item.h"
#include "fs/driver_table.h"
#include "fs/fs_result.h"
#include "fs/index_item.h"
#include "tests/fs/fs_harness.h"

#include <gtest/gtest.h>

namespace riri {
namespace {

using hullgate::DiskCall;
using hullgate::DiskOp;
using testing::FsHarness;
using testing::TempImage;

constexpr std::uint64_t kStart = 2048;
// Cluster n's directory item is at sector kDir + n / 16, byte (n % 16) * 32.
constexpr std::uint64_t kDir = kStart + 187;
// Cluster n's index byte is at sector kIndex + n / 512, byte n % 512.
constexpr std::uint64_t kIndex = kStart + 12544;
// The rev_clus and total_clus that standard_disk gives; clusters below 1187 are reserved.
constexpr std::uint32_t kRevClus = 1187;
constexpr std::uint32_t kTotalClus = 59175;

// Channel 3: file A on 1200-1202, file B on 1203-1204; channel 5: file C on
// 1205, still being written.
mkdisk::DiskSpec disk_with_recordings()
{
    mkdisk::DiskSpec spec = testing::standard_disk(kStart);
    mkdisk::RecordingSpec a;
    a.first_cluster = 1200;
    a.clusters = 3;
    a.channel = 3;
    a.start_time = mkdisk::packed(2013, 5, 17, 10, 0, 0);
    a.end_length = 20;
    mkdisk::RecordingSpec b = a;
    b.first_cluster = 1203;
    b.clusters = 2;
    b.start_time = mkdisk::packed(2013, 5, 17, 10, 3, 0);
    mkdisk::RecordingSpec c = a;
    c.first_cluster = 1205;
    c.clusters = 1;
    c.channel = 5;
    c.open = true;
    c.start_time = mkdisk::packed(2013, 5, 17, 10, 5, 0);
    spec.recordings = {a, b, c};
    return spec;
}

class ItemsTest : public ::testing::Test
{
  protected:
    ItemsTest() : image(disk_with_recordings()), h(image.path())
    {
        h.init();
        h.driver().pdp.current_cluster = 1205;
        h.disk().clear_calls();
    }
    Driver& d() { return h.driver(); }
    TempImage image;
    FsHarness h;
};

TEST_F(ItemsTest, ReadsTheItemsOfAFile)
{
    DirItem first;
    ASSERT_EQ(get_dir_item_info(h.fs(), d(), 1200, &first), kFsOk);
    EXPECT_EQ(first.dir_flag, kDirFileStart);
    EXPECT_EQ(first.item_num, 2u);
    EXPECT_EQ(dir_item_channel(first), 3u);
    EXPECT_EQ(first.down_cluster_no, 1201u);
    DirItem second;
    ASSERT_EQ(get_dir_item_info(h.fs(), d(), 1201, &second), kFsOk);
    EXPECT_EQ(second.dir_flag, kDirContinuation);
    EXPECT_EQ(second.up_cluster, 1200u);
    EXPECT_EQ(second.first_cluster_no, 1200u);
    PackedTime end;
    ASSERT_EQ(get_dir_item_time1(h.fs(), d(), 1200, &end), kFsOk);
    EXPECT_EQ(end, mkdisk::packed(2013, 5, 17, 10, 1, 0)); // the next cluster's start
}

TEST_F(ItemsTest, EndTimeEqualToTheStartCountsOneSecondMore)
{
    DirItem item{};
    item.start_time = item.end_time = mkdisk::packed(2013, 5, 17, 23, 59, 59);
    // With 23:59:59 as both start and end, the read-back end is midnight of the next day, so the
    // added second carries through the minute, hour and day.
    ASSERT_EQ(write_dir_item(h.fs(), d(), 1300, item, true), kFsOk);
    PackedTime end;
    ASSERT_EQ(get_dir_item_time1(h.fs(), d(), 1300, &end), kFsOk);
    EXPECT_EQ(end, mkdisk::packed(2013, 5, 18, 0, 0, 0));
}

TEST_F(ItemsTest, ClustersAboveTotalAreRefused)
{
    DirItem item;
    // total_clus itself is accepted, so valid numbers run up to 59175 inclusive. 59176 fails with
    // kFsBeyondTotal in the getter, the setter and the index reader alike, and nothing is written.
    EXPECT_EQ(get_dir_item_info(h.fs(), d(), kTotalClus, &item), kFsOk);
    EXPECT_EQ(get_dir_item_info(h.fs(), d(), kTotalClus + 1, &item), kFsBeyondTotal);
    EXPECT_EQ(set_dir_item_end_time(h.fs(), d(), kTotalClus + 1, 1, true), kFsBeyondTotal);
    EXPECT_TRUE(h.traced("GET_DIR_ITEM(0 59176) total:59175 failed line:"));
    std::uint8_t index;
    EXPECT_EQ(get_index_item(h.fs(), d(), kTotalClus + 1, &index), kFsBeyondTotal);
    EXPECT_TRUE(h.disk().writes().empty());
}

TEST_F(ItemsTest, FieldSettersReachTheItemBytes)
{
    ASSERT_EQ(set_dir_last_item(h.fs(), d(), 1205, 0x12345678, 33, true), kFsOk);
    ASSERT_EQ(set_dir_first_item(h.fs(), d(), 1200, 44, 7, 0x11111111, true), kFsOk);
    ASSERT_EQ(set_dir_item_up_clus(h.fs(), d(), 1201, 999, true), kFsOk);
    // 1200, 1201 and 1205 all share directory sector kDir + 75, since 1200 / 16 = 75. 1205 is item
    // 5 at byte 160, and 1200 and 1201 are items 0 and 1.
    const auto c = h.peek(kDir + 1205 / 16);
    const std::uint8_t* item = &c[(1205 % 16) * 32];
    // Bytes 8 to 11 hold the first value given to set_dir_last_item, little-endian, and byte 16
    // holds its second value.
    EXPECT_EQ(item[8] | item[9] << 8 | item[10] << 16 | item[11] << 24, 0x12345678);
    EXPECT_EQ(item[12] | item[13] | item[14] | item[15], 0); // closed
    EXPECT_EQ(item[16], 33);
    const auto a = h.peek(kDir + 1200 / 16);
    EXPECT_EQ(a[(1200 % 16) * 32 + 2], 7);
    EXPECT_EQ(a[(1200 % 16) * 32 + 16], 44);
    EXPECT_EQ(a[(1201 % 16) * 32 + 20] | a[(1201 % 16) * 32 + 21] << 8, 999);
}

TEST_F(ItemsTest, DownLinkIsFlushedOnlyAcrossDirectorySectors)
{
    // 1201 and 1202 share a sector: the link waits for that sector's next write.
    ASSERT_EQ(set_dir_item_down_clus(h.fs(), d(), 1201, 1202, true), kFsOk);
    EXPECT_TRUE(h.disk().writes().empty());
    // 1215 and 1216 lie in different sectors: written at once.
    ASSERT_EQ(set_dir_item_down_clus(h.fs(), d(), 1215, 1216, true), kFsOk);
    // 1215 is the last item of sector 75 and 1216 the first of sector 76, so exactly one write of
    // sector kDir + 75, one sector on disk 0, goes out.
    EXPECT_EQ(h.disk().writes(), (std::vector<DiskCall>{{DiskOp::kWrite, 0, kDir + 1215 / 16, 1, 0}}));
}

TEST_F(ItemsTest, ReservedIndexItemsAreNeverOverwritten)
{
    std::uint8_t item;
    ASSERT_EQ(set_index_item_info(h.fs(), d(), 5, make_index_item(1, kIndexFileStart), true), kFsOk);
    // Cluster 5 is below rev_clus, so its index byte keeps the reserved value 0xC0 although the
    // call succeeds. 1206 is a data cluster and takes the new byte at offset 182 of index sector
    // 2.
    ASSERT_EQ(get_index_item(h.fs(), d(), 5, &item), kFsOk);
    EXPECT_EQ(item, 0xC0);
    ASSERT_EQ(set_index_item_info(h.fs(), d(), 1206, make_index_item(9, kIndexFileStart), true), kFsOk);
    EXPECT_EQ(h.peek(kIndex + 1206 / 512)[1206 % 512], 0x89);
}

TEST_F(ItemsTest, IndexItemOfADirectoryItem)
{
    struct Case
    {
        std::uint8_t dir_flag;
        std::uint8_t flag;
    } cases[] = {{kDirFree, 0},           {kDirFileStart, 2}, {kDirContinuation, 0},
                 {kDirSplitFileStart, 1}, {kDirReserved, 3},  {7, 3}};
    // A free item and a continuation map to flag 0, a file start to 2 and a split file start to 1;
    // both the reserved flag and the unknown flag 7 map to 3. Each result carries the item's
    // channel.
    for (const Case& c : cases) {
        DirItem item{};
        item.dir_flag = c.dir_flag;
        item.card_info_low = 0x0A;
        item.card_info_high = 0x01; // channel 26
        EXPECT_EQ(index_item_of_dir_item(item), make_index_item(26, c.flag)) << int(c.dir_flag);
    }
}

TEST_F(ItemsTest, NewClusterItems)
{
    h.host().now = mkdisk::packed(2014, 1, 2, 3, 4, 5);
    // The brace list fills fields in declaration order; the ones checked are dir_flag, channel 37,
    // av 2 and record type 9.
    NewClusterInfo info{kDirFileStart, 37, 2, 9, 4, 0, 3, 77, 1300};
    DirItem first;
    init_dir_item(h.fs(), info, &first);
    EXPECT_EQ(dir_item_channel(first), 37u);
    EXPECT_EQ(dir_item_av(first), 2u);
    EXPECT_EQ(dir_item_record_type(first), 9u);
    // A new item is marked as being written and takes the host clock as both its start and its
    // end.
    EXPECT_EQ(first.down_cluster_no, kClusterBeingWritten);
    EXPECT_EQ(first.start_time, h.host().now);
    EXPECT_EQ(first.end_time, h.host().now);
    info.dir_flag = kDirContinuation;
    // index_in_file becomes item_num, which is 1 for this continuation.
    info.index_in_file = 1;
    DirItem next;
    init_dir_item(h.fs(), info, &next);
    EXPECT_EQ(next.repeat_no, first.repeat_no + 1); // the counter moved at the new file only
    EXPECT_EQ(next.item_num, 1u);
    info.index_in_file = 0;
    DirItem another;
    init_dir_item(h.fs(), info, &another);
    EXPECT_EQ(another.repeat_no, first.repeat_no + 1);
}

TEST_F(ItemsTest, NextClusterWalks)
{
    struct Case
    {
        int mode;
        std::uint32_t from;
        std::uint32_t bound;
        unsigned channel;
        int result;
        std::uint32_t next;
    } cases[] = {
        {kNextToWrite, 0, 0, kAnyChannel, kFsOk, kRevClus}, // starts at rev_clus
        {kNextToWrite, kTotalClus - 1, 0, kAnyChannel, kFsNotFound, 0},
        {kNextOfFile, 1200, 0, kAnyChannel, kFsOk, 1201},
        {kNextOfFile, 1202, 0, kAnyChannel, kFsOtherFile, 0}, // B starts next
        {kNextOfFile, 1204, 0, kAnyChannel, kFsNotFound, 0},  // section ends first
        {kNextFileOfChannel, 1200, 0, 3, kFsOk, 1203},
        {kNextFileOfChannel, 1203, 0, kAnyChannel, kFsOk, 1205},
        {kNextFileOfChannel, 1200, 1202, 3, kFsNotFound, 0}, // bound before B
        {kNextOfChannel, 1202, 0, 5, kFsOk, 1205},
        {kNextFileStart, 1200, 0, kAnyChannel, kFsOk, 1203},
        {kNextFileStart, 1205, 0, kAnyChannel, kFsNotFound, 0},
    };
    // Each walk must give the expected result, and the cluster it reports is checked only on
    // kFsOk.
    for (const Case& c : cases) {
        std::uint32_t next = 0;
        EXPECT_EQ(get_next_clus_no(h.fs(), d(), c.mode, c.from, c.bound, &next, c.channel), c.result)
            << "mode " << c.mode << " from " << c.from;
        if (c.result == kFsOk) {
            EXPECT_EQ(next, c.next) << "mode " << c.mode << " from " << c.from;
        }
    }
    std::uint32_t next;
    EXPECT_EQ(next_cluster(h.fs(), d(), kNextOfFile, 1202, 0, &next, kAnyChannel), kFsNotFound);
    d().pdp.index_off = 0;
    EXPECT_EQ(next_cluster(h.fs(), d(), kNextOfFile, 1200, 0, &next, kAnyChannel), kFsNoIndexArea);
}

TEST_F(ItemsTest, WriterSkipsAndMarksABadCluster)
{
    // Index byte 1206 is set to the reserved value straight on disk, and buffer_init makes the
    // cache reread it.
    std::vector<std::uint8_t> index = h.peek(kIndex + 1206 / 512);
    index[1206 % 512] = 0xC0;
    h.poke(kIndex + 1206 / 512, index);
    buffer_init(h.fs());
    h.host().now = mkdisk::packed(2014, 1, 2, 3, 4, 5);
    std::uint32_t next = 0;
    // Walking from the open file's cluster 1205, the writer skips 1206 and returns 1207. It turns
    // 1206's directory item into a reserved item that points at itself, stamped with the host time
    // and already on disk.
    ASSERT_EQ(get_next_clus_no(h.fs(), d(), kNextToWrite, 1205, 0, &next, kAnyChannel), kFsOk);
    EXPECT_EQ(next, 1207u);
    EXPECT_TRUE(h.traced("jump over bad cluster, dev = 0, part = 0, clus = 1206"));
    DirItem bad;
    ASSERT_EQ(get_dir_item_info(h.fs(), d(), 1206, &bad), kFsOk);
    EXPECT_EQ(bad.dir_flag, kDirReserved);
    EXPECT_EQ(bad.first_cluster_no, 1206u);
    EXPECT_EQ(bad.start_time, h.host().now);
    EXPECT_EQ(h.peek(kDir + 1206 / 16)[(1206 % 16) * 32], kDirReserved); // flushed
}

} // namespace
} // namespace riri
