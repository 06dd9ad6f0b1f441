// The file operator of the recorder's start-code stream (00 00 01 FA..FD):
// 16-byte frame headers with the packed time at bytes 8..11.
#pragma once

#include "engine/core/source/file_operator.h"

namespace engine {

class NewStreamFileOpr : public IFileOperator
{
  public:
    int f_CreateIndex(const char* path, std::uint32_t start, std::vector<PLAY_INDEX_ENTRY>& list,
                      std::uint32_t* frames, std::uint32_t* begin, std::uint32_t* end,
                      std::uint64_t* data_end, int kind) override;
    std::int64_t f_GetFrameOffset(PlayFileHandle file, std::uint32_t number, std::uint64_t start,
                                  std::uint32_t wanted, int kind) override;
    void f_GetTimeRange(PlayFileHandle file, std::uint32_t* frames, std::uint32_t* begin, std::uint32_t* end,
                        int kind) override;
};

} // namespace engine
