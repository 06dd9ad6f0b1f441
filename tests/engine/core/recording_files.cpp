/*
 * Shared helpers for the source tests. ScratchDirectory makes a fresh temporary directory the
 * process's current directory for a test's life, so relative names resolve inside it. WriteFile
 * writes whole files. Recording lays out one key frame and four P frames per second from
 * kRecordingStart, and can report each key frame's offset, size and time for a side index.
 * BuildIndex runs an operator's index build.
 */
#include "tests/engine/core/recording_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

namespace engine_test {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory()
{
    // The counter and the object's address together make each directory name distinct within a
    // run.
    static std::atomic<int> serial{0};
    // Saved before changing directory, so the destructor can return there.
    previous_ = fs::current_path().string();
    const fs::path dir = fs::temp_directory_path() / ("kestrin_source_" + std::to_string(serial++) + "_" +
                                                      std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(dir);
    path_ = dir.string();
    fs::current_path(dir);
}

ScratchDirectory::~ScratchDirectory()
{
    fs::current_path(previous_);
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void WriteFile(const std::string& name, const mkstream::Bytes& bytes)
{
    FILE* f = std::fopen(name.c_str(), "wb");
    // On failure the ASSERT returns from this function and marks the test failed.
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

mkstream::Bytes Recording(const RecordingSpec& spec, std::vector<mkstream::TqiiKeyFrame>* keys)
{
    using namespace mkstream;
    Bytes out;
    std::uint32_t sequence = spec.first_sequence;
    for (int second = 0; second < spec.seconds; ++second) {
        const std::uint32_t time = kRecordingStart + std::uint32_t(second);
        // The last second's key frame carries last_frame_rate instead of frame_rate.
        const bool last = second + 1 == spec.seconds;
        TqavFrameSpec key;
        key.type = kTqavKey;
        key.sequence = sequence++;
        key.packed_time = time;
        key.extensions = TqavPictureItem(0, 352, 288);
        PutBytes(key.extensions, TqavCodecItem(2, last ? spec.last_frame_rate : spec.frame_rate));
        // The first key frame's size comes from the spec; later key frames grow by 10 bytes per
        // second, starting from 2000.
        key.content = Bytes(second == 0 ? spec.first_key_bytes : 2000 + 10 * std::size_t(second),
                            std::uint8_t(second));
        const Bytes frame = TqavFrame(key);
        if (keys)
            keys->push_back({std::uint32_t(out.size()), std::uint32_t(frame.size()), time});
        PutBytes(out, frame);
        for (int p = 0; p < 4; ++p) {
            TqavFrameSpec picture;
            picture.type = kTqavP;
            picture.sequence = sequence++;
            picture.packed_time = time;
            picture.content = Bytes(500, std::uint8_t(p));
            PutBytes(out, TqavFrame(picture));
        }
    }
    return out;
}

BuiltIndex BuildIndex(engine::IFileOperator& op, const char* path, std::uint64_t data_end, int kind)
{
    BuiltIndex b;
    b.data_end = data_end;
    // data_end is preset and passed by pointer, so the operator may change it.
    b.result = op.f_CreateIndex(path, 0, b.list, &b.frames, &b.begin, &b.end, &b.data_end, kind);
    return b;
}

} // namespace engine_test
