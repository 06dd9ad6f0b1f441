// The fixture writer and the file system compute the layout on their own;
// they must agree, and the writer's check must catch a damaged image. The
// file system lists every channel of a demo disk of 16 channels.
#include "fs/fs_result.h"
#include "fs/geometry.h"
#include "fs/tq_find.h"
#include "tests/fs/fs_harness.h"
#include "tools/mkdisk/demo_disk.h"
#include "tools/mkdisk/fixtures.h"
#include "tools/mkdisk/image_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace riri {
namespace {

TEST(MkdiskFixture, LayoutAgreesWithTheFileSystemGeometry)
{
    // Sizes range from a few million to about four billion sectors, with three cluster sizes. Both
    // sides must agree on success as well as on every offset, so a size that one side refuses must
    // be refused by the other.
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
        // The partition starts at sector 2048 (as the manifest check below confirms), and its
        // parameter block's mirror sits 66 sectors in. Changing one byte there makes the two
        // copies differ.
        f.seekp((2048 + 66) * 512 + 300); // a reserved byte
        f.put('\x07');
    }
    // The fstream closed at the end of the block above, so the changed byte is on disk before
    // verify_image reads the file again.
    EXPECT_FALSE(mkdisk::verify_image(image.path(), report));
    // The same report stream still holds the first run's output; find searches it all.
    EXPECT_NE(report.str().find("partition 0: pdp differs from its mirror"), std::string::npos);
}

TEST(MkdiskFixture, EveryNamedFixtureVerifiesAndListsItsRecordings)
{
    for (const std::string& name : mkdisk::fixture_names()) {
        const mkdisk::DiskSpec spec = testing::fixture_disk(name);
        testing::TempImage image(spec);
        std::ostringstream report;
        EXPECT_TRUE(mkdisk::verify_image(image.path(), report)) << name << ": " << report.str();
        const std::string manifest = mkdisk::manifest(spec);
        std::size_t recordings = 0;
        // Counts each "recording " in the manifest by restarting the search one character past
        // each hit.
        for (std::size_t at = manifest.find("recording "); at != std::string::npos;
             at = manifest.find("recording ", at + 1))
            ++recordings;
        EXPECT_EQ(recordings, spec.recordings.size()) << name;
        EXPECT_NE(manifest.find("partition 0 start 2048 "), std::string::npos) << name;
    }
}

// The demo disk's stream folder with two seconds of stand-in access units
// per stream (the file system reads them, nothing decodes them).
class DemoStreams
{
  public:
    DemoStreams()
        : folder_(std::filesystem::temp_directory_path() /
                  ("riri-demo-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
    {
        std::filesystem::create_directories(folder_);
        for (const char* name : mkdisk::kDemoStreamNames) {
            std::ofstream stream(folder_ / (std::string(name) + ".h264"), std::ios::binary);
            // The explicit length 12 is needed because the literal holds zero bytes, which would
            // end a plain C string early. Each unit is followed by one counter byte from 0 to 49,
            // so no two units are the same.
            for (char i = 0; i < 50; ++i)
                stream << std::string("\0\0\0\1\x09\x10\0\0\0\1\x65\x88", 12) << i;
        }
    }
    // remove_all also deletes demo.img, which is written inside the folder.
    ~DemoStreams() { std::filesystem::remove_all(folder_); }
    std::string folder() const { return folder_.string(); }
    std::string image() const { return (folder_ / "demo.img").string(); }

  private:
    std::filesystem::path folder_;
};

TEST(MkdiskFixture, ADemoDiskOfSixteenChannelsListsEveryChannelInBothSections)
{
    DemoStreams streams;
    mkdisk::DiskSpec spec;
    std::string error;
    ASSERT_TRUE(mkdisk::write_demo_disk(streams.image(), streams.folder(), &spec, &error, 16)) << error;
    testing::FsHarness harness(streams.image());
    ASSERT_EQ(harness.init(), kFsOk);
    std::vector<std::string> starts;
    TqFindData data{};
    // Folder 000 of 2013-05-17 is expected to list the files of all 16 channels.
    TqHandle* h = tq_findfirst(harness.fs(), "/mnt/idea0/2013-05-17/000/*", &data);
    ASSERT_NE(h, nullptr);
    do { // the name up to its start time
        const std::string name = data.name;
        // Finds "_2013", then the next '_' after it, so "xxx_ch1_2013.05.17.10.00.00_2013..." is
        // cut to "xxx_ch1_2013.05.17.10.00.00".
        starts.push_back(name.substr(0, name.find('_', name.find("_2013") + 1)));
    } while (tq_findnext(harness.fs(), h, &data) == 0);
    tq_findclose(harness.fs(), h);
    std::vector<std::string> expected;
    for (const char* section : {"10.00.00", "10.01.00"})
        for (int channel = 1; channel <= 16; ++channel)
            expected.push_back("xxx_ch" + std::to_string(channel) + "_2013.05.17." + section);
    // Both lists are sorted, so the listing order does not matter.
    std::sort(starts.begin(), starts.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(starts, expected);

    // Channel counts of 0 and 17 lie outside the accepted range and must fail.
    for (int refused : {0, 17})
        EXPECT_FALSE(mkdisk::write_demo_disk(streams.image(), streams.folder(), &spec, &error, refused));
}

} // namespace
} // namespace riri
