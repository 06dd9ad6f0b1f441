// The recording store over a full disk's search result: 20,000 recordings
// of 16 channels, listed day by day and channel by channel as the disk
// search lists them, added one by one and cut into sections; beside it the
// same records made from the library's and sorted plainly by start. The
// store should stay within three times the sort.
#include <benchmark/benchmark.h>

#include "app/core/record_store.h"
#include "tests/app/core/store_fixtures.h"

#include <algorithm>

namespace {

constexpr int kChannels = 16;
constexpr int kRecordings = 20000;
constexpr int kPerChannelAndDay = 125; // 10 days
constexpr int kSecondsApart = 600;

class AllShown : public kestrin::ChannelLayout
{
  public:
    int ChannelWindow(int channel) const override { return channel; }
};

struct FullDisk
{
    FullDisk()
    {
        for (int i = 0; i < kRecordings; ++i) {
            const int day = i / (kChannels * kPerChannelAndDay);
            const int channel = i / kPerChannelAndDay % kChannels;
            const int file = i % kPerChannelAndDay;
            owned.push_back(store_test::MakeDiskRecord(
                {channel + 1, day * 86400 + file * kSecondsApart + channel % 2, kSecondsApart - 1}));
            list.push_back(owned.back().get());
        }
    }
    AllShown layout;
    std::vector<std::unique_ptr<SDiskFileInfo>> owned;
    std::vector<SDiskFileInfo*> list;
};

const FullDisk& Disk()
{
    static const FullDisk disk;
    return disk;
}

void BM_StoreAddsAndSections(benchmark::State& state)
{
    const FullDisk& disk = Disk();
    for (auto _ : state) {
        kestrin::RecordStore store(disk.layout);
        store.KeepDiskRecords(disk.list);
        store.BuildSections();
        benchmark::DoNotOptimize(store.m_sectionPaths[0].c_str());
    }
    state.SetItemsProcessed(state.iterations() * kRecordings);
}
BENCHMARK(BM_StoreAddsAndSections)->Unit(benchmark::kMillisecond);

void BM_PlainSortOfTheRecords(benchmark::State& state)
{
    const FullDisk& disk = Disk();
    for (auto _ : state) {
        std::vector<kestrin::_REC_CORE_INFO> records;
        records.reserve(disk.list.size());
        for (const SDiskFileInfo* info : disk.list)
            records.push_back(kestrin::MakeRecord(*info));
        std::stable_sort(records.begin(), records.end(),
                         [](const kestrin::_REC_CORE_INFO& a, const kestrin::_REC_CORE_INFO& b) {
                             return a.start < b.start;
                         });
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecordings);
}
BENCHMARK(BM_PlainSortOfTheRecords)->Unit(benchmark::kMillisecond);

} // namespace
