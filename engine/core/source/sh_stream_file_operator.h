// The file operator of the 00 00 01 F2 packet stream: fixed 1040-byte video
// packets whose headers carry the time in seconds since 1970 (UTC).
#pragma once

#include "engine/core/source/file_operator.h"

namespace engine {

class ShStreamFileOpr : public IndexOnlyFileOperator
{
  public:
    int f_CreateIndex(const char* path, std::uint32_t start, std::vector<PLAY_INDEX_ENTRY>& list,
                      std::uint32_t* frames, std::uint32_t* begin, std::uint32_t* end,
                      std::uint64_t* data_end, int kind) override;
};

// The packed form of a packet time: UTC fields with hour, minute and second
// each stored one higher.
std::uint32_t PackShStreamTime(std::uint32_t seconds_since_1970);

} // namespace engine
