// The sectors a recording search reads through the real file system: each
// metadata sector at most once per search, however many days, channels and
// recordings the range holds.
#include "engine/storage/disk_operator.h"
#include "engine/storage/tq_storage_disk.h"
#include "fs/buffer_cache.h"
#include "tests/fs/fs_harness.h"
#include "tools/mkdisk/fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace storage {
namespace {

using riri::testing::FsHarness;
using riri::testing::TempImage;

constexpr std::uint32_t kFirstData = 1187; // rev_clus of the standard partition
constexpr int kRecordings = 120;
constexpr int kPerDay = 12;

// Recordings of channels 0-3 in turn, kPerDay a day over ten days.
mkdisk::DiskSpec ManyDays()
{
    mkdisk::DiskSpec layout = riri::testing::standard_disk(mkdisk::kFixtureStart);
    for (int i = 0; i < kRecordings; ++i) {
        mkdisk::RecordingSpec r;
        r.first_cluster = kFirstData + std::uint32_t(i);
        r.channel = unsigned(i % 4);
        r.start_time =
            mkdisk::packed_later(mkdisk::packed(2013, 5, 10, 0, 0, 0),
                                 std::uint32_t(i / kPerDay) * 86400 + std::uint32_t(i % kPerDay) * 7200);
        r.end_length = 20;
        r.image = 2;
        layout.recordings.push_back(r);
    }
    mkdisk::PartitionSpec& p = layout.partitions[0];
    p.start_time1 = layout.recordings.front().start_time;
    p.end_time1 = mkdisk::packed_later(layout.recordings.back().start_time, 60);
    p.current_cluster = layout.recordings.back().first_cluster;
    p.index_synced_cluster = p.current_cluster;
    return layout;
}

// How often each sector was read since the calls were last cleared.
std::map<std::uint64_t, int> SectorReads(const hullgate::FaultInjectingDisk& disk)
{
    std::map<std::uint64_t, int> reads;
    for (const hullgate::DiskCall& call : disk.calls())
        if (call.op == hullgate::DiskOp::kRead)
            for (std::uint32_t i = 0; i < call.count; ++i)
                ++reads[call.sector + i];
    return reads;
}

TEST(SearchSectorReads, EachSectorIsReadAtMostOncePerSearch)
{
    TempImage image(ManyDays());
    FsHarness harness(image.path());
    harness.host().keep_traces = false;
    harness.init();
    TqStorageDisk disk{&harness.fs()};
    CDiskOperator disk_operator{disk};
    const TimeRange days{2013, 5, 9, 0, 0, 0, 2013, 5, 21, 24, 0, 0};
    for (const std::uint32_t channel : {0u, 2u}) {
        // From a cold cache, so that every sector the search needs is read.
        riri::buffer_init(harness.fs());
        harness.disk().clear_calls();
        std::uint32_t count = 0;
        SearchFileInfo* records = nullptr;
        ASSERT_EQ(disk_operator.SearchFileStart(0, channel, days, &count, &records), 0);
        EXPECT_EQ(count, channel == 0 ? std::uint32_t(kRecordings) : std::uint32_t(kRecordings / 4));
        const std::map<std::uint64_t, int> reads = SectorReads(harness.disk());
        EXPECT_FALSE(reads.empty());
        for (const auto& [sector, times] : reads)
            EXPECT_EQ(times, 1) << "sector " << sector << ", channel " << channel;
    }
}

} // namespace
} // namespace storage
