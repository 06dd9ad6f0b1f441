// Files on clusters over mkdisk fixtures: reading back the payload mkdisk
// wrote, seeking to cluster boundaries, writing across clusters and past
// bad ones, and the repeat numbers of files begun in one second.
#include "fs/cluster_file.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/index_item.h"
#include "tests/fs/fs_harness.h"
#include "tools/mkdisk/fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace riri {
namespace {

using testing::FsHarness;
using testing::TempImage;

// Cluster n starts at absolute sector kClusterBase + n * kSpc.
constexpr std::uint32_t kSpc = 64;
// Absolute sector of cluster 0 of the fixtures' partition (start 2048, data_off 12800).
constexpr std::uint64_t kClusterBase = mkdisk::kFixtureStart + 12800;

// What mkdisk wrote at `sectors` sectors from `offset` within the recording 1187..1189.
std::vector<std::uint8_t> payload(std::uint32_t offset, std::uint32_t sectors)
{
    // Builds the expected bytes from mkdisk::payload_byte for each absolute sector. For example,
    // offset 64 is sector kClusterBase + 1187 * 64 + 64, the first sector of cluster 1188.
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t k = offset; k < offset + sectors; ++k)
        for (unsigned i = 0; i < 512; ++i)
            bytes.push_back(mkdisk::payload_byte(kClusterBase + 1187 * kSpc + k, i));
    return bytes;
}

ClusterFile reader(FsHarness& h, std::uint32_t first_cluster)
{
    // Read handle at the start of the file whose first cluster is given, with both selector
    // arguments 0. A nonzero result is flagged, but the handle is returned anyway.
    ClusterFile f;
    f.kind = FileKind::Read;
    EXPECT_EQ(tq_file_goto_clus(h.fs(), f, 0, 0, first_cluster), 0);
    return f;
}

ClusterFile writer(FsHarness& h, unsigned channel)
{
    // Write handle on the harness driver. The channel ends up in the index item of the file's
    // first cluster, as the three-cluster test checks.
    ClusterFile f;
    f.kind = FileKind::Write;
    f.driver = &h.driver();
    f.channel = channel;
    f.image = 3;
    return f;
}

