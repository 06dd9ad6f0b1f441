#include "engine/core/source/scanned_index.h"

#include <algorithm>

#include "engine/core/source/packed_clock.h"

namespace engine {

std::uint32_t CloseScannedIndex(std::vector<PLAY_INDEX_ENTRY>& list, std::uint32_t counted,
                                std::uint64_t data_end, std::uint32_t* frames, std::uint32_t* begin)
{
    const PLAY_INDEX_ENTRY last = list.back();
    const std::int64_t tail_frames = std::int64_t(counted) - std::int64_t(last.frame_number);
    // A stream may state a frame rate of 0; one frame a second is assumed then.
    const std::int64_t rate = std::max<std::uint32_t>(last.frame_rate, 1);
    const std::uint32_t end_time = PackedAddSeconds(last.time, tail_frames / rate);
    *begin = list.front().time;
    list.push_back({std::uint32_t(data_end), 0, counted, 0, end_time});
    *frames = counted;
    return end_time;
}

} // namespace engine
