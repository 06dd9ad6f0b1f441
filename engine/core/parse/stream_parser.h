// Base of every stream parser: takes input in chunks of any size, slides a
// 32-bit word over the bytes to find frame starts, lets the form read the
// header and check the end, and keeps tails and frames that span chunks in
// its buffer. Frames wholly inside a chunk point into the caller's bytes and
// stay valid until the next InputData call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/parse/frame_info.h"
#include "engine/core/parse/frame_list.h"

namespace engine {

enum class HeaderResult {
    kFrame,    // a record is in hand and the bytes the frame still needs are set
    kNeedMore, // read the same header again when more input has come
    kSkip,     // not a frame: scanning goes on from the read position
};

enum class TrailerResult {
    kPass,
    kFail,
    kNeedMore, // the decision needs bytes behind the frame that are not here yet
};

class StreamParser
{
  public:
    // Every buffer a parser works in holds this many bytes.
    static constexpr std::uint32_t kBufferSize = 1028196;
    // A frame still needing this many bytes after its header is never assembled.
    static constexpr std::uint32_t kMaxFrameRemainder = 514098;
    // A chunk is scanned only while this many bytes are left.
    static constexpr std::uint32_t kMinScan = 16;

    static constexpr int kAnswerKeyFrameSeen = 5;

    enum ResetCode : std::uint32_t {
        kResetKeep = 2,
        kResetResume = 4,
        kResetPause = 5,
    };

    // buffer: kBufferSize bytes, owned by the caller.
    explicit StreamParser(std::uint8_t* buffer);
    virtual ~StreamParser();
    StreamParser(const StreamParser&) = delete;
    StreamParser& operator=(const StreamParser&) = delete;

    virtual bool CheckSync(std::uint32_t word) const = 0;
    virtual HeaderResult ParseHeader();
    virtual TrailerResult CheckTrailer();
    // bytes may be written: a text block gets its terminating zero in place.
    virtual int InputData(std::uint8_t* bytes, int count);
    virtual TQ_FRAME_INFO* GetNextFrame();
    virtual TQ_FRAME_INFO* GetNextKeyFrame();

    // 2 nothing, 5 pause, 4 resume, any other empties the parser.
    int Reset(std::uint32_t code);

  protected:
    // Forms with state of their own follow every reset code here.
    virtual void OnReset(std::uint32_t code) {}

    CFrameList<TQ_FRAME_INFO>& Frames() { return frames_; }
    std::uint8_t* Buffer() const { return buffer_; }
    bool PauseFlag() const { return pause_; }
    void SetKeyFrameFlag() { key_frame_flag_ = true; }
    bool KeyFrameFlag() const { return key_frame_flag_; }
    int Answer() const { return key_frame_flag_ ? kAnswerKeyFrameSeen : 0; }
    std::uint32_t& SpareCounter() { return spare_counter_; }

    // --- for ParseHeader and CheckTrailer ---
    // The frame starts with the four bytes of the matched sync word.
    std::uint8_t* FrameStart() const { return frame_start_; }
    std::uint8_t* ReadPosition() const { return read_; }
    std::uint32_t BytesLeft() const { return left_; }
    void Advance(std::uint32_t n);
    void SetMissing(std::uint32_t n) { missing_ = n; }
    // Takes a cleared record as the record in hand.
    TQ_FRAME_INFO* TakeRecordInHand();
    TQ_FRAME_INFO* RecordInHand() const { return in_hand_; }
    // For forms whose content follows a header of a fixed size: takes the
    // record, sets its pointers and lengths and steps over the header.
    TQ_FRAME_INFO& TakeFrameBehindHeader(std::uint32_t header_size, std::uint32_t content_length);
    // The frame in hand is stepped over without a record reaching the consumer.
    void StepOverWithoutRecord() { deliver_in_hand_ = false; }
    // Copies bytes at an offset from the frame start, reaching behind the
    // frame into the bytes in hand; false when they are not all here.
    bool PeekFromFrameStart(std::size_t offset, std::uint8_t* out, std::size_t n) const;
    // The byte at an offset inside the complete frame, or null.
    std::uint8_t* FrameByte(std::size_t offset) const;
    // The end test of the start-code forms: up to four bytes behind the
    // frame must begin one of the form's start codes; the end of the input
    // passes. The bytes read stay in the sync word, so the next frame is
    // found at once.
    TrailerResult CheckStartCodeFollows();

  private:
    bool ConsumeIntoSync();
    void ResetSync();
    void ShiftIntoSync(std::uint8_t byte);
    void BeginRegion(std::uint8_t* start, std::uint32_t size);
    void ReleaseInHand();
    void Deliver();
    int DropAll();
    int KeepFrom(std::uint8_t* from);
    int KeepSpanningFrame();
    bool AppendToBuffer(const std::uint8_t* bytes, std::uint32_t size);
    bool HoldFrom(std::uint8_t* from);
    int CompleteHeldFrame(std::uint8_t* bytes, std::uint32_t count);
    int Scan();
    void PrefetchAhead();

    CFrameList<TQ_FRAME_INFO> frames_;
    TQ_FRAME_INFO* in_hand_ = nullptr;
    TQ_FRAME_INFO* last_ = nullptr;
    bool deliver_in_hand_ = true;
    std::uint8_t* const buffer_;
    std::uint8_t* read_;
    std::uint32_t sync_ = 0;
    std::uint32_t sync_bytes_ = 0; // bytes of the sync word actually read since its reset
    std::uint32_t missing_ = 0;
    std::uint32_t held_ = 0;
    std::uint32_t left_ = 0;
    bool key_frame_flag_ = false;
    bool pause_ = false;
    std::uint32_t spare_counter_ = 0;

    // The memory being scanned (the caller's chunk or the buffer).
    std::uint8_t* region_start_ = nullptr;
    std::uint8_t* region_end_ = nullptr;
    // Offset in the region up to which its cache lines were asked for.
    std::size_t prefetched_ = 0;
    // The frame in hand: its start, the end of the bytes contiguous with it,
    // the bytes that follow those, and where its header ended.
    std::uint8_t* frame_start_ = nullptr;
    std::uint8_t* frame_area_end_ = nullptr;
    const std::uint8_t* after_start_ = nullptr;
    const std::uint8_t* after_end_ = nullptr;
    std::uint32_t header_end_offset_ = 0;
};

} // namespace engine
