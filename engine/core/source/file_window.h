// Random-access reads through the file access layer with one cached block,
// so that the operators' byte-by-byte resynchronisation does not cost a
// seek and a read per byte.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/files/play_file.h"

namespace engine {

class FileWindow
{
  public:
    FileWindow(PlayFileHandle file, int kind, std::uint32_t block = 65536);

    // Bytes copied (fewer at the end of the file; 0 when a seek or read fails).
    std::uint32_t ReadAt(std::uint64_t position, std::uint8_t* out, std::uint32_t count);

  private:
    bool Load(std::uint64_t position);

    PlayFileHandle file_;
    int kind_;
    std::vector<std::uint8_t> block_;
    std::uint64_t start_ = 0;
    std::uint32_t filled_ = 0;
};

} // namespace engine
