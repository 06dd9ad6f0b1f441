// A power loss at every write of a new recording: after the next mount the
// recordings that were there before are still there and readable, and the
// partition is closed and usable again.
#include "fs/cluster_file.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/time_search.h"
#include "platform/hullgate/file_disk_backend.h"
#include "tests/fs/fs_harness.h"
#include "tools/mkdisk/fixtures.h"

#include <gtest/gtest.h>

namespace riri {
namespace {

using testing::FsHarness;
using testing::TempImage;

// Writes after the first `budget` never reach the disk, as when power fails.
class PowerCutDisk : public hullgate::DiskBackend
{
  public:
    // writes_seen points at a counter owned by the caller, so the count outlives the harness that
    // owns this disk. A negative budget lets every write through.
    PowerCutDisk(std::unique_ptr<hullgate::DiskBackend> inner, int budget, int* writes_seen)
        : inner_(std::move(inner)), budget_(budget), writes_seen_(writes_seen)
    {
    }
    int disk_count() const override { return inner_->disk_count(); }
    std::uint64_t disk_sectors(int disk) const override { return inner_->disk_sectors(disk); }
    int read(int disk, std::uint64_t sector, std::uint32_t count, void* buffer) override
    {
        return inner_->read(disk, sector, count, buffer);
    }
    int write(int disk, std::uint64_t sector, std::uint32_t count, const void* data) override
    {
        // Dropped writes are counted too. Past the budget a write answers kOk without reaching the
        // image, so the file system carries on as if it had landed, and reads through inner_ still
        // return the old sectors.
        ++*writes_seen_;
        if (budget_ >= 0 && *writes_seen_ > budget_)
            return hullgate::kOk;
        return inner_->write(disk, sector, count, data);
    }

  private:
    std::unique_ptr<hullgate::DiskBackend> inner_;
    int budget_;
    int* writes_seen_;
};

// Records 3 clusters and a bit on channel 4; the number of disk writes it took.
int record_until_power_fails(const std::string& path, int budget)
{
    int writes = 0;
    // writes is declared before h, so it outlives the disk that increments it. The return value is
    // taken before h is destroyed, so writes made during h's teardown are not in the count.
    FsHarness h(std::make_unique<PowerCutDisk>(hullgate::open_image_disks({path}), budget, &writes));
    h.host().now = mkdisk::packed(2013, 5, 17, 10, 30, 0);
    h.init();
    writes = 0; // the start-up's own disk-log writes are not part of the recording
    ClusterFile w;
    w.kind = FileKind::Write;
    w.driver = &h.driver();
    w.channel = 4;
    std::vector<std::uint8_t> data(40 * 512, 0x3C);
    // Six writes of 40 sectors, 240 sectors in all.
    for (int i = 0; i < 6; ++i)
        tq_file_write(h.fs(), w, data.data(), 40);
    return writes;
}

std::uint32_t find_file(FsHarness& h, unsigned channel, PackedTime t)
{
    ClusterFile f;
    f.kind = FileKind::Read;
    f.driver = &h.driver();
    TimeSearch search;
    // Answers the first cluster of the file that was found, or 0 when search_time reports any
    // failure.
    return search_time(h.fs(), search, f, channel, t, kSearchFileStart, 0, 255, 255) == 0 ? f.cur_cluster : 0;
}

TEST(PowerCut, EveryRecordingSurvivesALossAtAnyWrite)
{
    int total = 0;
    {
        TempImage probe(testing::fixture_disk("clean"));
        // A run with no budget counts the writes a whole recording takes, and that count bounds
        // the loop below.
        total = record_until_power_fails(probe.path(), -1);
    }
    ASSERT_GT(total, 5);
    // Budget 0 loses every write of the recording. Budget total lets every counted write through.
    for (int budget = 0; budget <= total; ++budget) {
        SCOPED_TRACE("power lost after write " + std::to_string(budget));
        TempImage image(testing::fixture_disk("clean"));
        record_until_power_fails(image.path(), budget);

        // The remount opens the image directly, without the cutting disk.
        FsHarness h(image.path());
        ASSERT_EQ(h.init(), 0);
        const Driver& d = h.driver();
        EXPECT_EQ(d.pdp.error_flag, 0u);
        EXPECT_EQ(d.pdp.close_state, 0x55u);
        // The fixture's earlier recordings on channels 0 and 1 must still be found at their first
        // clusters.
        ASSERT_EQ(find_file(h, 0, mkdisk::packed(2013, 5, 17, 10, 0, 0)), 1187u);
        EXPECT_EQ(find_file(h, 1, mkdisk::packed(2013, 5, 17, 10, 0, 0)), 1190u);
        ClusterFile r;
        r.kind = FileKind::Read;
        ASSERT_EQ(tq_file_goto_clus(h.fs(), r, 0, 0, 1187), 0);
        std::vector<std::uint8_t> back(148 * 512);
        ASSERT_EQ(tq_file_read(h.fs(), r, back.data(), 148), 0);
        // Absolute sector of cluster 1187, as the sum computes it: the fixture's start, 12800
        // sectors before cluster 0, then 64 sectors per cluster.
        const std::uint64_t base = mkdisk::kFixtureStart + 12800 + 1187 * 64;
        // Samples sectors 0, 37, 74 and 111 of the 148 read, comparing byte 5 of each with the
        // fixture's generated payload.
        for (std::uint32_t k = 0; k < 148; k += 37)
            EXPECT_EQ(back[k * 512 + 5], mkdisk::payload_byte(base + k, 5)) << k;
    }
}

// Directory items 18..24 and the ring fields after a mount of the "open" fixture.
std::vector<std::uint8_t> repaired_state(FsHarness& h)
{
    std::vector<std::uint8_t> state = h.peek(mkdisk::kFixtureStart + 187 + 1);
    const Pdp& p = h.driver().pdp;
    // The four fields are appended little-endian, so one vector comparison covers the sector and
    // the ring state.
    for (std::uint32_t v : {p.close_state, p.current_cluster, p.end_time1, p.error_flag})
        for (int i = 0; i < 4; ++i)
            state.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return state;
}

TEST(PowerCut, RepairCutShortIsFinishedByTheNextMount)
{
    std::vector<std::uint8_t> expected;
    int total = 0;
    {
        TempImage image(testing::fixture_disk("open"));
        {
            // This uncut run counts every write the repairing mount makes, teardown included,
            // because total is read only after this harness is gone.
            FsHarness h(
                std::make_unique<PowerCutDisk>(hullgate::open_image_disks({image.path()}), -1, &total));
            h.init();
        }
        // The state after a second, undisturbed mount is the target every cut run must reach.
        FsHarness again(image.path());
        again.init();
        expected = repaired_state(again);
    }
    ASSERT_GT(total, 3);
    // budget stays below total, because budget == total would let every write through and repeat
    // the uncut run.
    for (int budget = 0; budget < total; ++budget) {
        SCOPED_TRACE("power lost after write " + std::to_string(budget));
        TempImage image(testing::fixture_disk("open"));
        {
            int writes = 0;
            FsHarness h(
                std::make_unique<PowerCutDisk>(hullgate::open_image_disks({image.path()}), budget, &writes));
            h.init();
        }
        FsHarness again(image.path());
        ASSERT_EQ(again.init(), 0);
        EXPECT_EQ(repaired_state(again), expected);
    }
}

} // namespace
} // namespace riri
