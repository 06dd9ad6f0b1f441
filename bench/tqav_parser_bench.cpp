// TQAV parsing throughput over a 256 MiB recording fed in 256 KiB chunks,
// beside a plain copy of the same chunks as the yardstick.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/parse/tq_std_stream.h"
#include "tools/mkstream/tqav_writer.h"

namespace {

// The chunk size divides the stream size exactly (1,024 chunks), so every InputData call receives
// a full chunk.
constexpr std::size_t kStreamSize = 256u << 20;
constexpr std::size_t kChunkSize = 256u << 10;

// Not const: the parser writes a text block's terminator in place.
std::vector<std::uint8_t>& Recording()
{
    // Built once: the sample is repeated until it reaches at least 256 MiB, then cut back, so the
    // final copy can end partway through a frame.
    static std::vector<std::uint8_t> recording = [] {
        const std::vector<std::uint8_t> sample = mkstream::TqavSampleStream(200);
        std::vector<std::uint8_t> out;
        out.reserve(kStreamSize + sample.size());
        while (out.size() < kStreamSize)
            out.insert(out.end(), sample.begin(), sample.end());
        out.resize(kStreamSize);
        return out;
    }();
    return recording;
}

void BM_TqavParse(benchmark::State& state)
{
    std::vector<std::uint8_t>& stream = Recording();
    // One buffer is reused by each new parser, so its allocation is not timed.
    std::vector<std::uint8_t> buffer(engine::StreamParser::kBufferSize);
    std::size_t frames = 0;
    for (auto _ : state) {
        engine::TqStdStream parser(buffer.data());
        for (std::size_t at = 0; at < stream.size(); at += kChunkSize) {
            parser.InputData(stream.data() + at, int(kChunkSize));
            // Takes every frame the data fed so far yields before the next chunk is passed in.
            while (const engine::TQ_FRAME_INFO* frame = parser.GetNextFrame()) {
                benchmark::DoNotOptimize(frame->pContent);
                ++frames;
            }
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(stream.size()));
    // frames is summed over all iterations, so dividing by the iteration count gives the frames
    // per pass.
    state.counters["frames"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_TqavParse)->Unit(benchmark::kMillisecond);

void BM_MemcpyChunks(benchmark::State& state)
{
    const std::vector<std::uint8_t>& stream = Recording();
    std::vector<std::uint8_t> chunk(kChunkSize);
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += kChunkSize) {
            std::memcpy(chunk.data(), stream.data() + at, kChunkSize);
            benchmark::DoNotOptimize(chunk.data());
            // ClobberMemory keeps the copies from being dropped, so this loop gives a floor for
            // moving the same bytes.
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(stream.size()));
}
BENCHMARK(BM_MemcpyChunks)->Unit(benchmark::kMillisecond);

} // namespace
