// The raw-disk layer's scan over the drives (here the images of
// KESTRIN_DISK_IMAGES in their place): which drives become disks, and the
// transfers it refuses.
#include "diskaccess/raw_disk_layer.h"

#include "tests/diskaccess/support/recorder_disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace dornick {
namespace {

using dornick_test::TempPath;

// A sparse image whose sector 0 begins with `magic`.
void WriteDrive(const std::string& path, const char* magic, std::uint64_t sectors)
{
    // Writes the magic text without a terminating zero. resize_file then pads with zeros to whole
    // 512-byte sectors, so 200 sectors make 102400 bytes.
    std::ofstream(path, std::ios::binary) << magic;
    std::filesystem::resize_file(path, sectors * 512);
}

class RawDiskScan : public ::testing::Test
{
  protected:
    // Empties the image list after each test, so later tests in the process see no drives from
    // this one.
    ~RawDiskScan() override { dornick_test::SetImageList(""); }
    TempPath system_{".img"};
    TempPath recorder_{".img"};
    TempPath other_version_{".img"};
};

TEST_F(RawDiskScan, ASystemDiskBeforeTheRecorderDiskIsPassedOver)
{
    WriteDrive(system_.path(), "MBR", 100);
    WriteDrive(recorder_.path(), "RIRI4.1", 200);
    // Drive 0 is the image whose sector 0 begins with MBR, and drive 1 is the recorder's.
    dornick_test::SetImageList(system_.path() + ";" + recorder_.path());
    RawDiskLayer raw;
    EXPECT_EQ(raw.Init(), 1);
    riri::TqDiskInfo info;
    ASSERT_EQ(raw.GetInfo(&info), 1);
    EXPECT_EQ(info.disk_count, 1u);
    // Only bit 0 is set: the one disk takes slot 0 though it sits on drive 1.
    EXPECT_EQ(info.occupied_slots, 0x1u);
    EXPECT_EQ(info.disk_sectors[0], 200u) << "disk index 0 is drive 1";
    EXPECT_EQ(info.disk_sectors[1], 0u);
}

TEST_F(RawDiskScan, TheScanEndsAtTheFirstDriveThatDoesNotOpen)
{
    WriteDrive(recorder_.path(), "RIRI4.1", 200);
    WriteDrive(other_version_.path(), "RIRI9.9", 300);
    // The missing middle drive ends the scan, so the third image is never looked at and only one
    // disk is counted.
    dornick_test::SetImageList(recorder_.path() + ";/no/such/drive.img;" + other_version_.path());
    RawDiskLayer raw;
    raw.Init();
    EXPECT_EQ(raw.DiskCount(), 1);
    dornick_test::SetImageList(other_version_.path());
    raw.Init();
    riri::TqDiskInfo info;
    EXPECT_EQ(raw.GetInfo(&info), 1) << "another version after \"RIRI\" is kept";
    EXPECT_EQ(info.disk_sectors[0], 300u);
}

TEST_F(RawDiskScan, TransfersOfDisksNotFoundOrBeyondTheEndFail)
{
    WriteDrive(recorder_.path(), "RIRI4.1", 200);
    dornick_test::SetImageList(recorder_.path());
    RawDiskLayer raw;
    raw.Init();
    std::vector<std::uint8_t> sector(2 * 512);
    // The calls below pass the disk, the sector count and the first sector, in that order, and 0
    // means success.
    EXPECT_EQ(raw.Read(0, 0, 0, sector.data()), 0) << "a count of 0 reads nothing";
    EXPECT_EQ(raw.Read(0, 1, 0, sector.data()), 0);
    EXPECT_EQ(std::string(sector.begin(), sector.begin() + 7), "RIRI4.1");
    EXPECT_EQ(raw.Read(1, 1, 0, sector.data()), -1) << "no second disk";
    // These are sectors 199 and 200 of a 200-sector disk, and only the first exists.
    EXPECT_EQ(raw.Read(0, 2, 199, sector.data()), -1) << "a short transfer is a failure";
    // A write inside the disk succeeds: sector 5 of 200.
    EXPECT_EQ(raw.Write(0, 1, 5, sector.data()), 0);
    dornick_test::SetImageList("");
    raw.Init();
    EXPECT_EQ(raw.DiskCount(), 0) << "a host has no drives of its own";
}

} // namespace
} // namespace dornick
