// Paths of the memory-card trees: video, index, keyword and picture files
// that carry channel, date, times, type and sequence number in their names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fs/date_time.h"

namespace riri {

struct MediaPathInfo
{
    std::string root; // everything in front of "/video/" or "/picture/"
    std::uint32_t channel = 0;
    DateTime start{};
    DateTime end{};
    std::uint32_t duration = 0; // seconds
    char extension[8] = {};
    char type[2] = {};
    std::uint32_t word = 0;
    std::uint32_t sequence = 0;
};

bool ParseMediaPath(MediaPathInfo& info, const char* path);

enum MediaSideKind : int {
    kMediaFrameIndex = 1,
    kMediaKeyword = 2,
};

// Writes the side-file path of a video path into out (capacity bytes with
// the terminating zero). False when the flag is set, the kind is unknown,
// the path has no "video" or the result does not fit.
bool MakeMediaSidePath(char* out, std::size_t capacity, int kind, const char* video_path, int flag);

// The frame-index side file: a 32-byte header, then packed 17-byte records.
constexpr std::size_t kMediaIndexHeaderSize = 32;
constexpr std::size_t kMediaIndexRecordSize = 17;

struct MediaIndexRecord
{
    std::uint32_t offset;
    std::uint32_t length;
    std::uint64_t milliseconds;
};

MediaIndexRecord ReadMediaIndexRecord(const std::uint8_t* record);

} // namespace riri
