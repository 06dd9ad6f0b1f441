// The key-frame index of a recording and the blob in which PLAY_GetRefValue
// hands it out and PLAY_SetRefValue takes it back (kept by the main program
// in ".tqi" side files): five u32 of header, then five u32 per key frame,
// all little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/parse/stream_forms.h"

namespace engine {

struct PLAY_INDEX_ENTRY
{
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t frame_number;
    std::uint32_t frame_rate;
    std::uint32_t time; // PackedTime
};

struct PLAY_INDEX
{
    std::uint32_t begin_time;
    std::uint32_t end_time;
    std::uint32_t total_frames;
    std::uint32_t data_start;
    std::uint32_t format;
    std::vector<PLAY_INDEX_ENTRY> entries;
};

constexpr std::uint32_t kIndexBlobHeaderSize = 20;
constexpr std::uint32_t kIndexBlobEntrySize = 20;

inline std::uint32_t IndexBlobLength(std::size_t entries)
{
    return kIndexBlobHeaderSize + kIndexBlobEntrySize * std::uint32_t(entries);
}

void WriteIndexBlob(const PLAY_INDEX& index, std::uint8_t* out);

enum class BlobResult {
    kOk,
    kNoEntries, // shorter than one whole entry
};

// Bytes past the last whole entry are ignored. Every blob the engine hands
// out is taken back as it is: a format code without an operator keeps the
// current one, and the entries' offsets and lengths are only ever used as
// positions and read limits, whose reads go through the read buffer in
// pieces.
BlobResult ReadIndexBlob(const std::uint8_t* blob, std::int64_t length, PLAY_INDEX& out);

} // namespace engine
