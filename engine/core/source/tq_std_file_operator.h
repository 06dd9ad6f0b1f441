// The file operator of TQAV recordings: the key-frame index comes from the
// recorder's TQII side index, from a memory card's frame-index file, or
// from a scan of the frames.
#pragma once

#include <string>

#include "engine/core/source/file_operator.h"

namespace engine {

class TQSTDStreamFileOpr : public IFileOperator
{
  public:
    int f_CreateIndex(const char* path, std::uint32_t start, std::vector<PLAY_INDEX_ENTRY>& list,
                      std::uint32_t* frames, std::uint32_t* begin, std::uint32_t* end,
                      std::uint64_t* data_end, int kind) override;
    std::int64_t f_GetFrameOffset(PlayFileHandle file, std::uint32_t number, std::uint64_t start,
                                  std::uint32_t wanted, int kind) override;
    void f_GetTimeRange(PlayFileHandle file, std::uint32_t* frames, std::uint32_t* begin, std::uint32_t* end,
                        int kind) override;

  private:
    // Each answers a CreateIndexResult, or kTrySideIndexScan to fall through.
    int ReadCardIndex(const char* path, std::vector<PLAY_INDEX_ENTRY>& list, int kind);
    int ReadSideIndex(PlayFileHandle recording, const std::string& side_path,
                      std::vector<PLAY_INDEX_ENTRY>& list, int kind);
    int Scan(PlayFileHandle recording, std::uint32_t start, std::vector<PLAY_INDEX_ENTRY>& list,
             std::uint32_t* frames, std::uint32_t* begin, std::uint64_t* data_end, int kind);
};

constexpr int kTrySideIndexScan = 2;

// The recording path with its first "tqv" replaced by "idx" and cut there;
// empty when the path holds no "tqv".
std::string TqiiSidePath(const char* recording_path);

} // namespace engine
