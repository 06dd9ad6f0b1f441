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

} // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path)
{
    return decoder_test::read_file(path);
}

std::string WriteRecording(const std::string& name, bool timed, std::uint32_t padding)
{
    const std::vector<decoder_test::Bytes> pictures =
        decoder_test::h264_access_units(decoder_test::read_file(KESTRIN_PLAYER_TEST_DATA "/qcif_250.h264"));
    mkstream::Bytes recording;
    for (std::uint32_t i = 0; i < pictures.size(); ++i) {
        const bool key = i % kFixtureFrameRate == 0;
        mkstream::TqavFrameSpec spec;
        spec.type = key ? mkstream::kTqavKey : mkstream::kTqavP;
        spec.sequence = i + 1;
        spec.packed_time = timed ? TimeOfFrame(i) : 0;
        if (key) {
            spec.extensions = mkstream::TqavPictureItem(kProgressive, kFixtureWidth, kFixtureHeight);
            mkstream::PutBytes(spec.extensions, mkstream::TqavCodecItem(kCodecH264, kFixtureFrameRate));
        }
        spec.content = pictures[i];
        mkstream::PutBytes(recording, mkstream::TqavFrame(spec));
        if (padding)
            mkstream::PutBytes(recording, mkstream::TqavDataFrame(kTrafficData, spec.packed_time,
                                                                  mkstream::Bytes(padding, 0x5A)));
    }
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(recording.data(), 1, recording.size(), f);
        std::fclose(f);
    }
    return path;
}

} // namespace player_test
