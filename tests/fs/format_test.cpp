// Partition table writes and formats: the geometry and first bytes a
// format lays down, its refusals, and that nothing from before it
// survives in the cache.
#include "fs/buffer_cache.h"
#include "fs/dir_item.h"
#include "fs/disk_layout.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/format.h"
#include "fs/fs_result.h"
#include "fs/index_item.h"
#include "fs/partition_descriptor.h"
#include "platform/hullgate/memory_disk.h"
#include "tests/fs/fs_harness.h"
#include "tools/mkdisk/fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace riri {
namespace {

using testing::FsHarness;
using testing::TempImage;

// Assembles four bytes at at as a little-endian value; the top byte is widened to 32 bits first,
// because a byte of 0x80 or more shifted left by 24 as a promoted int would not fit in a signed
// int.
std::uint32_t le32(const std::vector<std::uint8_t>& s, std::size_t at)
{
    return s[at] | s[at + 1] << 8 | s[at + 2] << 16 | static_cast<std::uint32_t>(s[at + 3]) << 24;
}

// Joins two little-endian 32-bit halves, with the one at at+4 shifted into the high word.
std::uint64_t le64(const std::vector<std::uint8_t>& s, std::size_t at)
{
    return le32(s, at) | static_cast<std::uint64_t>(le32(s, at + 4)) << 32;
}

// Spec of a disk of the given size with magic set false and ext_flag 0; the partition-table cases
// use it as the disk that had no valid table before.
mkdisk::DiskSpec blank_disk(std::uint64_t sectors)
{
    mkdisk::DiskSpec spec;
    spec.sectors = sectors;
    spec.magic = false;
    spec.ext_flag = 0;
    return spec;
}

TEST(Format, WholeDiskGivesTheExampleGeometryAndAnEmptyUsablePartition)
{
    // In memory: a sparse image file of this size is more than some hosts allow.
    FsHarness h(std::make_unique<hullgate::MemoryDisk>(std::vector<std::uint64_t>{976773168}));
    {
        h.init();
        // The whole disk becomes one partition starting at sector 0, so the partition-relative
        // offsets checked below are also the absolute sectors that peek reads.
        ASSERT_EQ(tq_format_disk(h.fs(), 0), 0);

        // The partition descriptor is at sector 34 and its mirror 32 sectors later at 66, and the
        // two copies must match byte for byte.
        const std::vector<std::uint8_t> pdp = h.peek(34);
        EXPECT_EQ(pdp, h.peek(66));
        EXPECT_EQ(le32(pdp, 12), 0x55u);
        EXPECT_EQ(le32(pdp, 48), 4096u);  // 2 MB clusters
        EXPECT_EQ(le32(pdp, 56), 64u);    // rev_clus
        EXPECT_EQ(le32(pdp, 60), 30976u); // index_off
        EXPECT_EQ(le32(pdp, 68), 187u);
        EXPECT_EQ(le32(pdp, 72), 31488u);  // data_off
        EXPECT_EQ(le32(pdp, 76), 238462u); // total_clus
        EXPECT_EQ(le32(pdp, 136), 15616u); // second directory area
        // The words at 248 and 256 are data_off plus 36864 and plus 57344, which puts them 20480
        // sectors apart.
        EXPECT_EQ(le32(pdp, 248), 31488u + 36864);
        EXPECT_EQ(le32(pdp, 256), 31488u + 57344);
        EXPECT_EQ(le32(pdp, 328), 0x55aa55aau);

        // One table entry over the whole disk, and the magic.
        const std::vector<std::uint8_t> pds = h.peek(30);
        // The table is at sector 30, with 64-byte entries from offset 72, the 64-bit start at +28
        // and the sector count at +36; entry 0 spans the whole disk and entry 1 is empty.
        EXPECT_EQ(le64(pds, 72 + 28), 0u);
        EXPECT_EQ(le64(pds, 72 + 36), 976773168u);
        EXPECT_EQ(le64(pds, 72 + 64 + 36), 0u);
        EXPECT_EQ(std::memcmp(h.peek(0).data(), "RIRI4.1", 8), 0);

        // Reserved clusters 0..63 marked in both directory areas and the index.
        for (std::uint64_t dir : {187u, 15616u}) {
            // Directory items are 32 bytes, 16 to a sector, so cluster 63 is item 15 of sector
            // dir+3; cluster 64 opens sector dir+4, which must be all zero, so clusters 64 to 79
            // are free.
            const std::vector<std::uint8_t> last_reserved = h.peek(dir + 63 / 16);
            EXPECT_EQ(last_reserved[(63 % 16) * 32], 0xFE) << dir;
            const std::vector<std::uint8_t> first_data = h.peek(dir + 64 / 16);
            EXPECT_EQ(first_data, std::vector<std::uint8_t>(512)) << dir;
        }
        // The index has one byte per cluster: bytes 0 and 63 carry the reserved value, and byte
        // 64, the first data cluster, is zero.
        const std::vector<std::uint8_t> index = h.peek(30976);
        EXPECT_EQ(index[0], 0xC0);
        EXPECT_EQ(index[63], 0xC0);
        EXPECT_EQ(index[64], 0);

        // The log area opens with a two-sector header pair, so its text starts at sector +2, and
        // the format must have logged itself there.
        const std::vector<std::uint8_t> log_text = h.peek(31488 + 36864 + 2);
        const std::string text(log_text.begin(), log_text.end());
        EXPECT_NE(text.find("[Operation][0-0] format\n"), std::string::npos) << text;
    }
    // Start again: everything is read anew from the disk.
    std::uint32_t usable = 0;
    // This init rebuilds the driver table from the formatted disk, so the fields checked below
    // come from what the format wrote.
    ASSERT_EQ(h.init(&usable), 0);
    EXPECT_EQ(usable, 1u);
    const Driver& d = h.driver();
    EXPECT_EQ(d.pdp.current_cluster, 0u);
    EXPECT_EQ(d.pdp.error_flag, 0u);
    EXPECT_EQ(d.pdp.close_state, 0x55u);
}

TEST(Format, RefusesBadArguments)
{
    TempImage image(testing::fixture_disk("clean"));
    FsHarness h(image.path());
    h.init();
    // The third argument is the cluster size, as in the passing calls with 64: 3000 is not a power
    // of two, and 0 is refused. Partition 4 is past the four table entries.
    EXPECT_EQ(tq_format_driver(h.fs(), 0, 0, 3000), 1);
    EXPECT_EQ(tq_format_driver(h.fs(), 0, 4, 64), 1);
    EXPECT_EQ(tq_format_driver(h.fs(), 0, 0, 0), 1);
    EXPECT_EQ(tq_format_driver(h.fs(), 0, 1, 64), 1); // an empty entry
    // Entry 1 runs from 3802048 for 4000000 sectors and does not overlap entry 0, so the table
    // write itself succeeds.
    const TqPartitionEntry beyond[4] = {{2048, 3800000}, {3802048, 4000000}, {0, 0}, {0, 0}};
    ASSERT_EQ(tq_write_partitions(h.fs(), 0, beyond), 0);
    // Calls are cleared after the table write, so writes() holds only what the refused format did,
    // and that must be nothing.
    h.disk().clear_calls();
    EXPECT_EQ(tq_format_driver(h.fs(), 0, 1, 64), 1); // past the end of the disk
    EXPECT_TRUE(h.disk().writes().empty());
    EXPECT_TRUE(h.traced("tq_format_driver bad parameter"));
    EXPECT_TRUE(h.traced("tq_format_driver bad size of partition, 0"));
}

TEST(Format, APdpPairThatCannotBeWrittenFailsTheFormat)
{
    TempImage image(testing::fixture_disk("clean"));
    FsHarness h(image.path());
    h.init();
    const std::uint64_t start = h.driver().pdp.partition_start;
    // Only the mirror copy of the descriptor is made to fail, and losing that one write is enough
    // for the format to return kFsWriteFailed.
    h.disk().fail_write(0, start + kPdpMirrorSector);
    EXPECT_EQ(tq_format_driver(h.fs(), 0, 0, 64), kFsWriteFailed);
}

TEST(Format, NothingReadThroughTheCacheComesFromBeforeTheFormat)
{
    TempImage image(testing::fixture_disk("clean"));
    FsHarness h(image.path());
    h.init();
    // A copy is kept because, once the format has run, get_pdp no longer returns a driver; the
    // reads below go through this copy.
    const Driver before = h.driver();
    DirItem item;
    // These reads put the sectors of dir item 1188 and index item 1187 into the buffer cache
    // before the format.
    ASSERT_EQ(get_dir_item_info(h.fs(), before, 1188, &item), 0);
    ASSERT_EQ(item.dir_flag, 2); // cached now
    std::uint8_t index = 0;
    ASSERT_EQ(get_index_item(h.fs(), before, 1187, &index), 0);

    ASSERT_EQ(tq_format_driver(h.fs(), 0, 0, 64), 0);
    EXPECT_EQ(get_pdp(h.fs(), 0, 0), nullptr); // the old pdp cannot be saved over the new one
    // With 64-sector clusters both come back zero after the format: a free item with no start time
    // and a free index byte, although the old sectors had been cached.
    ASSERT_EQ(get_dir_item_info(h.fs(), before, 1188, &item), 0);
    EXPECT_EQ(item.dir_flag, 0);
    EXPECT_EQ(item.start_time, 0u);
    ASSERT_EQ(get_index_item(h.fs(), before, 1187, &index), 0);
    EXPECT_EQ(index, 0);
}

TEST(Format, FailedWholeDiskFormatReportsTheFailure)
{
    TempImage image(blank_disk(4000000));
    FsHarness h(image.path());
    h.init();
    // The write 40 sectors into the area that starts at 187 fails; the format must return nonzero
    // and trace the init_dir_area error.
    h.disk().fail_write(0, 187 + 40); // inside the first directory area
    EXPECT_NE(tq_format_disk(h.fs(), 0), 0);
    EXPECT_TRUE(h.traced("Error 4 : init_dir_area"));
}

// Each case starts from a fresh image, the clean fixture when valid_before is set and otherwise a
// blank disk, and gives the expected return and whether the magic must appear.
TEST(PartitionTable, WriteChecksOverlapsAndMarksNewDisks)
{
    const struct
    {
        const char* name;
        bool valid_before;
        TqPartitionEntry entries[4];
        int result;
        bool magic_written;
    } cases[] = {
        {"new disk gets the magic", false, {{0, 1000000}, {1000000, 500000}, {0, 0}, {0, 0}}, 0, true},
        {"touching entries do not overlap", true, {{2048, 1000}, {3048, 1000}, {0, 0}, {0, 0}}, 0, false},
        {"overlap refused", true, {{2048, 1000}, {3047, 1000}, {0, 0}, {0, 0}}, 1, false},
        {"empty entries never overlap", true, {{2048, 1000}, {2048, 0}, {0, 0}, {0, 0}}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempImage image(c.valid_before ? testing::fixture_disk("clean") : blank_disk(4000000));
        FsHarness h(image.path());
        h.init();
        const std::vector<std::uint8_t> pds_before = h.peek(30);
        EXPECT_EQ(tq_write_partitions(h.fs(), 0, c.entries), c.result);
        // sync_all_dev flushes the cache so that peek, which reads the disk directly, sees the
        // table; the copy at 62 must equal the one at 30 even after a refusal.
        sync_all_dev(h.fs());
        const std::vector<std::uint8_t> pds = h.peek(30);
        EXPECT_EQ(pds, h.peek(62));
        // A refused write leaves the table as it was. A second entry at 3047 starts one sector
        // before 2048 + 1000 = 3048, where the first ends, while 3048 only touches it, and an
        // entry of 0 sectors never conflicts.
        if (c.result != 0) {
            EXPECT_EQ(pds, pds_before);
            EXPECT_TRUE(h.traced("tq_write_partitions, partition range overlaped."));
            continue;
        }
        EXPECT_EQ(le32(pds, 40), 3u);
        EXPECT_EQ(le32(pds, 308), 0x55aa55aau);
        // All four entries, empty ones included, get the same fixed words at +0 and +20 and hold
        // the start and count that were passed.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(le32(pds, 72 + 64 * i), 34u);
            EXPECT_EQ(le32(pds, 72 + 64 * i + 20), 1u);
            EXPECT_EQ(le64(pds, 72 + 64 * i + 28), c.entries[i].start);
            EXPECT_EQ(le64(pds, 72 + 64 * i + 36), c.entries[i].sectors);
        }
        // The magic is written when the disk had none, and a disk that was already valid keeps it.
        const bool has_magic = std::memcmp(h.peek(0).data(), "RIRI4.1", 8) == 0;
        EXPECT_EQ(has_magic, c.magic_written || c.valid_before);
        TqPartitionEntry back[4];
        ASSERT_EQ(tq_read_partitions(h.fs(), 0, back), 0);
        EXPECT_EQ(back[0].start, c.entries[0].start);
        EXPECT_EQ(back[0].sectors, c.entries[0].sectors);
    }
}

} // namespace
} // namespace riri
