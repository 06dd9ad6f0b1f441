// One item of the recorder's device log and its line of text. The texts are
// the recorder's own, in code page 936 (GBK), and reach the caller as bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace storage {

constexpr std::size_t kLogHeaderSize = 32;
constexpr std::size_t kLogItemSize = 16;
// Longest line including its NUL.
constexpr std::size_t kLogLineCapacity = 256;

struct LogItem
{
    std::uint32_t time; // PackedTime
    std::uint16_t type;
    std::uint8_t argument; // byte 7: flag, channel, disk, configuration or login flag
    std::uint8_t extra[8]; // bytes 8-15: two u32, or a name of up to 8 characters

    static LogItem FromBytes(const std::uint8_t* bytes);
};

// "%04d-%02d-%02d %02d:%02d:%02d " of a PackedTime, trailing blank included.
void FormatLogTime(std::uint32_t packed, char* text, std::size_t capacity);

// Time text, two blanks, the message of the item's type. Always
// NUL-terminated within `capacity`; returns the length written.
std::size_t FormatLogLine(const LogItem& item, char* line, std::size_t capacity);

} // namespace storage
