// A file operator answers, for one stream form, the key-frame index of a
// whole recording, the byte position of a frame and the recording's time
// range. The data source keeps one of each and picks one by the source
// format code that its form is indexed under (stream_forms.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/files/play_file.h"
#include "engine/core/source/index_blob.h"

namespace engine {

enum CreateIndexResult : int {
    kIndexBuilt = 0,
    kIndexNone = 1,
    kIndexShortCardIndex = -1,
};

class IFileOperator
{
  public:
    virtual ~IFileOperator() = default;

    // frames, begin and end are written by the build; data_end is read and
    // may be moved back to where the data really ends.
    virtual int f_CreateIndex(const char* path, std::uint32_t start, std::vector<PLAY_INDEX_ENTRY>& list,
                              std::uint32_t* frames, std::uint32_t* begin, std::uint32_t* end,
                              std::uint64_t* data_end, int kind) = 0;
    // The offset right behind frame `wanted`, walking from a key frame at
    // `start` whose number is `number`.
    virtual std::int64_t f_GetFrameOffset(PlayFileHandle file, std::uint32_t number, std::uint64_t start,
                                          std::uint32_t wanted, int kind) = 0;
    // A stopped operator answers "no index" to every later build until a
    // new build arms it again.
    void f_StopIndex() { running_.store(false); }
    void ArmIndex() { running_.store(true); }
    virtual void f_GetTimeRange(PlayFileHandle file, std::uint32_t* frames, std::uint32_t* begin,
                                std::uint32_t* end, int kind) = 0;

  protected:
    bool Running() const { return running_.load(); }

    std::atomic<bool> running_{true};
};

// A form whose frames cannot be walked and whose times are not read ahead:
// only the index build is its own.
class IndexOnlyFileOperator : public IFileOperator
{
  public:
    std::int64_t f_GetFrameOffset(PlayFileHandle, std::uint32_t, std::uint64_t, std::uint32_t, int) override
    {
        return -1;
    }
    void f_GetTimeRange(PlayFileHandle, std::uint32_t*, std::uint32_t*, std::uint32_t*, int) override {}
};

// Any other form (ASF, MPEG-4 elementary): no index either.
class StandardStreamFirOpr : public IndexOnlyFileOperator
{
  public:
    int f_CreateIndex(const char*, std::uint32_t, std::vector<PLAY_INDEX_ENTRY>&, std::uint32_t*,
                      std::uint32_t*, std::uint32_t*, std::uint64_t*, int) override
    {
        return kIndexNone;
    }
};

// The operator of a source format code, kFormatNewStream to kFormatTqav; none
// for any other code.
std::unique_ptr<IFileOperator> MakeFileOperator(std::uint32_t format);

} // namespace engine
