/*
 * Checks partition_geometry on a whole disk, on partitions too small for the optional player and
 * log areas, and on inputs it must refuse.
 */
#include "fs/geometry.h"

#include <gtest/gtest.h>

namespace riri {
namespace {

TEST(Geometry, WorkedExampleOfAWholeDisk)
{
    PartitionGeometry g;
    ASSERT_TRUE(partition_geometry(976773168ull, 4096, &g));
    EXPECT_EQ(g.dir_size, 15360u);
    EXPECT_EQ(g.second_dir_off, 15616u);
    EXPECT_EQ(g.index_off, 30976u);
    EXPECT_EQ(g.index_size, 480u);
    EXPECT_EQ(g.data_off, 31488u);
    EXPECT_EQ(g.rev_clus, 64u);
    // total_clus is the space after data_off in whole clusters: (976773168 - 31488) / 4096 =
    // 238462.3, so 238462; index_off is second_dir_off + dir_size = 15616 + 15360.
    EXPECT_EQ(g.total_clus, 238462u);
    EXPECT_TRUE(g.has_player_area);
    EXPECT_TRUE(g.has_log_area);
}

TEST(Geometry, SmallPartitionsLoseTheOptionalAreas)
{
    // The cases expect a player area only when the reserved clusters hold more than 20480 sectors,
    // and a log area only when they hold more than 36864.
    struct Case
    {
        std::uint64_t sectors;
        std::uint32_t c;
        bool player;
        bool log;
    } cases[] = {
        {1024000, 64, false, false}, // 20480 reserved sectors: not above 20480
        {1024100, 64, false, false}, // 20482 reserved, but 320 clusters hold 20480
        {1100000, 64, true, false},  // 22000 -> 343 clusters, 21952 sectors
        {1843200, 64, true, false},  // 36864 reserved exactly
        {1900000, 64, true, true},
    };
    for (const Case& c : cases) {
        PartitionGeometry g;
        ASSERT_TRUE(partition_geometry(c.sectors, c.c, &g)) << c.sectors;
        EXPECT_EQ(g.has_player_area, c.player) << c.sectors;
        EXPECT_EQ(g.has_log_area, c.log) << c.sectors;
    }
}

TEST(Geometry, RefusesWhatCannotBeLaidOut)
{
    PartitionGeometry g;
    EXPECT_FALSE(partition_geometry(976773168ull, 3000, &g)); // not a power of two
    EXPECT_FALSE(partition_geometry(976773168ull, 0, &g));
    EXPECT_FALSE(partition_geometry(1ull << 41, 1, &g)); // 2^41 clusters
    EXPECT_FALSE(partition_geometry(1000, 8, &g));       // metadata alone is larger
}

} // namespace
} // namespace riri
