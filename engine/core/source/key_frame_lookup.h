// Lookups in a key-frame index: the entry that holds a frame number, a time
// or a file offset, and the played time of a frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/source/index_blob.h"

namespace engine {

enum class IndexKey {
    kFrameNumber,
    kMilliseconds, // from the index's begin time
    kOffset,
};

// The first i below n - 1 with key(e[i]) <= v < key(e[i + 1]); n - 1 when
// there is none. The index must hold entries.
std::size_t ScanIndex(const PLAY_INDEX& index, std::uint64_t v, IndexKey key);

std::uint32_t SecondsOfEntry(const PLAY_INDEX& index, std::size_t i);

// Seconds from the begin time at which frame f is played; `duration` is
// the recording's length in seconds.
std::uint32_t TimeOfFrame(const PLAY_INDEX& index, std::uint32_t duration, std::uint32_t f);
std::uint32_t TimeOfOffset(const PLAY_INDEX& index, std::uint32_t duration, std::uint64_t offset);

// PLAY_GetKeyFramePos / PLAY_GetNextKeyFramePos types.
enum KeyFrameQueryType : std::uint32_t {
    kByFrameNumber = 1,
    kByTime = 2,
};

struct KeyFramePosition
{
    std::uint32_t offset;
    std::uint32_t frame_number;
    std::uint32_t milliseconds;
    std::uint32_t frame_rate;
};

// 1 with *out written; 1 with *out untouched for an unknown type; 0 when
// the value lies past the frames or (next) past the last entry.
int KeyFrameAt(const PLAY_INDEX& index, std::uint32_t v, std::uint32_t type, bool next,
               KeyFramePosition* out);

} // namespace engine
