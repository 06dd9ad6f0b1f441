// The recording search over a sparse image of 20,000 recordings on four
// partitions over 60 days, through the real file system: the time per 1,000
// recordings listed, for every channel and for one, with the sectors one
// search reads (all and distinct, per recording listed), beside a raw read
// of those same sectors. The image is written once into the temporary folder
// and removed at exit.
#include <benchmark/benchmark.h>

#include <set>
#include <vector>

#include "engine/storage/disk_operator.h"
#include "engine/storage/tq_storage_disk.h"
#include "fs/buffer_cache.h"
#include "tests/fs/fs_harness.h"

namespace {

constexpr int kPartitions = 4;
constexpr int kDays = 60;
constexpr int kRecordingsPerPartition = 5000;
constexpr int kRecordings = kPartitions * kRecordingsPerPartition;
constexpr std::uint64_t kPartitionSectors = 3800000;
constexpr std::uint32_t kFirstData = 1187; // rev_clus of such a partition with 64-sector clusters
constexpr std::uint32_t kSecondsPerRecording = 60;

// Recordings spread evenly over the days, channels 0-3 in turn.
mkdisk::DiskSpec SearchDisk()
{
    mkdisk::DiskSpec layout;
    layout.sectors = 2048 + kPartitions * kPartitionSectors;
    const int per_day = kRecordingsPerPartition / kDays + 1;
    const std::uint32_t spacing = 86400 / std::uint32_t(per_day);
    for (int p = 0; p < kPartitions; ++p) {
        mkdisk::PartitionSpec partition;
        partition.start = 2048 + std::uint64_t(p) * kPartitionSectors;
        partition.sectors = kPartitionSectors;
        for (int i = 0; i < kRecordingsPerPartition; ++i) {
            mkdisk::RecordingSpec r;
            r.partition = p;
            r.first_cluster = kFirstData + std::uint32_t(i);
            r.channel = unsigned(i % 4);
            r.start_time = mkdisk::packed_later(mkdisk::packed(2013, 1, 1, 0, 0, 0),
                                                std::uint32_t(i / per_day) * 86400 +
                                                    std::uint32_t(i % per_day) * spacing);
            r.seconds_per_cluster = kSecondsPerRecording;
            r.end_length = 20;
            r.image = 2;
            layout.recordings.push_back(r);
        }
        const mkdisk::RecordingSpec& first = layout.recordings[std::size_t(p) * kRecordingsPerPartition];
        const mkdisk::RecordingSpec& last = layout.recordings.back();
        partition.start_time1 = first.start_time;
        partition.end_time1 = mkdisk::packed_later(last.start_time, kSecondsPerRecording);
        partition.current_cluster = last.first_cluster;
        partition.index_synced_cluster = last.first_cluster;
        layout.partitions.push_back(partition);
    }
    return layout;
}

struct MountedDisk
{
    riri::testing::TempImage image{SearchDisk()};
    riri::testing::FsHarness harness{image.path()};
    storage::TqStorageDisk disk{&harness.fs()};

    MountedDisk()
    {
        harness.host().keep_traces = false;
        harness.init();
    }
};

MountedDisk& Mounted()
{
    static MountedDisk mounted;
    return mounted;
}

const storage::TimeRange kAllDays{2013, 1, 1, 0, 0, 0, 2013, 3, 1, 24, 0, 0};

// The sectors one search from a cold cache asks the disk for, in order
// (repeats included).
std::vector<std::uint64_t> SectorsOfOneSearch(std::uint32_t channel)
{
    storage::CDiskOperator disk_operator(Mounted().disk);
    hullgate::FaultInjectingDisk& disk = Mounted().harness.disk();
    riri::buffer_init(Mounted().harness.fs());
    disk.clear_calls();
    std::uint32_t count = 0;
    storage::SearchFileInfo* records = nullptr;
    disk_operator.SearchFileStart(0, channel, kAllDays, &count, &records);
    std::vector<std::uint64_t> sectors;
    for (const hullgate::DiskCall& call : disk.calls())
        if (call.op == hullgate::DiskOp::kRead)
            for (std::uint32_t i = 0; i < call.count; ++i)
                sectors.push_back(call.sector + i);
    disk.clear_calls();
    return sectors;
}

void Search(benchmark::State& state, std::uint32_t channel)
{
    const std::vector<std::uint64_t> sectors = SectorsOfOneSearch(channel);
    const std::set<std::uint64_t> distinct(sectors.begin(), sectors.end());
    storage::CDiskOperator disk_operator(Mounted().disk);
    std::uint32_t count = 0;
    for (auto _ : state) {
        storage::SearchFileInfo* records = nullptr;
        if (disk_operator.SearchFileStart(0, channel, kAllDays, &count, &records) != 0) {
            state.SkipWithError("search refused");
            return;
        }
        benchmark::DoNotOptimize(records);
        Mounted().harness.disk().clear_calls();
    }
    state.counters["recordings"] = count;
    state.counters["sectors"] = double(sectors.size());
    state.counters["distinct"] = double(distinct.size());
    state.counters["sectors_per_rec"] = count ? double(sectors.size()) / count : 0.0;
    // Seconds per 1,000 recordings listed.
    state.counters["per_1000"] = benchmark::Counter(
        count / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kIsIterationInvariant |
                            benchmark::Counter::kInvert);
}

void BM_SearchEveryChannel(benchmark::State& state)
{
    Search(state, 0);
}
BENCHMARK(BM_SearchEveryChannel)->Unit(benchmark::kMillisecond);

void BM_SearchOneChannel(benchmark::State& state)
{
    Search(state, 2);
}
BENCHMARK(BM_SearchOneChannel)->Unit(benchmark::kMillisecond);

// The sectors an every-channel search reads, read straight from the disk in
// the same order: the floor under the search's time.
void BM_RawReadOfSearchSectors(benchmark::State& state)
{
    const std::vector<std::uint64_t> sectors = SectorsOfOneSearch(0);
    hullgate::FaultInjectingDisk& disk = Mounted().harness.disk();
    std::uint8_t buffer[512];
    for (auto _ : state) {
        for (const std::uint64_t sector : sectors)
            disk.read(0, sector, 1, buffer);
        benchmark::DoNotOptimize(buffer);
        disk.clear_calls();
    }
    state.counters["sectors"] = double(sectors.size());
}
BENCHMARK(BM_RawReadOfSearchSectors)->Unit(benchmark::kMillisecond);

} // namespace