TEST(ClusterFile, ReadsExactlyThePayloadThenFillsAndStops)
{
    TempImage image(testing::fixture_disk("clean"));
    FsHarness h(image.path());
    h.init();
    ClusterFile f = reader(h, 1187);
    std::vector<std::uint8_t> buffer(150 * 512);
    // Asking for 150 sectors of a 148-sector file still returns 0, and the two sectors past the
    // end are filled with 0xFF. The next read at the end returns 3.
    ASSERT_EQ(tq_file_read(h.fs(), f, buffer.data(), 150), 0);
    // Two full clusters and 20 sectors of the last, then 0xFF.
    const std::vector<std::uint8_t> expected = payload(0, 148);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()));
    EXPECT_TRUE(
        std::all_of(buffer.begin() + 148 * 512, buffer.end(), [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(tq_file_read(h.fs(), f, buffer.data(), 1), 3);

    // The length is reported in KB: 148 sectors × 512 bytes = 74 KB.
    FileTimes times{};
    ASSERT_EQ(file_times(h.fs(), f, &times), 0);
    EXPECT_EQ(times.start, mkdisk::packed(2013, 5, 17, 10, 0, 0));
    EXPECT_EQ(times.length_kb, 148u / 2);
}

TEST(ClusterFile, SeekLandsOnClusterBoundariesAsTheLengthRuleSays)
{
    TempImage image(testing::fixture_disk("clean"));
    FsHarness h(image.path());
    h.init();
    const struct
    {
        std::uint32_t position;
        int result;
        std::uint32_t cluster;
        std::uint32_t offset;
    } cases[] = {
        {0, 0, 1187, 0},  {1, 0, 1187, 1},    {64, 0, 1187, 64}, // the end of the first, not the second
        {65, 0, 1188, 1}, {128, 0, 1188, 64}, {148, 0, 1189, 20}, {149, 2, 0, 0},
    };
    // A position that is a multiple of 64 lands at offset 64 of the earlier cluster: 64 gives
    // (1187, 64) and 128 gives (1188, 64), while 65 gives (1188, 1). Position 148 is the file's
    // end at (1189, 20), and 149 is past it and returns 2.
    for (const auto& c : cases) {
        ClusterFile f = reader(h, 1187);
        ASSERT_EQ(file_seek(h.fs(), f, c.position), c.result) << c.position;
        if (c.result != 0)
            continue;
        EXPECT_EQ(f.cur_cluster, c.cluster) << c.position;
        EXPECT_EQ(f.cur_offset, c.offset) << c.position;
        EXPECT_EQ(file_position(f), c.position);
        // Nothing is left to read at the end position. Earlier positions read one sector and
        // compare it with the payload at that offset.
        if (c.position >= 148)
            continue;
        std::vector<std::uint8_t> one(512);
        ASSERT_EQ(tq_file_read(h.fs(), f, one.data(), 1), 0) << c.position;
        EXPECT_EQ(one, payload(c.position, 1)) << c.position;
    }
}

TEST(ClusterFile, WriteAcrossThreeClustersSkipsBadOnesAndReadsBack)
{
    TempImage image(testing::fixture_disk("bad-clusters"));
    FsHarness h(image.path());
    h.host().now = mkdisk::packed(2013, 5, 17, 9, 30, 0);
    h.init();
    // 138 sectors at 64 per cluster are two full clusters and 10 sectors of a third, which matches
    // end_length 10.
    std::vector<std::uint8_t> data(138 * 512);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 31 + 7);
    ClusterFile w = writer(h, 5);
    // The split into 100 and 38 sectors makes the second write continue partway into the second
    // cluster, on the same handle.
    ASSERT_EQ(tq_file_write(h.fs(), w, data.data(), 100), 0);
    ASSERT_EQ(tq_file_write(h.fs(), w, data.data() + 100 * 512, 38), 0);
    ASSERT_EQ(file_close(h.fs(), w), 0);

    // 1189 and 1190 are bad: the file takes 1191..1193, linked in order.
    EXPECT_EQ(w.first_cluster, 1191u);
    // The driver's current cluster is left at the last cluster the file used.
    EXPECT_EQ(h.driver().pdp.current_cluster, 1193u);
    DirItem item;
    // Each cluster's directory item links the chain. The first carries the start flag and points
    // down to 1192; the middle one points both ways; the last has down 0 and the end time taken
    // from the host clock.
    ASSERT_EQ(get_dir_item_info(h.fs(), h.driver(), 1191, &item), 0);
    EXPECT_EQ(item.dir_flag, kDirFileStart);
    EXPECT_EQ(item.down_cluster_no, 1192u);
    EXPECT_EQ(item.item_num, 2);
    EXPECT_EQ(item.end_length, 10);
    ASSERT_EQ(get_dir_item_info(h.fs(), h.driver(), 1192, &item), 0);
    EXPECT_EQ(item.down_cluster_no, 1193u);
    EXPECT_EQ(item.up_cluster, 1191u);
    ASSERT_EQ(get_dir_item_info(h.fs(), h.driver(), 1193, &item), 0);
    EXPECT_EQ(item.down_cluster_no, 0u);
    EXPECT_EQ(item.end_length, 10);
    EXPECT_EQ(item.end_time, h.host().now);
    std::uint8_t index = 0;
    // The first cluster's index byte combines the writer's channel 5 with the file-start flag.
    ASSERT_EQ(get_index_item(h.fs(), h.driver(), 1191, &index), 0);
    EXPECT_EQ(index, make_index_item(5, kIndexFileStart));

    ClusterFile r = reader(h, 1191);
    std::vector<std::uint8_t> back(138 * 512);
    ASSERT_EQ(tq_file_read(h.fs(), r, back.data(), 138), 0);
    EXPECT_EQ(back, data);
}

TEST(ClusterFile, FailedDataWriteMarksTheClusterBad)
{
    TempImage image(testing::fixture_disk("bad-clusters"));
    FsHarness h(image.path());
    h.init();
    // Fails the write to the first sector of cluster 1191, the first good cluster after the bad
    // ones. The write returns 4, 1191 is marked reserved in the index, and e_clus becomes 1.
    h.disk().fail_write(0, kClusterBase + 1191 * kSpc);
    std::vector<std::uint8_t> data(512, 0x5A);
    ClusterFile w = writer(h, 1);
    EXPECT_EQ(tq_file_write(h.fs(), w, data.data(), 1), 4);
    std::uint8_t index = 0;
    ASSERT_EQ(get_index_item(h.fs(), h.driver(), 1191, &index), 0);
    EXPECT_EQ(index_item_flag(index), kIndexReserved);
    EXPECT_EQ(h.driver().pdp.e_clus, 1u);
    EXPECT_TRUE(h.traced("set bad clus : dev 0, clus 1191"));
}

TEST(ClusterFile, FilesBegunInOneSecondGetRepeatNumbersZeroAndOne)
{
    TempImage image(testing::fixture_disk("bad-clusters"));
    FsHarness h(image.path());
    h.host().now = mkdisk::packed(2013, 5, 17, 9, 30, 0);
    h.init();
    std::vector<std::uint8_t> data(512, 1);
    // Two handles on one channel begin at the same host time, so their start times are equal. The
    // repeat number tells them apart: 0 for the file written first, 1 for the second.
    ClusterFile a = writer(h, 2);
    ClusterFile b = writer(h, 2);
    ASSERT_EQ(tq_file_write(h.fs(), a, data.data(), 1), 0);
    ASSERT_EQ(tq_file_write(h.fs(), b, data.data(), 1), 0);
    file_close(h.fs(), a);
    file_close(h.fs(), b);
    DirItem first, second;
    ASSERT_EQ(get_dir_item_info(h.fs(), h.driver(), a.first_cluster, &first), 0);
    ASSERT_EQ(get_dir_item_info(h.fs(), h.driver(), b.first_cluster, &second), 0);
    EXPECT_EQ(first.start_time, second.start_time);
    EXPECT_EQ(first.repeat_no, 0);
    EXPECT_EQ(second.repeat_no, 1);
}

TEST(ClusterFile, HandleKindsAreChecked)
{
    TempImage image(testing::fixture_disk("clean"));
    FsHarness h(image.path());
    h.init();
    // A handle never opened is refused with 11 by both close and goto_clus. A read handle refuses
    // a write with 11 as well.
    ClusterFile closed;
    EXPECT_EQ(file_close(h.fs(), closed), 11);
    EXPECT_EQ(tq_file_goto_clus(h.fs(), closed, 0, 0, 1187), 11);
    ClusterFile r = reader(h, 1187);
    std::vector<std::uint8_t> data(512);
    EXPECT_EQ(tq_file_write(h.fs(), r, data.data(), 1), 11);
    EXPECT_EQ(tq_file_goto_clus(h.fs(), r, 0, 0, 1188), 6); // not a file's first cluster
    EXPECT_EQ(tq_file_goto_clus(h.fs(), r, 0, 3, 1187), 6); // no such partition
}

} // namespace
} // namespace riri
