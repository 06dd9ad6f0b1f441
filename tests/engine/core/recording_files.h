// Recording fixtures on disk for the source tests: each test works in its
// own directory under relative names, so that a path never starts with '/'
// (which would make it a vehicle-disk path).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/source/file_operator.h"
#include "tools/mkstream/tqav_writer.h"

namespace engine_test {

class ScratchDirectory
{
  public:
    ScratchDirectory();
    ~ScratchDirectory();

  private:
    std::string previous_;
    std::string path_;
};

void WriteFile(const std::string& name, const mkstream::Bytes& bytes);

// One key frame a second at the given frame rate, each followed by four P
// frames; times from 2026-12-14 08:00:00.
struct RecordingSpec
{
    int seconds = 12;
    std::uint8_t frame_rate = 25;
    std::uint8_t last_frame_rate = 25;
    std::uint32_t first_sequence = 1;
    std::size_t first_key_bytes = 2000; // content of the first key frame
};

constexpr std::uint32_t kRecordingStart = (26u << 26) | (12u << 22) | (14u << 17) | (8u << 12);

mkstream::Bytes Recording(const RecordingSpec& spec, std::vector<mkstream::TqiiKeyFrame>* keys);

// One index build of an operator over a whole file.
struct BuiltIndex
{
    int result;
    std::vector<engine::PLAY_INDEX_ENTRY> list;
    std::uint32_t frames = 0, begin = 0, end = 0;
    std::uint64_t data_end;
};

BuiltIndex BuildIndex(engine::IFileOperator& op, const char* path, std::uint64_t data_end,
                      int kind = engine::kPlayFileSystem);

} // namespace engine_test
