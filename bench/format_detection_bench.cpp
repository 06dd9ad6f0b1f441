// Stream-form detection: the front parser's scan of a first chunk and the
// opening scan of a recording, over bytes that hold no mark at all (every
// byte is looked at), beside a TQAV chunk whose scan stops after 51,200
// bytes; a plain copy of the same bytes is the yardstick.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/parse/format_detection.h"
#include "engine/core/source/source_detection.h"
#include "tools/mkstream/byte_writer.h"
#include "tools/mkstream/tqav_writer.h"

namespace {

constexpr std::size_t kChunkSize = 256u << 10;
constexpr std::size_t kScanSize = 2u << 20;

const std::vector<std::uint8_t>& Unmarked()
{
    static const std::vector<std::uint8_t> bytes = mkstream::Payload(kScanSize, 7);
    return bytes;
}

const std::vector<std::uint8_t>& TqavChunk()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out = mkstream::TqavSampleStream(20);
        out.resize(kChunkSize);
        return out;
    }();
    return bytes;
}

void BM_FrontParserUnmarked(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = Unmarked();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::DetectForms(bytes.data(), kChunkSize));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kChunkSize));
}
BENCHMARK(BM_FrontParserUnmarked)->Unit(benchmark::kMicrosecond);

void BM_FrontParserTqav(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = TqavChunk();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::DetectForms(bytes.data(), bytes.size()));
}
BENCHMARK(BM_FrontParserTqav)->Unit(benchmark::kMicrosecond);

void BM_OpeningScanUnmarked(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = Unmarked();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::DetectSourceFormat(bytes.data(), std::uint32_t(bytes.size())));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kScanSize));
}
BENCHMARK(BM_OpeningScanUnmarked)->Unit(benchmark::kMicrosecond);

void BM_MemcpyScan(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = Unmarked();
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kScanSize));
}
BENCHMARK(BM_MemcpyScan)->Unit(benchmark::kMicrosecond);

} // namespace
