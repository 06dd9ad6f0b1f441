// The comb filter over a full D1 luma plane of combed stripes (every block
// filtered) and of a still picture (every block only tested).
#include <benchmark/benchmark.h>

#include "engine/core/graph/comb_filter.h"

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 704;
constexpr int kHeight = 576;

void DecombD1(benchmark::State& state, bool combed)
{
    std::vector<std::uint8_t> plane(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            plane[y * kWidth + x] = static_cast<std::uint8_t>(combed && y % 2 ? 235 : 16 + x % 64);
    const std::vector<std::uint8_t> source = plane;
    for (auto _ : state) {
        plane = source;
        engine::DecombFrame(plane.data(), kWidth, kHeight);
        benchmark::DoNotOptimize(plane.data());
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}

void BM_DecombStripes(benchmark::State& state)
{
    DecombD1(state, true);
}
void BM_DecombStill(benchmark::State& state)
{
    DecombD1(state, false);
}

BENCHMARK(BM_DecombStripes);
BENCHMARK(BM_DecombStill);

} // namespace
