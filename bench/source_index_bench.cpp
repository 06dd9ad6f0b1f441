// Building the key-frame index of a 1 GiB recording by scanning its frames
// and by reading its TQII side index, beside reading the same file end to
// end as the yardstick. The recording is written once into the temporary
// folder and removed at exit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files/play_file.h"
#include "engine/core/source/tq_std_file_operator.h"
#include "fs/packed_time.h"
#include "tools/mkstream/tqav_writer.h"

namespace {

// Write adds whole seconds until size reaches this, so the file ends at the first second boundary
// at or past 1 GiB and is usually slightly larger than it.
constexpr std::uint64_t kRecordingSize = 1ull << 30;
// Each second holds one key frame followed by this many P frames, all stamped with that second's
// packed time.
constexpr int kPFramesPerSecond = 24;

struct GeneratedRecording
{
    std::string path;
    std::string side_path;
    std::uint64_t size = 0;

    GeneratedRecording()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path();
        path = (folder / "kestrin_bench_recording.tqv").string();
        side_path = (folder / "kestrin_bench_recording.idx").string();
        // The files are written once, when the constructor runs, so each benchmark times only
        // reading and indexing.
        Write();
    }
    ~GeneratedRecording()
    {
        std::remove(path.c_str());
        std::remove(side_path.c_str());
    }

    void Write()
    {
        using namespace mkstream;
        FILE* out = std::fopen(path.c_str(), "wb");
        std::vector<TqiiKeyFrame> keys;
        const std::uint32_t start = (26u << 26) | (12u << 22) | (14u << 17) | (8u << 12);
        std::uint32_t sequence = 1;
        // The size check runs only before a second starts, so the last second is written in full
        // even if it passes the bound.
        for (int second = 0; size < kRecordingSize; ++second) {
            const std::uint32_t time = riri::packed_time_add(start, second);
            TqavFrameSpec key;
            key.sequence = sequence++;
            key.packed_time = time;
            key.extensions = TqavPictureItem(0, 704, 576);
            PutBytes(key.extensions, TqavCodecItem(2, 25));
            key.content = Bytes(60000, std::uint8_t(second));
            const Bytes frame = TqavFrame(key);
            // The key's offset is taken before its bytes are added to size; it fits in 32 bits
            // because size is still below 1 GiB here.
            keys.push_back({std::uint32_t(size), std::uint32_t(frame.size()), time});
            // size adds up fwrite's return value, so it counts the bytes that were actually
            // written.
            size += std::fwrite(frame.data(), 1, frame.size(), out);
            for (int p = 0; p < kPFramesPerSecond; ++p) {
                TqavFrameSpec picture;
                picture.type = kTqavP;
                picture.sequence = sequence++;
                picture.packed_time = time;
                picture.content = Bytes(20000, std::uint8_t(p));
                const Bytes bytes = TqavFrame(picture);
                size += std::fwrite(bytes.data(), 1, bytes.size(), out);
            }
        }
        std::fclose(out);
        // The side index is built only from the key-frame entries, after the recording file is
        // closed.
        const Bytes side = TqiiIndex(keys);
        FILE* index = std::fopen(side_path.c_str(), "wb");
        std::fwrite(side.data(), 1, side.size(), index);
        std::fclose(index);
    }
};

const GeneratedRecording& Recording()
{
    // As a function-local static, the recording is generated on first use, and its destructor
    // deletes both files at program exit.
    static GeneratedRecording recording;
    return recording;
}

void BuildIndex(benchmark::State& state, bool with_side_index)
{
    const GeneratedRecording& recording = Recording();
    const std::string hidden = recording.side_path + ".away";
    // Renaming the side index away leaves f_CreateIndex no TQII file to read, so it has to scan
    // the frames; the name is restored once the loop ends.
    if (!with_side_index)
        std::rename(recording.side_path.c_str(), hidden.c_str());
    for (auto _ : state) {
        engine::TQSTDStreamFileOpr op;
        std::vector<engine::PLAY_INDEX_ENTRY> list;
        std::uint32_t frames = 0, begin = 0, end = 0;
        // data_end starts at the full file size the generator counted.
        std::uint64_t data_end = recording.size;
        const int result = op.f_CreateIndex(recording.path.c_str(), 0, list, &frames, &begin, &end, &data_end,
                                            engine::kPlayFileStdio);
        // An index is counted as built only when the result is kIndexBuilt and at least one entry
        // was listed.
        if (result != engine::kIndexBuilt || list.empty())
            state.SkipWithError("no index");
        benchmark::DoNotOptimize(list.data());
    }
    if (!with_side_index)
        std::rename(hidden.c_str(), recording.side_path.c_str());
    // The whole file counts as processed in each pass, so the byte rate is directly comparable
    // with BM_ReadEndToEnd.
    state.SetBytesProcessed(std::int64_t(state.iterations() * recording.size));
}

void BM_IndexByScan(benchmark::State& state)
{
    BuildIndex(state, false);
}
void BM_IndexByTqii(benchmark::State& state)
{
    BuildIndex(state, true);
}

void BM_ReadEndToEnd(benchmark::State& state)
{
    const GeneratedRecording& recording = Recording();
    std::vector<std::uint8_t> chunk(256u << 10);
    for (auto _ : state) {
        engine::PlayFileHandle file = engine::PlayFileOpen(recording.path.c_str(), engine::kPlayFileStdio);
        std::uint32_t got = 0;
        // Reads in 256 KiB chunks until PlayFileRead returns zero or less.
        while (engine::PlayFileRead(file, chunk.data(), std::uint32_t(chunk.size()), &got,
                                    engine::kPlayFileStdio) > 0)
            benchmark::DoNotOptimize(chunk.data());
        engine::PlayFileClose(file, engine::kPlayFileStdio);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * recording.size));
}

} // namespace

BENCHMARK(BM_ReadEndToEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexByScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexByTqii)->Unit(benchmark::kMillisecond);
