/*
 * Tests file system start-up, and the driver table it fills, on mkdisk images served through the
 * harness's recording disk. Start-up asks the host for disks. For each partition it reads the
 * descriptor and the parameter block, each kept in a primary and a mirror sector, and checks the
 * block. When the check passes, it mounts a driver and writes a start-up record into that
 * partition's disk log. Damaged or unreadable metadata leaves the driver marked kErrorFlagMetadata
 * and nothing is written. The MountedDisk fixture mounts one partition and clears the call log, so
 * later tests see how errors are sorted: metadata, disk log, or recorded data.
 */
#include "fs/buffer_cache.h"
#include "fs/disk_error.h"
#include "fs/driver_table.h"
#include "fs/file_sys_init.h"
#include "fs/fs_result.h"
#include "fs/hddlog.h"
#include "fs/sys_services.h"
#include "platform/hullgate/hullgate.h"
#include "platform/hullgate/memory_disk.h"
#include "platform/hullgate/system_disks.h"
#include "tests/fs/fs_harness.h"
#include "tests/platform/hullgate/image_list_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace riri {
namespace {

using testing::FsHarness;
using testing::TempImage;

// Result given to injected failures in place of the default. With this value an error in the ud
// area leaves error_flag 0, whereas the default result retires the driver there.
constexpr int kNotAnIoError = -1;

// Reads a native-endian 32-bit field at byte `at` through memcpy, so an unaligned offset reads
// safely.
std::uint32_t u32_at(const std::vector<std::uint8_t>& s, std::size_t at)
{
    std::uint32_t v;
    std::memcpy(&v, &s[at], 4);
    return v;
}

void set_u32(std::vector<std::uint8_t>& s, std::size_t at, std::uint32_t v)
{
    std::memcpy(&s[at], &v, 4);
}

std::string bytes_at(FsHarness& h, std::uint64_t sector, std::size_t within, std::size_t len)
{
    const std::vector<std::uint8_t> s = h.peek(sector);
    return std::string(reinterpret_cast<const char*>(&s[within]), len);
}

// The partition's parameter block in both copies, changed by `edit`.
template <typename Edit> void edit_pdp(FsHarness& h, std::uint64_t start, Edit edit)
{
    // Both copies get identical edited bytes, so the mirror cannot stand in for a damaged primary.
    std::vector<std::uint8_t> pdp = h.peek(start + 34);
    edit(pdp);
    h.poke(start + 34, pdp);
    h.poke(start + 66, pdp);
}

TEST(FileSysInit, MountsThePartitionWhereverItStarts)
{
    // The same layout placed at start 0 and at start 2048. Every checked field except
    // partition_start comes out the same, since they are relative to the partition.
    for (std::uint64_t start : {std::uint64_t{0}, std::uint64_t{2048}}) {
        TempImage image(testing::standard_disk(start));
        FsHarness h(image.path());
        std::uint32_t usable = 0;
        EXPECT_EQ(h.init(&usable), kFsOk);
        EXPECT_EQ(usable, 1u);
        const Driver& d = h.driver();
        EXPECT_EQ(d.pdp.partition_start, start);
        EXPECT_EQ(d.pdp.data_off, 12800u);
        EXPECT_EQ(d.pdp.total_clus, 59175u);
        EXPECT_EQ(d.pdp.error_flag, 0u);
        EXPECT_EQ(d.ring_next, 0); // alone in its type's ring
        // The start-up record lands in this partition's own disk log.
        const std::uint64_t log = start + 12800 + 36864;
        const std::string record =
            "[HDDLOG][0][0-0-0 0:0:0][Info][0-0] Init tqfs, current 0-0, g_disk_num 1, [] "
            "Type: 0, error_flag 0, totol cluster 59175, current_cluster 0\n";
        // The record starts two sectors into the log, and the log header's first word equals 1024
        // plus the record's length.
        EXPECT_EQ(bytes_at(h, log + 2, 0, record.size()), record) << "start " << start;
        EXPECT_EQ(u32_at(h.peek(log), 0), 1024 + record.size());
        EXPECT_TRUE(h.traced("tq_file_sys_init() end"));
    }
}

// Two image disks named in the environment, the second with two partitions:
// every partition mounts with its own start, and errors find their partition.
TEST(FileSysInit, MountsEveryPartitionOfTheImagesInTheEnvironment)
{
    // The second image has a second partition 3,800,000 sectors after the first, with sec_pre_clus
    // 128.
    TempImage first(testing::standard_disk(0));
    mkdisk::DiskSpec spec = testing::standard_disk(4096);
    mkdisk::PartitionSpec second = spec.partitions[0];
    second.start = 4096 + 3800000;
    second.sec_pre_clus = 128;
    spec.partitions.push_back(second);
    TempImage two(spec);
    // Disks come from the ';'-separated image list, and ide_init opens them before start-up. Both
    // the list and the backend are reset at the end, so later tests do not inherit these disks.
    hullgate::set_image_list(first.path() + ";" + two.path());
    ASSERT_GE(ide_init(), 0);
    testing::HostState host;
    auto instance = std::make_unique<FileSystem>(testing::hullgate_fs_host(&host));
    FileSystem& fs = *instance;
    std::uint32_t usable = 0;
    const PackedTime zero = 0;
    EXPECT_EQ(tq_file_sys_init(fs, &usable, &zero), kFsOk);
    EXPECT_EQ(usable, 3u);
    ASSERT_NE(get_pdp(fs, 1, 1), nullptr);
    EXPECT_EQ(get_pdp(fs, 0, 0)->pdp.partition_start, 0u);
    EXPECT_EQ(get_pdp(fs, 1, 0)->pdp.partition_start, 4096u);
    EXPECT_EQ(get_pdp(fs, 1, 1)->pdp.partition_start, 4096u + 3800000);
    EXPECT_EQ(get_pdp(fs, 1, 1)->pdp.sec_pre_clus, 128u);
    EXPECT_EQ(get_pdp(fs, 1, 1)->pdp.partition_number, 1u);
    // Errors are matched to a partition by absolute sector. Only partition 1's driver is marked,
    // and partition 0 on the same disk keeps error_flag 0.
    report_disk_error(fs, 1, 4096 + 3800000 + 100, kDiskErrorWrite); // metadata of partition 1
    EXPECT_EQ(get_pdp(fs, 1, 0)->pdp.error_flag, 0u);
    EXPECT_EQ(get_pdp(fs, 1, 1)->pdp.error_flag, kErrorFlagMetadata);
    hullgate::set_image_list("");
    hullgate::use_backend(nullptr);
}

TEST(FileSysInit, NoDisksMeansNoUsableDriver)
{
    FsHarness h(std::make_unique<hullgate::MemoryDisk>(std::vector<std::uint64_t>{}));
    // With no backend the host's disk query fails, so start-up finds 0 disks and overwrites usable
    // (5) with 0.
    hullgate::use_backend(nullptr); // ide_getinfo64 now fails
    std::uint32_t usable = 5;
    EXPECT_EQ(h.init(&usable), kFsNoUsableDriver);
    EXPECT_EQ(usable, 0u);
    EXPECT_EQ(h.fs().disk_count, 0u);
    EXPECT_TRUE(h.traced("g_disk_num = 0"));
}

TEST(FileSysInit, UnreadableDescriptorLeavesOneUnusableDriverAndWritesNothing)
{
    TempImage image(testing::standard_disk(2048));
    FsHarness h(image.path());
    // Both descriptor copies are unreadable. A driver is still made for partition 0 and marked, no
    // second partition appears, and no write is issued.
    h.disk().fail_read(0, 30);
    h.disk().fail_read(0, 62);
    EXPECT_EQ(h.init(), kFsNoUsableDriver);
    EXPECT_EQ(h.driver(0, 0).pdp.error_flag, kErrorFlagMetadata);
    EXPECT_EQ(get_pdp(h.fs(), 0, 1), nullptr);
    EXPECT_TRUE(h.disk().writes().empty());
    EXPECT_TRUE(h.traced("read tqfs partitions failed."));
}

TEST(FileSysInit, OldDiskLogOffsetIsMovedBehindTheDataStart)
{
    TempImage image(testing::standard_disk(2048));
    FsHarness h(image.path());
    // A stored log offset of 36864 is moved behind the data start (12800 + 36864), saved in both
    // copies, and the garbage header is rewritten with the value checked at byte 508, followed by
    // its one record.
    edit_pdp(h, 2048, [](std::vector<std::uint8_t>& pdp) { set_u32(pdp, 248, 36864); });
    h.poke(2048 + 12800 + 36864, std::vector<std::uint8_t>(512, 0xEE)); // header garbage
    EXPECT_EQ(h.init(), kFsOk);
    EXPECT_EQ(h.driver().pdp.hddlog_off, 12800u + 36864);
    EXPECT_EQ(u32_at(h.peek(2048 + 34), 248), 12800u + 36864);
    EXPECT_EQ(u32_at(h.peek(2048 + 66), 248), 12800u + 36864);
    const auto header = h.peek(2048 + 12800 + 36864);
    EXPECT_EQ(u32_at(header, 508), 0x55aa55aau);
    EXPECT_EQ(u32_at(header, 8), 1u); // the start-up record went in
}

TEST(FileSysInit, DamagedParameterBlockMakesThePartitionUnusable)
{
    struct Case
    {
        std::size_t at;
        std::uint32_t value;
    } cases[] = {
        {48, 0},          // sec_pre_clus
        {48, 96},         // not a power of two
        {160, 500},       // collision count
        {104, 600000},    // ud ring pointer
        {72, 9000000},    // data_off beyond the partition
        {60, 3000000},    // index_off beyond the metadata region
        {76, 0x7FFFFFFF}, // clusters beyond the partition
        {328, 0},         // check flag
    };
    // Each case damages one field in both copies. Every case is refused: no usable driver, the
    // metadata error flag set, and not even a log record written.
    for (const Case& c : cases) {
        TempImage image(testing::standard_disk(2048));
        FsHarness h(image.path());
        edit_pdp(h, 2048, [&](std::vector<std::uint8_t>& pdp) { set_u32(pdp, c.at, c.value); });
        std::uint32_t usable = 1;
        EXPECT_EQ(h.init(&usable), kFsNoUsableDriver) << c.at;
        EXPECT_EQ(h.driver().pdp.error_flag, kErrorFlagMetadata) << c.at;
        EXPECT_TRUE(h.disk().writes().empty()) << c.at;
    }
}

TEST(FileSysInit, StoredTypeOutsideTheTableReadsAsZero)
{
    TempImage image(testing::standard_disk(2048));
    FsHarness h(image.path());
    // Type 38 at byte 84 lies outside the driver type table. It reads as type 0 and the partition
    // still mounts.
    edit_pdp(h, 2048, [](std::vector<std::uint8_t>& pdp) { set_u32(pdp, 84, 38); });
    std::uint32_t usable = 0;
    EXPECT_EQ(h.init(&usable), kFsOk);
    EXPECT_EQ(h.driver().pdp.type, 0u);
    EXPECT_EQ(usable, 1u);
}

TEST(FileSysInit, PrimaryParameterBlockWinsOverAValidMirror)
{
    TempImage image(testing::standard_disk(2048));
    FsHarness h(image.path());
    std::vector<std::uint8_t> primary = h.peek(2048 + 34);
    // The primary is used even though it fails its check. Start-up then copies it over the good
    // mirror, so the partition stays unusable.
    set_u32(primary, 328, 0); // only the mirror keeps its check flag
    h.poke(2048 + 34, primary);
    EXPECT_EQ(h.init(), kFsNoUsableDriver);
    EXPECT_TRUE(h.traced("temp sec check flag error"));
    EXPECT_EQ(h.peek(2048 + 66), primary); // the mirror was repaired from the primary
}

TEST(FileSysInit, PartitionEntryBeyondTheDiskIsNotMounted)
{
    mkdisk::DiskSpec spec = testing::standard_disk(2048);
    TempImage image(spec);
    FsHarness h(image.path());
    std::vector<std::uint8_t> pds = h.peek(30);
    // From start 2048, a size of 7,999,000 sectors would end at sector 8,001,048, past the disk's
    // last sector.
    set_u32(pds, 72 + 36, 7999000); // size: past the 8,000,000-sector disk
    h.poke(30, pds);
    h.poke(62, pds);
    EXPECT_EQ(h.init(), kFsNoUsableDriver);
    EXPECT_TRUE(h.traced("partition 0 beyond the disk"));
}

// A host whose raw layer claims more disks than its record holds.
int forty_disks(void*, TqDiskInfo* info)
{
    *info = TqDiskInfo{};
    // Clears the record but claims 40 disks; start-up keeps only the first 32.
    return 40;
}

TEST(FileSysInit, DiskCountAboveThirtyTwoIsCapped)
{
    FsHarness h(std::make_unique<hullgate::MemoryDisk>(std::vector<std::uint64_t>{}));
    h.fs().host.disk_getinfo = forty_disks;
    EXPECT_EQ(h.init(), kFsNoUsableDriver);
    EXPECT_EQ(h.fs().disk_count, 32u);
    EXPECT_TRUE(h.traced("reports 40 disks"));
}

class MountedDisk : public ::testing::Test
{
  protected:
    // Layout of the mounted partition: data 12800 sectors after the start, and the disk log 36864
    // sectors after that, as the first test found.
    static constexpr std::uint64_t kStart = 2048;
    static constexpr std::uint64_t kDataStart = kStart + 12800;
    static constexpr std::uint64_t kLog = kDataStart + 36864;
    MountedDisk() : image(testing::standard_disk(kStart)), h(image.path())
    {
        h.init();
        h.disk().clear_calls();
    }
    // The third word of the log header, which start-up set to 1 when it wrote its record, is read
    // here as the record count.
    std::uint32_t log_records() { return u32_at(h.peek(kLog), 8); }
    TempImage image;
    FsHarness h;
};

TEST_F(MountedDisk, WriteErrorInTheMetadataRegionRetiresTheDriver)
{
    // Sector kStart + 200 = 2248 lies in the metadata region. A failed write there retires the
    // driver and traces both messages with offset 2248.
    h.disk().fail_write(0, kStart + 200, kNotAnIoError);
    BufferHead* bh = bread(h.fs(), 0, kStart + 200);
    mark_dirty(bh);
    bwrite(h.fs(), bh);
    brelse(h.fs(), bh);
    EXPECT_EQ(h.driver().pdp.error_flag, kErrorFlagMetadata);
    EXPECT_TRUE(h.traced("disk access io error : disk 0, part 0, offset 2248,  error 1"));
    EXPECT_TRUE(h.traced("keydata error, dev 0, part 0, error 1, offset 2248"));
}

TEST_F(MountedDisk, IoErrorAnywhereRetiresTheDriver)
{
    // With the default failure result, a read error even outside the metadata region sets the
    // metadata error flag.
    h.disk().fail_read(0, kDataStart + 5); // inside the ud area
    EXPECT_EQ(bread_quiet(h.fs(), 0, kDataStart + 5), nullptr);
    EXPECT_EQ(h.driver().pdp.error_flag, kErrorFlagMetadata);
}

TEST_F(MountedDisk, ReadErrorInsideTheDiskLogMarksOnlyTheLog)
{
    // A plain failure inside the log marks only the log as failed and changed. The driver stays
    // usable.
    h.disk().fail_read(0, kLog + 100, kNotAnIoError);
    EXPECT_EQ(bread(h.fs(), 0, kLog + 100), nullptr);
    EXPECT_EQ(h.driver().pdp.error_flag, 0u);
    EXPECT_EQ(h.driver().pdp.hddlog_state, kHddLogFailed);
    EXPECT_EQ(h.driver().pdp.hddlog_changed, 1);
}

TEST_F(MountedDisk, ErrorsBeforeTheLogEndAreNotRecorded)
{
    const std::uint32_t before = log_records();
    h.disk().fail_read(0, kDataStart + 100, kNotAnIoError); // ud area
    EXPECT_EQ(bread(h.fs(), 0, kDataStart + 100), nullptr);
    EXPECT_EQ(h.driver().pdp.error_flag, 0u);
    EXPECT_EQ(log_records(), before);
}

TEST_F(MountedDisk, DataErrorIsRecordedInTheDiskLog)
{
    // The sector lies 36874 sectors into the log region. A failed write there leaves error_flag at
    // 0 and traces the absolute sector.
    const std::uint64_t data = kLog + 20480 + 16384 + 10; // past the free-used area, in recorded data
    std::vector<std::uint8_t> run(512);
    h.disk().fail_write(0, data, kNotAnIoError);
    EXPECT_NE(bwrite_multi(h.fs(), 0, 1, data, run.data()), 0);
    EXPECT_EQ(h.driver().pdp.error_flag, 0u);
    EXPECT_TRUE(h.traced("data error, dev 0, part 0, error 1, offset " + std::to_string(data)));
}

TEST_F(MountedDisk, SaveWritesBothCopiesWithTheSyncedClusters)
{
    Driver& d = h.driver();
    // save_pdp writes the current cluster into three fields of both parameter-block copies, along
    // with the check-flag value. It writes the temp copy to kStart + 38 and kStart + 70, then
    // clears temp_changed.
    d.pdp.current_cluster = 4000;
    d.temp_copy[0] = 0x99;
    d.temp_changed = true;
    EXPECT_EQ(save_pdp(h.fs(), d), kFsOk);
    for (std::uint64_t sector : {kStart + 34, kStart + 66}) {
        const auto pdp = h.peek(sector);
        EXPECT_EQ(u32_at(pdp, 24), 4000u);
        EXPECT_EQ(u32_at(pdp, 112), 4000u);
        EXPECT_EQ(u32_at(pdp, 116), 4000u);
        EXPECT_EQ(u32_at(pdp, 328), 0x55aa55aau);
    }
    EXPECT_EQ(h.peek(kStart + 38)[0], 0x99);
    EXPECT_EQ(h.peek(kStart + 70)[0], 0x99);
    EXPECT_FALSE(d.temp_changed);
}

TEST_F(MountedDisk, DriverSlots)
{
    // Slot (0, 0) already holds the mounted driver, so initialising it again fails. Disk 1 then
    // takes every remaining slot, and disk 2 finds none until release_driver frees (1, 3). A
    // second release of that slot fails.
    EXPECT_EQ(tq_init_pdp(h.fs(), 0, 0), -1);
    EXPECT_TRUE(h.traced("error tq_init_pdp (0, 0)"));
    for (std::uint32_t p = 0; p < kDriverSlots - 1; ++p)
        EXPECT_EQ(tq_init_pdp(h.fs(), 1, p), 0);
    EXPECT_EQ(tq_init_pdp(h.fs(), 2, 0), -1);
    EXPECT_TRUE(h.traced("get_empty_driver failed!!!!!!!!!!!!!"));
    EXPECT_EQ(release_driver(h.fs(), 1, 3), 0);
    EXPECT_EQ(release_driver(h.fs(), 1, 3), -1);
    EXPECT_EQ(tq_init_pdp(h.fs(), 2, 0), 0);
}

TEST_F(MountedDisk, DiskNumbersMapToOccupiedSlots)
{
    h.fs().disk_info.controller_count = 2;
    // Bits 1 and 3 are set, so disk number 0 maps to slot 1 and 1 to slot 3. Disk number 2 has no
    // occupied slot left and gets -1.
    h.fs().disk_info.occupied_slots = 0xA; // slots 1 and 3
    EXPECT_EQ(tq_get_driver_info(h.fs(), 0), 1);
    EXPECT_EQ(tq_get_driver_info(h.fs(), 1), 3);
    EXPECT_EQ(tq_get_driver_info(h.fs(), 2), -1);
    EXPECT_TRUE(h.traced("tq_get_driver_info disk number(2) to index (2) failed!!!!!"));
}

TEST_F(MountedDisk, ClockTickAndSleepComeFromTheHost)
{
    // sys_get_time passes the host clock through. With no local_time hook it yields kZeroTime.
    // This host's tick reads 0.
    h.host().now = 0x3562C8B8;
    PackedTime now = 0;
    sys_get_time(h.fs(), &now);
    EXPECT_EQ(now, 0x3562C8B8u);
    EXPECT_EQ(sys_get_tick(h.fs()), 0u);
    sys_sleep(h.fs(), 5);
    h.fs().host.local_time = nullptr;
    sys_get_time(h.fs(), &now);
    EXPECT_EQ(now, kZeroTime);
}

TEST_F(MountedDisk, QuietDirectReadReportsOnlyIoErrors)
{
    std::vector<std::uint8_t> run(16 * 512);
    h.disk().fail_read(0, kStart + 100, kNotAnIoError);
    // The 16-sector run from 2144 covers the failing sector 2148. The quiet read fails without the
    // io-error trace, while bread_multi traces it with error 2.
    EXPECT_NE(bread_multi_quiet(h.fs(), 0, 16, kStart + 96, run.data()), 0);
    EXPECT_FALSE(h.traced("disk access io error"));
    EXPECT_NE(bread_multi(h.fs(), 0, 16, kStart + 96, run.data()), 0);
    EXPECT_TRUE(h.traced("disk access io error : disk 0, part 0, offset 2144,  error 2"));
}

// Globals, because the wake-up hooks are called with no context these tests set. The test resets
// them before use.
int g_woken = -1;
int g_raw_woken = -1;
void remember_wakeup(void*, std::uint16_t disk)
{
    g_woken = disk;
}
void remember_raw_wakeup(void*, std::uint16_t disk)
{
    g_raw_woken = disk;
}

TEST_F(MountedDisk, WakeUpHookReplacesTheRawWakeUp)
{
    g_woken = -1;
    g_raw_woken = -1;
    h.fs().host.disk_wakeup = remember_raw_wakeup;
    FsHooks hooks{};
    hooks.disk_wakeup = remember_wakeup;
    // Once tq_set_lock_hooks installs a disk_wakeup hook, wake_driver_disk calls it with disk 0
    // and never calls the host's raw hook.
    tq_set_lock_hooks(h.fs(), hooks);
    wake_driver_disk(h.fs(), h.driver());
    EXPECT_EQ(g_woken, 0);
    EXPECT_EQ(g_raw_woken, -1);
}

} // namespace
} // namespace riri
