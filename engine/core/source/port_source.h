// CPortSource: where a port's bytes come from. A recording file read
// through the file access layer, with its key-frame index built on an index
// thread or handed in as a blob; or a stream pushed by the caller into a
// ring buffer. The player reads it and moves its read position.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/files/play_file.h"
#include "engine/core/source/file_operator.h"
#include "engine/core/source/index_blob.h"
#include "engine/core/source/key_frame_lookup.h"
#include "engine/core/source/stream_ring.h"

namespace engine {

class CPortSource
{
  public:
    // Called with 1 when an index is in place, 0 when a build failed. It
    // runs on the index thread, or inside OpenFile for a handed-in index.
    using FileRefNotice = std::function<void(std::uint32_t index_ready)>;

    static constexpr std::uint32_t kPathCapacity = 516;
    static constexpr std::uint32_t kReadChunk = 262144;
    static constexpr std::uint32_t kOpened = 3;

    explicit CPortSource(FileRefNotice notice = nullptr);
    ~CPortSource();
    CPortSource(const CPortSource&) = delete;
    CPortSource& operator=(const CPortSource&) = delete;

    // kOpened, or 0.
    int OpenFile(const char* path);
    int Close();
    // Ends a running index build early and waits for its thread.
    void EndIndexBuild();

    int OpenStream(std::uint32_t size);
    int Input(const std::uint8_t* data, std::uint32_t length);
    int CloseStream();
    std::uint32_t RingSize() const;
    std::uint32_t RingFill() const;
    int ResetRing();

    // Bytes read; 0 at the end; -1 when positioning fails; -3 for no source.
    // A stream's bytes are counted in *taken (when given) as they leave the
    // ring, under its lock (StreamRing::Read).
    std::int64_t Read(std::uint8_t* buffer, std::uint32_t length,
                      std::atomic<std::uint32_t>* taken = nullptr);
    std::uint32_t ReadLimited(std::uint8_t* buffer);
    void SetReadLimit(std::uint64_t value);
    void RewindToData();
    void SetPositionByRatio(float r);
    void PositionForRatio(float r, std::uint32_t* out) const;
    int RatioOfBytes(std::uint32_t n, float* out) const;
    std::uint32_t GetDuration() const;
    std::uint32_t GetTotalFrames() const;
    bool IsIndexReady() const { return index_ready_.load(); }
    // The file's index build ended without an index: none comes for this open.
    bool IndexBuildFailed() const { return index_failed_.load(); }
    int GetFileTimeRange(std::uint8_t* buffer, std::uint32_t length) const;

    int GetKeyFramePos(std::uint32_t v, std::uint32_t type, KeyFramePosition* out) const;
    int GetNextKeyFramePos(std::uint32_t v, std::uint32_t type, KeyFramePosition* out) const;
    // The player's seeks; each answers the entry index or -1.
    int SeekToKeyFrame(std::uint32_t f);
    int SeekToKeyFrameStrict(std::uint32_t f);
    int AlignToKeyFrame();
    void SeekToEntry(std::uint32_t i);
    std::uint64_t SeekToEntryEnd(std::uint32_t i);
    std::uint32_t SecondsOfEntry(std::uint32_t i) const;
    std::uint64_t OffsetOfFrame(std::uint32_t f);
    std::uint32_t TimeOfFrame(std::uint32_t f) const;
    std::uint32_t TimeOfReadPosition() const;

    int GetRefValue(std::uint8_t* buffer, std::uint32_t* length) const;
    int SetRefValue(const std::uint8_t* blob, std::int32_t length);

    std::uint64_t ReadPosition() const { return read_position_.load(); }
    std::uint64_t DataLength() const { return data_length_.load(); }
    std::uint32_t DataStart() const;
    std::uint32_t Format() const { return format_; }
    int AccessKind() const { return access_kind_; }
    std::uint32_t FramesPerIndexEntry() const { return frames_per_entry_.load(); }

  private:
    bool UseHandedInIndex(std::uint32_t file_size);
    bool DetectFormat(bool* avi);
    void ReadAviIndex(std::uint32_t riff_at, const std::uint8_t* scanned, std::uint32_t scanned_length);
    void StartIndexThread();
    void BuildIndex();
    void ClearIndex();
    void ComputeDuration();
    bool IsStream() const { return access_kind_ == kPlayFileStream; }
    IFileOperator* OperatorFor(std::uint32_t format);

    FileRefNotice notice_;
    PlayFileHandle file_ = nullptr;
    char path_[kPathCapacity] = {};
    std::atomic<std::uint32_t> duration_{0};
    std::atomic<std::uint64_t> read_position_{0};
    std::atomic<std::uint64_t> data_length_{0};
    std::atomic<std::uint64_t> read_limit_{0};

    // The index and the file's times: written by the index thread, read by
    // the player and the exported functions.
    mutable std::mutex index_lock_;
    PLAY_INDEX index_{};
    std::atomic<bool> index_ready_{false};
    // Set before the failure notice, so that a caller who does not see it
    // yet is told by the notice.
    std::atomic<bool> index_failed_{false};

    std::array<std::unique_ptr<IFileOperator>, kFormatCount - 1> operators_; // by source format code
    IFileOperator* current_;
    StreamRing ring_;
    int access_kind_ = -1;
    std::uint32_t format_ = kFormatUnknown;
    std::thread index_thread_;
    std::atomic<std::uint32_t> frames_per_entry_{25};
};

} // namespace engine
