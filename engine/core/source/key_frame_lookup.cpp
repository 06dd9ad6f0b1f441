/*
 * Answers lookups on a key-frame index by a linear scan. KeyOf turns an entry into a comparable
 * key: its frame number, its milliseconds from the index begin time, or its offset. ScanIndex
 * finds the entry bracketing a value by that key, and the time and key-frame functions build on
 * that entry. Times between key frames are interpolated linearly by frame number.
 */
#include "engine/core/source/key_frame_lookup.h"

#include "engine/core/source/packed_clock.h"

namespace engine {
namespace {

std::uint64_t KeyOf(const PLAY_INDEX& index, std::size_t i, IndexKey key)
{
    const PLAY_INDEX_ENTRY& e = index.entries[i];
    switch (key) {
    case IndexKey::kFrameNumber:
        return e.frame_number;
    case IndexKey::kMilliseconds:
        // Whole seconds scaled to milliseconds, so time keys step by 1000.
        return std::uint64_t(PackedSecondsBetween(index.begin_time, e.time)) * 1000;
    case IndexKey::kOffset:
        return e.offset;
    }
    return 0;
}

} // namespace

std::size_t ScanIndex(const PLAY_INDEX& index, std::uint64_t v, IndexKey key)
{
    const std::size_t n = index.entries.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (KeyOf(index, i, key) <= v && v < KeyOf(index, i + 1, key))
            return i;
    }
    // Also the answer for a value below the first entry's key.
    return n - 1;
}

std::uint32_t SecondsOfEntry(const PLAY_INDEX& index, std::size_t i)
{
    // An index past the end is clamped to the last entry.
    if (i >= index.entries.size())
        i = index.entries.size() - 1;
    return PackedSecondsBetween(index.begin_time, index.entries[i].time);
}

std::uint32_t TimeOfFrame(const PLAY_INDEX& index, std::uint32_t duration, std::uint32_t f)
{
    const std::size_t n = index.entries.size();
    if (n == 0)
        return 0;
    const std::size_t i = ScanIndex(index, f, IndexKey::kFrameNumber);
    const PLAY_INDEX_ENTRY& e = index.entries[i];
    // A frame exactly at the last key frame takes the whole duration, or 0 when that entry is the
    // only one.
    if (i == n - 1 && f == e.frame_number)
        return n > 1 ? duration : 0;
    // Frames after the last key frame share the time left up to end_time. Example: key frame 100
    // at 40 s, end_time 10 s later, total_frames 151: frames_after is 50, so frame 125 gives 40 +
    // 10 * 25 / 50 = 45.
    if (i == n - 1 && f > e.frame_number && index.total_frames > 0 && f <= index.total_frames - 1) {
        const double tail = PackedSecondsBetween(e.time, index.end_time);
        const double frames_after = double(index.total_frames) - e.frame_number - 1; // at least f - frame
        return std::uint32_t(SecondsOfEntry(index, i) + tail * (f - e.frame_number) / frames_after);
    }
    // Example: entries at frame 0 (0 s) and frame 50 (2 s) put frame 25 at 1 s.
    if (i < n - 1) {
        const PLAY_INDEX_ENTRY& next = index.entries[i + 1];
        const double span = PackedSecondsBetween(e.time, next.time);
        const double frames = double(next.frame_number) - e.frame_number;
        return std::uint32_t(SecondsOfEntry(index, i) + span * (f - e.frame_number) / frames);
    }
    // Any other frame that lands on the last entry, such as one past total_frames - 1, takes the
    // whole duration.
    return duration;
}

std::uint32_t TimeOfOffset(const PLAY_INDEX& index, std::uint32_t duration, std::uint64_t offset)
{
    if (index.entries.empty())
        return 0;
    const std::size_t i = ScanIndex(index, offset, IndexKey::kOffset);
    // An offset in the last entry, or before the first, counts as the whole duration.
    return i + 1 < index.entries.size() ? SecondsOfEntry(index, i) : duration;
}

int KeyFrameAt(const PLAY_INDEX& index, std::uint32_t v, std::uint32_t type, bool next, KeyFramePosition* out)
{
    if (index.entries.empty())
        return 0;
    IndexKey key;
    if (type == kByFrameNumber) {
        // Frame numbers past total_frames fail; a time has no upper check and falls into the last
        // entry.
        if (v > index.total_frames)
            return 0;
        key = IndexKey::kFrameNumber;
    } else if (type == kByTime) {
        key = IndexKey::kMilliseconds;
    } else {
        return 1;
    }
    std::size_t i = ScanIndex(index, v, key);
    // next moves one entry on; from the last entry there is none and the call fails.
    if (next && ++i >= index.entries.size())
        return 0;
    const PLAY_INDEX_ENTRY& e = index.entries[i];
    if (out != nullptr)
        *out = {e.offset, e.frame_number, SecondsOfEntry(index, i) * 1000, e.frame_rate};
    return 1;
}

} // namespace engine
