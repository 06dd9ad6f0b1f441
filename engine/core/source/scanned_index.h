// The common ending of an index scan: the end time from the last key frame
// and the frames after it, and a closing entry at the data end.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/source/index_blob.h"

namespace engine {

// Answers the packed end time; adds the closing entry and writes the frame
// count and begin time. The list must hold entries.
std::uint32_t CloseScannedIndex(std::vector<PLAY_INDEX_ENTRY>& list, std::uint32_t counted,
                                std::uint64_t data_end, std::uint32_t* frames, std::uint32_t* begin);

} // namespace engine
