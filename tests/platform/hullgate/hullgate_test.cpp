/*
 * Tests the drive exports that serve disk images named in an environment list, and the
 * fault-injecting disk that scripts failures and logs calls. Each Exports test sets the list or a
 * backend, calls ide_init where it needs one, then reads and writes through the ide_* calls and
 * checks the bytes in the image files or the backend's call log. The tests that set the list empty
 * it again at their end. The Image helper makes a temporary sparse file, with or without the
 * recorder marker, and deletes it when it goes out of scope, so each image lasts through the init
 * and the accesses that use it.
 */
#include "platform/hullgate/fault_injecting_disk.h"
#include "platform/hullgate/file_disk_backend.h"
#include "platform/hullgate/hullgate.h"
#include "platform/hullgate/memory_disk.h"
#include "platform/hullgate/os_error.h"
#include "platform/hullgate/system_disks.h"
#include "tests/platform/hullgate/image_list_env.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace hullgate {
namespace {

// A sparse image of `sectors` sectors, removed at the end.
class Image
{
  public:
    // A recorder's disk carries "RIRI" at the start of sector 0.
    explicit Image(std::uint64_t sectors, bool recorder = true)
    {
        // The serial and the steady-clock count together give each image its own file name, even
        // when one test makes several images.
        static int serial = 0;
        const auto run = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = (std::filesystem::temp_directory_path() /
                 ("hullgate-" + std::to_string(run) + "-" + std::to_string(serial++) + ".img"))
                    .string();
        // The marker is written before the resize, so it stays at the start of sector 0 and the
        // rest of the file is zeros; a plain image is an empty file grown the same way.
        std::ofstream(path_, std::ios::binary) << (recorder ? "RIRI4.1" : "");
        // Sectors are 512 bytes throughout, so a 1000-sector image is 512000 bytes.
        std::filesystem::resize_file(path_, sectors * 512);
    }
    // Removes the file when the test's scope ends.
    ~Image() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }
    // Reads sector n straight from the file, so a test can check what a write through the exports
    // left on disk; sector 999 starts at byte 511488.
    std::vector<std::uint8_t> sector(std::uint64_t n) const
    {
        std::vector<std::uint8_t> s(512);
        std::ifstream in(path_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(n * 512));
        in.read(reinterpret_cast<char*>(s.data()), 512);
        return s;
    }

  private:
    std::string path_;
};

// Empty pieces before, between or after semicolons are dropped, and a path with a backslash stays
// one entry.
TEST(ImageList, SplitsOnSemicolons)
{
    using List = std::vector<std::string>;
    EXPECT_EQ(split_image_list("a.img"), List{"a.img"});
    EXPECT_EQ(split_image_list("a.img;C:\\b.img"), (List{"a.img", "C:\\b.img"}));
    EXPECT_EQ(split_image_list(";a;;b;"), (List{"a", "b"}));
    EXPECT_EQ(split_image_list(""), List{});
}

// Drive n is the n-th image: the recorder's disks are numbered in image
// order, another disk is passed over and the first missing image ends the
// scan, as the disk-access library numbers them.
TEST(Exports, ServeTheRecorderImagesOfTheEnvironmentInOrder)
{
    Image first(1000);
    Image plain(500, false);
    Image second(2048);
    Image after_gap(300);
    // The plain image sits between the two recorder images and the missing path comes before the
    // last one, so only first and second become drives 0 and 1.
    set_image_list(first.path() + ";" + plain.path() + ";" + second.path() + ";/no/such/image;" +
                   after_gap.path());
    ASSERT_GE(ide_init(), 0);
    ide_disk_info info;
    ASSERT_EQ(ide_getinfo64(&info), 2);
    EXPECT_EQ(info.disk_count, 2u);
    EXPECT_EQ(info.controller_count, 1u);
    // 0x3 has one set bit for each of the two drives.
    EXPECT_EQ(info.occupied_slots, 0x3u);
    EXPECT_EQ(info.disk_sectors[0], 1000u);
    EXPECT_EQ(info.disk_sectors[1], 2048u);

    std::vector<std::uint8_t> data(2 * 512, 0x3C);
    // Two sectors from 998 cover 998 and 999, the last two of the 1000-sector image, so the write
    // fits.
    EXPECT_EQ(ide_write64(0, 2, 998, 0, data.data()), 0);
    EXPECT_EQ(first.sector(999), std::vector<std::uint8_t>(512, 0x3C));
    EXPECT_NE(ide_write64(0, 2, 999, 0, data.data()), 0); // one sector past the end
    std::vector<std::uint8_t> back(512);
    // 2047 is the last sector of the 2048-sector second drive.
    EXPECT_EQ(ide_read64(1, 1, 2047, 0, back.data()), 0);
    EXPECT_NE(ide_read64(2, 1, 0, 0, back.data()), 0); // no third disk
    EXPECT_EQ(ide_wakeup(0), 0);
    EXPECT_EQ(ide_setstandby(0), 0);
    EXPECT_EQ(ide_setstandby_multi(3), 0);
    set_image_list("");
}

