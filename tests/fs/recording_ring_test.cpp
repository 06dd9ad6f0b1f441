// The per-type ring of drivers, ChangePart and the driver state report.
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/recording_ring.h"
#include "tests/fs/fs_harness.h"
#include "tools/mkdisk/fixtures.h"

#include <gtest/gtest.h>

namespace riri {
namespace {

using testing::FsHarness;
using testing::TempImage;

// The cluster count these tests take a standard_disk partition to have; the capacity and
// free-space figures are derived from it.
constexpr std::uint32_t kTotal = 59175;

PackedTime at(unsigned hour, unsigned minute)
{
    return mkdisk::packed(2013, 5, 17, hour, minute, 0);
}

// Two partitions of type 0 on one disk.
mkdisk::DiskSpec two_partitions(std::uint32_t current0, PackedTime end0, std::uint32_t current1,
                                PackedTime end1)
{
    // The second partition copies the first and starts 3800000 sectors after it, on the same disk.
    mkdisk::DiskSpec spec = testing::standard_disk(2048);
    mkdisk::PartitionSpec second = spec.partitions[0];
    second.start = 2048 + 3800000;
    spec.partitions.push_back(second);
    spec.partitions[0].current_cluster = current0;
    spec.partitions[0].start_time1 = at(8, 0);
    spec.partitions[0].end_time1 = end0;
    spec.partitions[1].current_cluster = current1;
    spec.partitions[1].start_time1 = at(9, 0);
    spec.partitions[1].end_time1 = end1;
    return spec;
}

TEST(RecordingRing, WorkDriverIsTheFirstByOrderingKey)
{
    // In the first case partition 0 is 10 clusters from its end while partition 1 is at cluster
    // 2000. The other two cases keep currents 2000 and 3000 and change only which end_time1 is
    // later.
    const struct
    {
        const char* name;
        mkdisk::DiskSpec spec;
        std::uint32_t work_partition;
    } cases[] = {
        {"the one with free clusters sorts first", two_partitions(kTotal - 10, at(10, 0), 2000, at(9, 30)),
         1},
        {"equal keys: the later end_time1 first", two_partitions(2000, at(10, 0), 3000, at(11, 0)), 1},
        {"equal keys the other way round", two_partitions(2000, at(12, 0), 3000, at(11, 0)), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempImage image(c.spec);
        FsHarness h(image.path());
        ASSERT_EQ(h.init(), 0);
        // work_driver is indexed by partition type; kNoDriver would mean no work driver was chosen
        // for type 0.
        const int work = h.fs().work_driver[0];
        ASSERT_NE(work, kNoDriver);
        EXPECT_EQ(h.fs().drivers[work].pdp.partition_number, c.work_partition);
        EXPECT_EQ(h.fs().type_driver_count[0], 2u);
        const Driver& head = h.fs().drivers[work];
        // Following ring_next twice from the head comes back to it, so the ring holds exactly
        // these two drivers.
        EXPECT_EQ(h.fs().drivers[head.ring_next].ring_next, work); // a ring of two
        EXPECT_EQ(h.fs().drivers[head.ring_next].pdp.partition_number, 1 - c.work_partition);
        // Only a full work driver wraps.
        EXPECT_EQ(h.driver(0, 0).pdp.start_cluster2, 0u);
    }
}

TEST(RecordingRing, ChangePartStartsANewLapAndWrapsTheLapCounterToOne)
{
    mkdisk::DiskSpec spec = testing::fixture_disk("clean");
    // 255 is the most the byte holds, so the next lap wraps. The test expects it to wrap to 1, not
    // 0.
    spec.partitions[0].lap_counter = 255;
    TempImage image(spec);
    FsHarness h(image.path());
    h.host().now = at(12, 0);
    h.init();
    Driver& d = h.driver();
    const std::uint32_t old_current = d.pdp.current_cluster;
    EXPECT_EQ(ChangePart(h.fs(), d, 7), 0);
    EXPECT_EQ(d.pdp.lap_counter, 1);
    // The old lap becomes the second section: it ends at the previous current cluster and starts
    // 256 clusters past the new current one.
    EXPECT_EQ(d.pdp.current_cluster, 1186u);
    EXPECT_EQ(d.pdp.end_cluster2, old_current);
    EXPECT_EQ(d.pdp.end_time2, at(10, 5)); // the end of the last recording
    EXPECT_EQ(d.pdp.start_cluster2, 1186u + 256);
    EXPECT_EQ(d.pdp.start_time1, at(12, 0));
    EXPECT_EQ(d.pdp.close_state, 0x55u);
    EXPECT_EQ(ChangePart(h.fs(), d, 7), 0);
    EXPECT_EQ(d.pdp.lap_counter, 2);
    // Byte 8 of the parameter block holds the lap counter, so this reads the second lap back from
    // disk.
    EXPECT_EQ(h.peek(mkdisk::kFixtureStart + 34)[8], 2);
    EXPECT_TRUE(h.traced("only one driver or use g_fs_adapt"));
    EXPECT_TRUE(h.traced("* 0.0 F   2 O")); // the work driver's row in the driver tables
}

TEST(RecordingRing, DriverStateOfANeverWrittenPartitionReportsItAllFree)
{
    TempImage image(testing::standard_disk(2048));
    FsHarness h(image.path());
    h.init();
    DriverState s{};
    ASSERT_EQ(get_driver_state(h.fs(), 0, 0, &s), 0);
    EXPECT_EQ(s.type, 0u);
    EXPECT_EQ(s.is_work_driver, 1u);
    EXPECT_EQ(s.section_count, 2u);
    // The arithmetic takes 64 sectors per cluster and 2048 sectors per megabyte: 59175 × 64 / 2048
    // = 1849. Free space leaves one cluster out.
    EXPECT_EQ(s.capacity_mb, kTotal * 64u / 2048);
    EXPECT_EQ(s.free_mb, (kTotal - 1) * 64u / 2048);
    EXPECT_EQ(s.has_section2, 0u);
    // The same call with 2 as its third argument answers 1.
    EXPECT_EQ(get_driver_state(h.fs(), 0, 2, &s), 1);
}

TEST(RecordingRing, DriverStateSpansOfAWrappedPartition)
{
    TempImage image(testing::fixture_disk("full"));
    FsHarness h(image.path());
    // The clock is a day past the fixture's recordings. The full partition reports a second
    // section ending at 20:02 on the 17th and no free space.
    h.host().now = mkdisk::packed(2013, 5, 18, 9, 0, 0);
    h.init();
    DriverState s{};
    ASSERT_EQ(get_driver_state(h.fs(), 0, 0, &s), 0);
    EXPECT_EQ(s.has_section2, 1u);
    EXPECT_EQ(s.section2_end, at(20, 2));
    EXPECT_EQ(s.free_mb, 0u);
}

} // namespace
} // namespace riri
