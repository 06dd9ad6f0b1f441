// Mount and power-loss recovery over mkdisk fixtures: what a mount may
// change on the disk, the exact bytes a repair leaves, the wrap of a full
// ring, and the repairs that must be refused.
#include "fs/driver_table.h"
#include "fs/file_sys_init.h"
#include "fs/file_system.h"
#include "fs/recovery.h"
#include "fs/tq_find.h"
#include "platform/hullgate/memory_disk.h"
#include "tests/fs/fs_harness.h"
#include "tools/mkdisk/fixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace riri {
namespace {

using testing::FsHarness;
using testing::TempImage;

constexpr std::uint64_t kStart = mkdisk::kFixtureStart;
// The directory area starts 187 sectors into the partition and holds 16 items of 32 bytes per
// sector.
constexpr std::uint32_t kDirStart = 187;

std::uint32_t le32(const std::uint8_t* p)
{
    // Little-endian read. p[3] is widened before the 24-bit shift because an int shifted that far
    // could overflow into its sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::vector<std::uint8_t> dir_item_bytes(FsHarness& h, std::uint32_t cluster)
{
    // Cluster n's item is in directory sector n / 16 at byte (n % 16) * 32; cluster 24 is sector
    // 1, bytes 256 to 287.
    const std::vector<std::uint8_t> sector = h.peek(kStart + kDirStart + cluster / 16);
    const auto at = sector.begin() + (cluster % 16) * 32;
    return std::vector<std::uint8_t>(at, at + 32);
}

// A directory item straight from the format's table.
struct ItemFields
{
    std::uint8_t flag, card_low;
    std::uint16_t item_num;
    std::uint32_t start, end, down;
    std::uint16_t end_length;
    std::uint32_t up, first;
    std::uint8_t image;
};

// Each field is written little-endian at its fixed offset. Bytes 18-19 and 29-31 stay zero, so a
// comparison with bytes from disk also requires those to be zero.
std::vector<std::uint8_t> item_bytes(const ItemFields& f)
{
    std::vector<std::uint8_t> b(32);
    const auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = f.flag;
    b[1] = f.card_low;
    put(2, f.item_num, 2);
    put(4, f.start, 4);
    put(8, f.end, 4);
    put(12, f.down, 4);
    put(16, f.end_length, 2);
    put(20, f.up, 4);
    put(24, f.first, 4);
    b[28] = f.image;
    return b;
}

std::uint32_t at_time(unsigned hour, unsigned minute, unsigned second)
{
    // Every fixture time used here falls on 2013-05-17.
    return mkdisk::packed(2013, 5, 17, hour, minute, second);
}

// Disk-log area of the fixtures' partition (data_off 12800 with 64-sector clusters).
bool in_disk_log(std::uint64_t sector, std::uint32_t data_off)
{
    // The log starts 36864 sectors after the data area and covers 20480 sectors, as a half-open
    // range.
    const std::uint64_t log = kStart + data_off + 36864;
    return sector >= log && sector < log + 20480;
}

TEST(Mount, CleanPartitionChangesOnlyTheDiskLog)
{
    TempImage image(testing::fixture_disk("clean"));
    // The snapshot is taken before the harness mounts the image, and the harness is destroyed
    // before the comparison, so every write the mount made is counted.
    const testing::ImageSnapshot before(image.path());
    {
        FsHarness h(image.path());
        ASSERT_EQ(h.init(), 0);
        EXPECT_EQ(h.driver().pdp.close_state, 0x55u);
    }
    const std::vector<std::uint64_t> changed = before.changed_sectors();
    // A mount writes at least the disk log, so an empty list would mean the comparison saw
    // nothing.
    ASSERT_FALSE(changed.empty());
    for (std::uint64_t sector : changed)
        EXPECT_TRUE(in_disk_log(sector, 12800)) << "sector " << sector;
}

struct OpenCase
{
    const char* name;
    PackedTime shutdown;
    PackedTime open_end; // cluster 24, the one open at the power loss
    std::uint16_t open_length;
    PackedTime dangling_end; // cluster 21, whose successor was never written
};

TEST(Mount, OpenPartitionIsClosedWithTheRebuiltEnds)
{
    const OpenCase cases[] = {
        // Unknown shutdown: the open cluster ends at its own start, full length.
        {"no shutdown time", 0, at_time(11, 6, 0), 4096, at_time(11, 4, 0)},
        // 10 s after its start with image 3: 193 sectors a second.
        {"shutdown 10 s in", at_time(11, 6, 10), at_time(11, 6, 10), 1930, at_time(11, 6, 10)},
        // 120 s gives 23160, capped to 4096 = the cluster.
        {"shutdown 120 s in", at_time(11, 8, 0), at_time(11, 8, 0), 4096, at_time(11, 8, 0)},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempImage image(testing::fixture_disk("open"));
        FsHarness h(image.path());
        // The second argument of init is the shutdown time; 0 means unknown.
        ASSERT_EQ(h.init(nullptr, c.shutdown), 0);

        const std::vector<std::uint8_t> pdp = h.peek(kStart + 34);
        // The repaired block is written to both copies, which must match byte for byte; offset 12
        // holds close_state and 24 holds current_cluster.
        EXPECT_EQ(pdp, h.peek(kStart + 66));
        EXPECT_EQ(le32(&pdp[12]), 0x55u);
        EXPECT_EQ(le32(&pdp[24]), 24u); // current_cluster: the last cluster written

        // The open file runs from 22 through 23 to 24, linked by up and down, with first = 22. Its
        // first item and its last item both receive the rebuilt end and length. The file 20 to 21
        // gets the dangling end in both items.
        EXPECT_EQ(dir_item_bytes(h, 24),
                  item_bytes({2, 2, 2, at_time(11, 6, 0), c.open_end, 0, c.open_length, 23, 22, 3}));
        EXPECT_EQ(dir_item_bytes(h, 22),
                  item_bytes({1, 2, 2, at_time(11, 4, 0), c.open_end, 23, c.open_length, 0, 22, 3}));
        EXPECT_EQ(dir_item_bytes(h, 21),
                  item_bytes({2, 3, 1, at_time(11, 3, 0), c.dangling_end, 0, 4096, 20, 20, 0}));
        EXPECT_EQ(dir_item_bytes(h, 20),
                  item_bytes({1, 3, 1, at_time(11, 2, 0), c.dangling_end, 21, 4096, 0, 20, 0}));

        // Index items of the open file, lost with the power, are back.
        const std::uint32_t index_off = h.driver().pdp.index_off;
        const std::vector<std::uint8_t> index = h.peek(kStart + index_off);
        EXPECT_EQ(index[22], 0x82);
        EXPECT_EQ(index[23], 0x02);
        EXPECT_EQ(index[24], 0x02);
        EXPECT_EQ(h.driver().pdp.error_flag, 0u);
    }
}

// The host's verify hook: whole frames fill three 16-sector runs, then 1000
// bytes of the fourth, where it asks to stop.
struct VerifyLog
{
    std::vector<int> first_call_flags;
};

int verify_three_runs_and_a_bit(void* context, std::uint8_t*, std::uint32_t* bytes, int first_call)
{
    // Five calls are expected. Call 1 is the previous cluster's tail; calls 2 to 4 accept three
    // whole 16-sector runs. Call 5 reports 1000 bytes and returns 1 to stop, which gives 48 + 2 =
    // 50 sectors.
    auto& log = *static_cast<VerifyLog*>(context);
    log.first_call_flags.push_back(first_call);
    const std::size_t call = log.first_call_flags.size();
    if (call == 1)
        return 0; // the tail of the cluster before: result and count are not used
    if (call <= 4)
        return 0;
    *bytes = 1000;
    return 1;
}

TEST(Mount, VerifyHookDecidesTheValidLengthOfTheOpenCluster)
{
    TempImage image(testing::fixture_disk("open"));
    FsHarness h(image.path());
    VerifyLog log;
    FsHooks hooks{};
    hooks.context = &log;
    hooks.file_verify = verify_three_runs_and_a_bit;
    // The hooks must be installed before init, because the mount calls file_verify during
    // recovery.
    tq_file_sys_preinit(h.fs(), hooks);
    ASSERT_EQ(h.init(nullptr, at_time(11, 6, 30)), 0);
    // first_call is 1 only on the first call.
    EXPECT_EQ(log.first_call_flags, (std::vector<int>{1, 0, 0, 0, 0}));
    // 3 runs of 16 sectors, then ceil(1000 / 512) = 2.
    EXPECT_EQ(dir_item_bytes(h, 24),
              item_bytes({2, 2, 2, at_time(11, 6, 0), at_time(11, 6, 30), 0, 50, 23, 22, 3}));
    EXPECT_TRUE(h.traced("Custom file verify... channel 2, 50 sectors valid."));
}

TEST(Mount, UnreadableMetadataSectorIsHealedOrRetiresThePartition)
{
    const std::uint64_t bad = kStart + 187 + 70; // a directory sector
    const struct
    {
        const char* name;
        int read_failures; // -1: the sector never reads again
        bool write_fails;
        std::uint32_t error_flag;
        const char* logged;
    } cases[] = {
        {"rewritten and read back", 2, false, 0, "tq_fs_mount discovery logic sector "},
        {"never reads again", -1, false, 15, "tq_fs_mount discovery phy sector "},
        {"cannot be rewritten", -1, true, 15, "tq_fs_mount discovery phy sector "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempImage image(testing::fixture_disk("clean"));
        FsHarness h(image.path());
        // The sector fails the given number of reads. With 2 failures the rewritten sector reads
        // back, error_flag stays 0 and "logic sector" is logged. When it never reads again, or
        // cannot be written, the partition gets error_flag 15 and "phy sector" is logged.
        h.disk().fail_read(0, bad, hullgate::kIoError, c.read_failures);
        if (c.write_fails)
            h.disk().fail_write(0, bad);
        h.init();
        EXPECT_EQ(h.driver().pdp.error_flag, c.error_flag);
        // The message, with the failing sector number appended, is looked for in the third sector
        // of the disk log.
        const std::vector<std::uint8_t> log = h.peek(kStart + 12800 + 36864 + 2);
        const std::string text(log.begin(), log.end());
        EXPECT_NE(text.find(c.logged + std::to_string(bad)), std::string::npos) << text;
        EXPECT_TRUE(h.traced("tq_fs_mount, error flag " + std::to_string(c.error_flag) + "."));
    }
}

TEST(Mount, CalcuFileLengthByImageCode)
{
    // A memory disk with no partitions is enough, because calcu_file_length only computes and
    // needs no mounted partition.
    FsHarness h(std::make_unique<hullgate::MemoryDisk>(std::vector<std::uint64_t>{}));
    const struct
    {
        std::uint32_t seconds;
        unsigned image;
        std::uint32_t sectors;
    } cases[] = {{10, 1, 640}, {10, 2, 1280}, {10, 3, 1930},  {10, 4, 2560}, {10, 5, 3840},
                 {5, 6, 2560}, {10, 9, 2560}, {120, 3, 4096}, {301, 1, 3840}};
    for (const auto& c : cases) {
        std::uint32_t sectors = 0;
        // The end time comes first and the start time second.
        calcu_file_length(h.fs(), packed_time_add(at_time(9, 0, 0), c.seconds), at_time(9, 0, 0), c.image,
                          &sectors);
        EXPECT_EQ(sectors, c.sectors) << c.seconds << " s, image " << c.image;
    }
}

void set_pdp_u32(FsHarness& h, std::size_t at, std::uint32_t value)
{
    // Both the parameter block and its mirror are written, so that the mount does not see the
    // copies disagree.
    for (std::uint64_t sector : {kStart + 34, kStart + 66}) {
        std::vector<std::uint8_t> s = h.peek(sector);
        for (int i = 0; i < 4; ++i)
            s[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        h.poke(sector, s);
    }
}

void set_item_u32(FsHarness& h, std::uint32_t cluster, std::size_t at, std::uint32_t value)
{
    const std::uint64_t sector = kStart + kDirStart + cluster / 16;
    std::vector<std::uint8_t> s = h.peek(sector);
    for (int i = 0; i < 4; ++i)
        s[(cluster % 16) * 32 + at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    h.poke(sector, s);
}

TEST(Mount, RepairThatWouldWriteGarbageIsRefusedAndLeavesThePartitionUntouched)
{
    const struct
    {
        const char* name;
        std::function<void(FsHarness&)> damage;
    } cases[] = {
        {"type 37 end_length above the cluster",
         [](FsHarness& h) {
             // Offset 84 holds the partition type, as the case names read it. An end_length of
             // 5000 exceeds the 4096 sectors of a cluster.
             set_pdp_u32(h, 84, 37);
             set_item_u32(h, 24, 16, 5000);
         }},
        {"down cluster beyond the partition", [](FsHarness& h) { set_item_u32(h, 23, 12, 0x7FFFFFF0); }},
        {"first cluster in the reserved area", [](FsHarness& h) { set_item_u32(h, 24, 24, 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempImage image(testing::fixture_disk("open"));
        FsHarness h(image.path());
        c.damage(h);
        h.init();
        EXPECT_NE(h.driver().pdp.error_flag, 0u);
        EXPECT_TRUE(h.traced("left unrepaired and unusable"));
        const std::uint32_t data_off = h.driver().pdp.data_off;
        // Both the first and the last sector of every write must lie in the disk log; any other
        // write means the refused repair touched the partition.
        for (const hullgate::DiskCall& w : h.disk().writes())
            EXPECT_TRUE(in_disk_log(w.sector, data_off) && in_disk_log(w.sector + w.count - 1, data_off))
                << "sector " << w.sector;
    }
}

std::vector<std::string> listed(FileSystem& fs, const std::string& pattern)
{
    std::vector<std::string> names;
    TqFindData data{};
    // If findfirst fails, the result is an empty list rather than an error.
    TqHandle* h = tq_findfirst(fs, pattern.c_str(), &data);
    if (h == nullptr)
        return names;
    do
        names.push_back(data.name);
    while (tq_findnext(fs, h, &data) == 0);
    tq_findclose(fs, h);
    return names;
}

TEST(Mount, TypeFourPartitionIsRepairedWithoutAShutdownTime)
{
    TempImage image(testing::fixture_disk("open-type4"));
    {
        FsHarness h(image.path());
        h.init(); // type 4 does not count as usable
        EXPECT_EQ(h.driver().pdp.error_flag, 0u);
        const std::vector<std::uint8_t> pdp = h.peek(kStart + 34);
        EXPECT_EQ(le32(&pdp[12]), 0x55u);
        EXPECT_EQ(le32(&pdp[24]), 24u);
        // The open cluster ends at its own start, full length.
        EXPECT_EQ(dir_item_bytes(h, 24),
                  item_bytes({2, 2, 2, at_time(11, 6, 0), at_time(11, 6, 0), 0, 4096, 23, 22, 3}));
        const std::string day = "/mnt/idea0/2013-05-17/";
        EXPECT_EQ(listed(h.fs(), day + "001/*"),
                  std::vector<std::string>{"xxx_ch1_2013.05.17.11.00.00_2013.05.17.11.02.00_R_FF.jpg"});
        EXPECT_EQ(listed(h.fs(), day + "004/*"),
                  std::vector<std::string>{"xxx_ch4_2013.05.17.11.02.00_2013.05.17.11.04.00_R_FF.jpg"});
        EXPECT_EQ(listed(h.fs(), day + "003/*"),
                  std::vector<std::string>{"xxx_ch3_2013.05.17.11.04.00_2013.05.17.11.06.00_R_FF.tqv"});
    }
    // A second mount must find nothing left to repair and so writes only to the disk log.
    FsHarness again(image.path());
    again.init();
    const std::uint32_t data_off = again.driver().pdp.data_off;
    for (const hullgate::DiskCall& w : again.disk().writes())
        EXPECT_TRUE(in_disk_log(w.sector, data_off) && in_disk_log(w.sector + w.count - 1, data_off))
            << "sector " << w.sector;
}

TEST(Mount, UnreadableItemEndsTheRepairScanButKeepsTheRepairsBeforeIt)
{
    TempImage image(testing::fixture_disk("open"));
    const std::uint64_t clusters_32_to_47 = kStart + kDirStart + 2;
    {
        FsHarness h(image.path());
        h.disk().fail_read(0, clusters_32_to_47);
        h.init();
        // Items 21 and 24 lie in directory sector 1, before the unreadable one, so their down
        // links were closed and written before the scan stopped.
        EXPECT_EQ(le32(&dir_item_bytes(h, 24)[12]), 0u);
        EXPECT_EQ(le32(&dir_item_bytes(h, 21)[12]), 0u);
        // Still open and at the last save, so that the next mount scans again.
        const std::vector<std::uint8_t> pdp = h.peek(kStart + 34);
        EXPECT_NE(le32(&pdp[12]), 0x55u);
        EXPECT_EQ(le32(&pdp[24]), 21u);
    }
    FsHarness again(image.path());
    // Without the read fault, the second mount finishes the scan and closes the partition.
    ASSERT_EQ(again.init(), 0);
    const std::vector<std::uint8_t> pdp = again.peek(kStart + 34);
    EXPECT_EQ(le32(&pdp[12]), 0x55u);
    EXPECT_EQ(le32(&pdp[24]), 24u);
    EXPECT_EQ(again.driver().pdp.error_flag, 0u);
}

TEST(Mount, ClockJumpBackBetweenClustersEndsTheRepairScan)
{
    TempImage image(testing::fixture_disk("open"));
    FsHarness h(image.path());
    set_item_u32(h, 23, 4, at_time(10, 0, 0)); // 64 minutes before cluster 22
    ASSERT_EQ(h.init(), 0);
    EXPECT_TRUE(h.traced("time out"));
    // The scan stops at 22, whose successor 23 now starts before it.
    EXPECT_EQ(h.driver().pdp.current_cluster, 22u);
    // 22 no longer links to a sound successor: closed there. 24 is beyond the scan.
    EXPECT_EQ(le32(&dir_item_bytes(h, 22)[12]), 0u);
    // 0xFFFFFFFF is the value the fixture left there, which shows 24 was never rewritten.
    EXPECT_EQ(le32(&dir_item_bytes(h, 24)[12]), 0xFFFFFFFFu);
}

TEST(Mount, FullRingWrapsAtInitialisation)
{
    TempImage image(testing::fixture_disk("full"));
    FsHarness h(image.path());
    const PackedTime now = mkdisk::packed(2013, 5, 18, 9, 0, 0);
    // The wrap starts a new section 1 at the host's current time, which start_time1 and end_time1
    // are checked against.
    h.host().now = now;
    ASSERT_EQ(h.init(), 0);
    const Pdp& p = h.driver().pdp;
    EXPECT_EQ(p.current_cluster, 1186u); // rev_clus - 1
    EXPECT_EQ(p.start_cluster2, 1442u);
    EXPECT_EQ(p.start_time2, at_time(12, 15, 0)); // cluster 1442 of the recording begun 08:00
    EXPECT_EQ(p.end_cluster2, 59175u - 100);
    EXPECT_EQ(p.end_time2, at_time(20, 2, 0));
    EXPECT_EQ(p.start_time1, now);
    EXPECT_EQ(p.end_time1, now);
    EXPECT_EQ(p.collision_curpos, 0u);
    const std::vector<std::uint8_t> pdp = h.peek(kStart + 34);
    EXPECT_EQ(le32(&pdp[24]), 1186u);
    EXPECT_EQ(le32(&pdp[28]), 1442u);
    // Offsets 24, 28 and 32 of the saved block hold current_cluster, start_cluster2 and
    // end_cluster2, matching the driver's copy.
    EXPECT_EQ(le32(&pdp[32]), 59075u);
}

TEST(Mount, RecorderOnlyTypeIsNeverRepairedNorWrapped)
{
    for (const char* name : {"open", "full"}) {
        TempImage image(testing::fixture_disk(name));
        FsHarness h(image.path());
        // Type 1 is written to both copies. A partition of this type must leave its parameter
        // block unchanged byte for byte, whether the fixture is open or full.
        set_pdp_u32(h, 84, 1);
        const std::vector<std::uint8_t> before = h.peek(kStart + 34);
        h.init();
        EXPECT_EQ(h.peek(kStart + 34), before) << name;
    }
}

} // namespace
} // namespace riri
