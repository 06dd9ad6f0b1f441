/*
 * Builds TQAV recordings for the player tests from the H.264 access units of test-data streams,
 * writes them to the temporary folder and returns their paths. WriteFrames walks runs of pictures,
 * one frame per picture, adding a picture item and a codec item to each key frame. It optionally
 * stamps each frame's time and puts a padding data frame after it. WriteRecording passes one run;
 * WriteResizingRecording passes two runs of different sizes.
 */
#include "tests/engine/player_win32/recording_fixture.h"

#include "fs/packed_time.h"
#include "tests/engine/decoders_win32/access_units.h"
#include "tools/mkstream/tqav_writer.h"

#include <windows.h>

#include <cstdio>

namespace player_test {

namespace {

constexpr std::uint8_t kCodecH264 = 2;
constexpr std::uint8_t kProgressive = 2;
constexpr std::uint8_t kTrafficData = 11;

// Whole seconds since a fixed start, so 25 frames share each second: frame 49 gives start + 1 s,
// frame 50 gives start + 2 s.
riri::PackedTime TimeOfFrame(std::uint32_t frame)
{
    riri::PackedFields start{};
    start.year = 2026;
    start.month = 3;
    start.day = 14;
    start.hour = 9;
    start.minute = 30;
    return riri::packed_time_add(riri::packed_time_make(start), frame / kFixtureFrameRate);
}

struct PictureRun
{
    std::vector<decoder_test::Bytes> pictures;
    std::uint32_t width, height;
};

std::string WriteFrames(const std::string& name, const std::vector<PictureRun>& runs, bool timed,
                        std::uint32_t padding)
{
    mkstream::Bytes recording;
    std::uint32_t i = 0;
    for (const PictureRun& run : runs) {
        for (std::uint32_t in_run = 0; in_run < run.pictures.size(); ++in_run, ++i) {
            // Counted within the run, so each run's first picture is a key frame and carries that
            // run's size in its picture item; key frames fall at 0, 25, 50 and so on.
            const bool key = in_run % kFixtureFrameRate == 0;
            mkstream::TqavFrameSpec spec;
            spec.type = key ? mkstream::kTqavKey : mkstream::kTqavP;
            // i is never reset, so sequence numbers run from 1 across all runs.
            spec.sequence = i + 1;
            spec.packed_time = timed ? TimeOfFrame(i) : 0;
            if (key) {
                spec.extensions = mkstream::TqavPictureItem(kProgressive, run.width, run.height);
                mkstream::PutBytes(spec.extensions, mkstream::TqavCodecItem(kCodecH264, kFixtureFrameRate));
            }
            spec.content = run.pictures[in_run];
            mkstream::PutBytes(recording, mkstream::TqavFrame(spec));
            // The data frame takes its picture's packed time, which is 0 when untimed.
            if (padding)
                mkstream::PutBytes(recording, mkstream::TqavDataFrame(kTrafficData, spec.packed_time,
                                                                      mkstream::Bytes(padding, 0x5A)));
        }
    }
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + name;
    // If the file cannot be opened, nothing is written but the path is still returned.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(recording.data(), 1, recording.size(), f);
        std::fclose(f);
    }
    return path;
}

std::vector<decoder_test::Bytes> StreamPictures(const char* file)
{
    return decoder_test::h264_access_units(
        decoder_test::read_file(std::string(KESTRIN_PLAYER_TEST_DATA "/") + file));
}

} // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path)
{
    return decoder_test::read_file(path);
}

std::string WriteRecording(const std::string& name, bool timed, std::uint32_t padding)
{
    return WriteFrames(name, {{StreamPictures("qcif_250.h264"), kFixtureWidth, kFixtureHeight}}, timed,
                       padding);
}

std::string WriteResizingRecording(const std::string& name)
{
    std::vector<decoder_test::Bytes> small = StreamPictures("qcif_250.h264");
    // Keeps the first 125 pictures, 5 s at 25 a second.
    small.resize(125);
    return WriteFrames(
        name, {{small, kFixtureWidth, kFixtureHeight}, {StreamPictures("cif_125.h264"), 352, 288}}, true, 0);
}

} // namespace player_test