TEST(Exports, ImagesThatAllFailToOpenFailTheInitWithTheSystemsReason)
{
    const std::string missing = (std::filesystem::temp_directory_path() / "no-such-riri-image.img").string();
    set_image_list(missing + ";" + missing);
    // The last error is zeroed first, so the 2 checked below can only come from this init.
    set_os_last_error(0);
    EXPECT_LT(ide_init(), 0);
    EXPECT_EQ(os_last_error(), 2u) << "ENOENT, ERROR_FILE_NOT_FOUND";
    ide_disk_info info;
    // With no image opened, the info call reports zero drives.
    EXPECT_EQ(ide_getinfo64(&info), 0);
    set_image_list("");
}

// The test seam of a lost disk: reads past the end of an image that was
// cut short while open fail as those of a drive that went away.
TEST(Exports, AnImageCutShortWhileOpenFailsItsReadsAsALostDrive)
{
    Image image(1000);
    set_image_list(image.path());
    ASSERT_GE(ide_init(), 0);
    std::vector<std::uint8_t> back(2 * 512);
    // Before the cut, sectors 500 and 501 both lie inside the 1000-sector file.
    EXPECT_EQ(ide_read64(0, 2, 500, 0, back.data()), 0);
    // Cutting the file to 501 sectors keeps sector 500 and drops 501 onward.
    std::filesystem::resize_file(image.path(), 501 * 512);
    set_os_last_error(0);
    EXPECT_NE(ide_read64(0, 2, 500, 0, back.data()), 0) << "its second sector is gone";
    EXPECT_EQ(os_last_error(), os_device_gone_error());
    // A one-sector read at 500 still succeeds, so only the lost sectors fail.
    EXPECT_EQ(ide_read64(0, 1, 500, 0, back.data()), 0);
    set_image_list("");
    // Init runs again on the empty list before this image file is removed at scope end.
    ide_init();
}

TEST(Exports, SectorNumberIsLowWordThenHighWord)
{
    // The memory disk has room past 2^32 sectors, so (1 << 32) + 5 is a valid address.
    auto disk = std::make_unique<FaultInjectingDisk>(
        std::make_unique<MemoryDisk>(std::vector<std::uint64_t>{1ull << 33}));
    // The reference is taken before ownership moves into use_backend, so the log can still be read
    // afterwards.
    FaultInjectingDisk& log = *disk;
    use_backend(std::move(disk));
    std::vector<std::uint8_t> sector(512, 0x3C);
    EXPECT_EQ(ide_write64(0, 1, 5, 1, sector.data()), 0);
    std::vector<std::uint8_t> back(512);
    // With high word 0 the read addresses sector 5, which was never written, so it comes back
    // zero.
    EXPECT_EQ(ide_read64(0, 1, 5, 0, back.data()), 0);
    EXPECT_EQ(back[0], 0); // the low word alone is another sector
    EXPECT_EQ(ide_read64(0, 1, 5, 1, back.data()), 0);
    EXPECT_EQ(back[0], 0x3C);
    // The logged write shows the two words joined as high * 2^32 + low: 4294967301 for high 1 and
    // low 5.
    EXPECT_EQ(log.calls().front(), (DiskCall{DiskOp::kWrite, 0, (1ull << 32) + 5, 1, kOk}));
    use_backend(nullptr);
}

TEST(FaultInjectingDisk, FailsChosenSectorsAndLogsCalls)
{
    // One memory disk of 100 sectors, so valid sector numbers run from 0 to 99.
    FaultInjectingDisk disk(std::make_unique<MemoryDisk>(std::vector<std::uint64_t>{100}));
    std::vector<std::uint8_t> run(16 * 512, 1);
    // A read fails with the given code when any sector of its run is the chosen one.
    disk.fail_read(0, 20, kIoError);
    // The last argument limits the failure to one call, as the second write shows.
    disk.fail_write(0, 40, -1, 1);
    // Sectors 16 to 31 include 20, while the next read's 21 to 36 start past it.
    EXPECT_EQ(disk.read(0, 16, 16, run.data()), kIoError); // 20 lies in the run
    EXPECT_EQ(disk.read(0, 21, 16, run.data()), kOk);
    EXPECT_EQ(disk.write(0, 40, 1, run.data()), -1);
    EXPECT_EQ(disk.write(0, 40, 1, run.data()), kOk); // failed once only
    // Two sectors from 99 would reach sector 100, past the end.
    EXPECT_EQ(disk.read(0, 99, 2, run.data()), kBadRequest);
    // Every call is logged in call order with its outcome, the failed and refused ones included.
    EXPECT_EQ(disk.calls(), (std::vector<DiskCall>{{DiskOp::kRead, 0, 16, 16, kIoError},
                                                   {DiskOp::kRead, 0, 21, 16, kOk},
                                                   {DiskOp::kWrite, 0, 40, 1, -1},
                                                   {DiskOp::kWrite, 0, 40, 1, kOk},
                                                   {DiskOp::kRead, 0, 99, 2, kBadRequest}}));
    // Both write calls are kept, the failed first one too.
    EXPECT_EQ(disk.writes().size(), 2u);
}

} // namespace
} // namespace hullgate
