// The file operator of the old stream: "TQPT" blocks (8-byte header with the
// content length) carrying an MPEG-4 elementary stream, and 00 00 01 F0
// audio frames between them. Key frames start a video object; their time
// comes from the group-of-VOP time code, so entry times hold no date.
#pragma once

#include "engine/core/source/file_operator.h"

namespace engine {

class OldStreamOperation : public IFileOperator
{
  public:
    int f_CreateIndex(const char* path, std::uint32_t start, std::vector<PLAY_INDEX_ENTRY>& list,
                      std::uint32_t* frames, std::uint32_t* begin, std::uint32_t* end,
                      std::uint64_t* data_end, int kind) override;
    std::int64_t f_GetFrameOffset(PlayFileHandle file, std::uint32_t number, std::uint64_t start,
                                  std::uint32_t wanted, int kind) override;
    void f_GetTimeRange(PlayFileHandle, std::uint32_t*, std::uint32_t*, std::uint32_t*, int) override {}
};

// A time code (hours, minutes, seconds) packed with each field one higher.
std::uint32_t PackTimeCode(std::uint32_t hours, std::uint32_t minutes, std::uint32_t seconds);
// The time code `seconds` later, within the day, packed the same way.
std::uint32_t AdvanceTimeCode(std::uint32_t packed, std::uint32_t seconds);

} // namespace engine
