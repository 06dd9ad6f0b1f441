// The fixture writer and the file system compute the layout on their own;
// they must agree, and the writer's check must catch a damaged image.
#include "fs/geometry.h"
#include "tests/fs/fs_harness.h"
#include "tools/mkdisk/image_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace riri {
namespace {

TEST(MkdiskFixture, LayoutAgreesWithTheFileSystemGeometry)
{
    for (std::uint64_t sectors : {3686400ull, 3800000ull, 20000000ull, 976773168ull, 4000000000ull}) {
        for (std::uint32_t c : {8u, 64u, 4096u}) {
            PartitionGeometry ours;
            mkdisk::Geometry theirs;
            ASSERT_EQ(partition_geometry(sectors, c, &ours), mkdisk::compute_geometry(sectors, c, &theirs));
            EXPECT_EQ(ours.data_off, theirs.data_off) << sectors << "/" << c;
            EXPECT_EQ(ours.index_off, theirs.index_off) << sectors << "/" << c;
            EXPECT_EQ(ours.second_dir_off, theirs.second_dir_off) << sectors << "/" << c;
            EXPECT_EQ(ours.rev_clus, theirs.rev_clus) << sectors << "/" << c;
            EXPECT_EQ(ours.total_clus, theirs.total_clus) << sectors << "/" << c;
        }
    }
}

TEST(MkdiskFixture, VerifyCatchesADifferingMirror)
{
    testing::TempImage image(testing::standard_disk(2048));
    std::ostringstream report;
    EXPECT_TRUE(mkdisk::verify_image(image.path(), report)) << report.str();
    {
        std::fstream f(image.path(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((2048 + 66) * 512 + 300); // a reserved byte
        f.put('\x07');
    }
    EXPECT_FALSE(mkdisk::verify_image(image.path(), report));
    EXPECT_NE(report.str().find("partition 0: pdp differs from its mirror"), std::string::npos);
}

} // namespace
} // namespace riri
