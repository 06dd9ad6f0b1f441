/*
 * Builds one TQAV recording from one or more H.264 streams of the build's data folder and writes
 * it to the temporary folder. Each run's stream is split into access units, and each unit becomes
 * one frame appended to a single byte buffer. Sequence numbers carry on from one run to the next,
 * while the key-frame pattern starts again with each run. The whole buffer is written once at the
 * end.
 */
#include "tests/engine/port_lifetime_win32/recording_file.h"

#include "tests/engine/decoders_win32/access_units.h"
#include "tools/mkstream/tqav_writer.h"

#include <filesystem>
#include <fstream>

namespace port_test {
namespace {

constexpr std::uint8_t kCodecH264 = 2;
constexpr std::uint8_t kProgressive = 2;
constexpr std::uint32_t kFrameRate = 25;

} // namespace

std::string WriteRecording(const std::string& name, const std::vector<Run>& runs, std::size_t* count)
{
    mkstream::Bytes recording;
    // Pre-incremented below, so the first frame is number 1, and numbering continues across runs
    // rather than restarting.
    std::uint32_t sequence = 0;
    *count = 0;
    for (const Run& run : runs) {
        const std::vector<decoder_test::Bytes> pictures = decoder_test::h264_access_units(
            decoder_test::read_file(std::string(KESTRIN_PICTURE_SIZE_DATA "/") + run.stream));
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            // i restarts for each run, so every run opens with a key frame; for example, frames 0,
            // 25 and 50 of a run are keys.
            const bool key = i % kFrameRate == 0;
            mkstream::TqavFrameSpec spec;
            spec.type = key ? mkstream::kTqavKey : mkstream::kTqavP;
            spec.sequence = ++sequence;
            if (key) {
                // The picture item comes first and the codec item is appended after it; P frames
                // carry no extensions.
                spec.extensions = mkstream::TqavPictureItem(kProgressive, run.item_width, run.item_height);
                mkstream::PutBytes(spec.extensions, mkstream::TqavCodecItem(kCodecH264, kFrameRate));
            }
            spec.content = pictures[i];
            mkstream::PutBytes(recording, mkstream::TqavFrame(spec));
        }
        *count += pictures.size();
    }
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    // The stream is a temporary that closes at the end of this statement, so the bytes are flushed
    // before the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(recording.data()), static_cast<std::streamsize>(recording.size()));
    return path;
}

} // namespace port_test
