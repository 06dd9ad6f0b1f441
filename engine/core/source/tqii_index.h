// The TQII side index the recorder keeps beside each recording: a 64-byte
// header and a list of 84-byte key-frame records.
#pragma once

#include <cstdint>

namespace engine {

constexpr std::uint32_t kTqiiHeaderSize = 64;
constexpr std::uint32_t kTqiiRecordSize = 84;
constexpr std::uint32_t kTqiiVideoKeyFrames = 1;

struct TqiiHeader
{
    bool magic;
    std::uint32_t total_length;
    std::uint32_t list_type;
    std::uint32_t list_offset;
    std::uint32_t list_length;
};

TqiiHeader ReadTqiiHeader(const std::uint8_t* header);

// Records of a list that is of the video key-frame type and lies within the
// index block and the file; 0 for a list that cannot be trusted.
std::uint32_t TqiiUsableRecords(const TqiiHeader& header, std::uint32_t file_size);

struct TqiiRecord
{
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t time;
};

TqiiRecord ReadTqiiRecord(const std::uint8_t* record);

} // namespace engine
