/*
 * Splits a byte stream that arrives in chunks of any size into frame records. InputData first
 * moves any held tail to the buffer start. It then either finishes a frame still missing bytes in
 * CompleteHeldFrame, or runs Scan over the chunk, or over the held tail with the chunk appended.
 * Scan slides the sync word until CheckSync matches, lets ParseHeader take a record and set the
 * bytes still missing, steps over them, and lets CheckTrailer decide. Records move from the free
 * list to the record in hand and on to the filled list, and every InputData recycles them all.
 */
#include "engine/core/parse/stream_parser.h"

#include <cstring>

namespace engine {
namespace {

// PrefetchAhead asks for one address per step of this size, so each memory line of the window is
// requested once.
constexpr std::size_t kCacheLine = 64;
// How far ahead of the read position PrefetchAhead keeps lines requested; at the end of a region
// the window stops at the region end.
constexpr std::size_t kPrefetchDistance = 8192;

} // namespace

StreamParser::StreamParser(std::uint8_t* buffer) : buffer_(buffer), read_(buffer)
{
    // Starts the sync word with no bytes read, so the first match needs four bytes of real input.
    ResetSync();
}

StreamParser::~StreamParser()
{
    ReleaseInHand();
}

HeaderResult StreamParser::ParseHeader()
{
    return HeaderResult::kFrame;
}

TrailerResult StreamParser::CheckTrailer()
{
    return TrailerResult::kPass;
}

int StreamParser::InputData(std::uint8_t* bytes, int count)
{
    // Rejected before any state changes, so held bytes and a frame in hand stay as they were.
    if (!bytes || count <= 0)
        return -1;
    const std::uint32_t size = std::uint32_t(count);
    // Written so neither sum can overflow: with held_ 1,000,000 and count 30,000, the test is
    // 1,000,000 > 1,028,196 − 30,000 = 998,196, so everything is dropped.
    if (size > kBufferSize || held_ > kBufferSize - size) {
        DropAll(); // the new bytes go too
        return 0;
    }
    // A tail that HoldFrom left in place, or appended behind a delivered frame, sits at read_; it
    // moves to the buffer start, where KeepSpanningFrame already pointed the record's pointers.
    if (read_ != buffer_) {
        std::memmove(buffer_, read_, held_);
        read_ = buffer_;
    }
    // Records handed out by the last call go back to the free list here, so they stay usable only
    // until this point.
    frames_.RecycleAll();
    ResetSync();
    // A frame that spans chunks is finished before any scanning; the held bytes are that frame's
    // start.
    if (missing_ > 0)
        return CompleteHeldFrame(bytes, size);
    // A held tail, such as a partial sync word or a header, is scanned together with the new
    // bytes, so the chunk is copied behind it; without a tail the caller's bytes are scanned where
    // they lie.
    if (held_ > 0) {
        AppendToBuffer(bytes, size);
        BeginRegion(buffer_, held_);
    } else {
        BeginRegion(bytes, size);
    }
    return Scan();
}

TQ_FRAME_INFO* StreamParser::GetNextFrame()
{
    // The record goes back on the free list at once, but in this file the free list is drawn on
    // only while scanning, so its contents stay readable until the next InputData or Reset.
    TQ_FRAME_INFO* record = frames_.TakeFilled();
    if (!record)
        return nullptr;
    frames_.PutFree(record);
    last_ = record;
    return record;
}

TQ_FRAME_INFO* StreamParser::GetNextKeyFrame()
{
    // Filled records ahead of the first key frame are discarded on the way.
    while (TQ_FRAME_INFO* record = frames_.TakeFilled()) {
        frames_.PutFree(record);
        if (record->nSubType == kKeyFrame) {
            last_ = record;
            return record;
        }
    }
    return nullptr;
}

int StreamParser::Reset(std::uint32_t code)
{
    switch (code) {
    case kResetKeep:
        break;
    case kResetPause:
        pause_ = true;
        break;
    case kResetResume:
        pause_ = false;
        break;
    default:
        // Any other code empties the parser: held bytes, a frame being assembled, all records and
        // the key-frame flag.
        read_ = buffer_;
        left_ = held_ = missing_ = 0;
        frames_.RecycleAll();
        spare_counter_ = 0;
        key_frame_flag_ = false;
        ReleaseInHand();
        break;
    }
    // Called for every code, including those that only change the pause flag.
    OnReset(code);
    return 0;
}

void StreamParser::Advance(std::uint32_t n)
{
    // Clamped so a form asking for too much stops at the region end; asking for 10 with 6 left
    // moves 6.
    if (n > left_)
        n = left_;
    read_ += n;
    left_ -= n;
}

TQ_FRAME_INFO* StreamParser::TakeRecordInHand()
{
    ReleaseInHand();
    // Any record still in hand goes back to the free list first, so at most one record is in hand.
    in_hand_ = frames_.TakeFree();
    deliver_in_hand_ = true;
    return in_hand_;
}

TQ_FRAME_INFO& StreamParser::TakeFrameBehindHeader(std::uint32_t header_size, std::uint32_t content_length)
{
    TQ_FRAME_INFO& frame = *TakeRecordInHand();
    frame.pHeader = frame_start_;
    frame.pContent = frame_start_ + header_size;
    frame.nContentLength = content_length;
    frame.nFrameLength = header_size + content_length;
    SetMissing(content_length);
    // The read position already stands 4 bytes in, behind the sync word, so a 12-byte header moves
    // it 8 bytes, to the content start.
    Advance(header_size - 4);
    return frame;
}

bool StreamParser::PeekFromFrameStart(std::size_t offset, std::uint8_t* out, std::size_t n) const
{
    // area covers the frame's contiguous bytes; after covers the next chunk's bytes, which are set
    // only while CompleteHeldFrame tests the trailer of a frame assembled in the buffer.
    const std::size_t area = std::size_t(frame_area_end_ - frame_start_);
    const std::size_t after = after_start_ ? std::size_t(after_end_ - after_start_) : 0;
    // Tested in this order so that offset + n cannot overflow.
    if (offset > area + after || n > area + after - offset)
        return false;
    if (offset + n <= area) {
        std::memcpy(out, frame_start_ + offset, n);
        return true;
    }
    // Split across the buffer and the chunk: with area 30, offset 28 and n 4, out gets frame bytes
    // 28 and 29, then chunk bytes 0 and 1.
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t pos = offset + i;
        out[i] = pos < area ? frame_start_[pos] : after_start_[pos - area];
    }
    return true;
}

std::uint8_t* StreamParser::FrameByte(std::size_t offset) const
{
    // Only bytes contiguous with the frame start qualify; bytes in the following chunk give null.
    return offset < std::size_t(frame_area_end_ - frame_start_) ? frame_start_ + offset : nullptr;
}

bool StreamParser::ConsumeIntoSync()
{
    if (left_ == 0)
        return false;
    ShiftIntoSync(*read_);
    ++read_;
    --left_;
    return true;
}

TrailerResult StreamParser::CheckStartCodeFollows()
{
    for (int i = 0; i < 4; ++i) {
        // Running out of input counts as a pass, since nothing contradicts the frame end yet.
        if (!ConsumeIntoSync())
            return TrailerResult::kPass;
        const std::uint8_t byte = std::uint8_t(sync_);
        // Bytes 1 and 2 must be zero and byte 3 must be one; after the fourth byte the whole word,
        // 00 00 01 xx, goes to CheckSync.
        const bool fits = i < 2 ? byte == 0x00 : i == 2 ? byte == 0x01 : CheckSync(sync_);
        if (!fits)
            return TrailerResult::kFail;
    }
    return TrailerResult::kPass;
}

void StreamParser::ResetSync()
{
    // All ones, so no byte value from before the reset stays in the word.
    sync_ = 0xFFFFFFFFu;
    sync_bytes_ = 0;
}

void StreamParser::ShiftIntoSync(std::uint8_t byte)
{
    sync_ = (sync_ << 8) | byte;
    // Saturates at 4: Scan trusts the word only once four real bytes went in, and keeps this many
    // bytes when a chunk runs out.
    if (sync_bytes_ < 4)
        ++sync_bytes_;
}

void StreamParser::BeginRegion(std::uint8_t* start, std::uint32_t size)
{
    region_start_ = start;
    region_end_ = start + size;
    read_ = start;
    left_ = size;
    prefetched_ = 0;
}

// The scan reads a frame only at its header and its end, one memory line
// each, found one after the other: asking for the lines ahead lets memory
// stream the region in instead of keeping the scan waiting at every frame.
void StreamParser::PrefetchAhead()
{
    const std::size_t size = std::size_t(region_end_ - region_start_);
    const std::size_t at = std::size_t(read_ - region_start_);
    // The window ends kPrefetchDistance past the read position or at the region end: reading at
    // 100 in a 20,000-byte region asks for lines up to offset 8292.
    const std::size_t until = size - at > kPrefetchDistance ? at + kPrefetchDistance : size;
    // After the read position jumps forward, lines behind it are not asked for.
    if (prefetched_ < at)
        prefetched_ = at;
    for (; prefetched_ < until; prefetched_ += kCacheLine)
        __builtin_prefetch(region_start_ + prefetched_);
}

void StreamParser::ReleaseInHand()
{
    if (in_hand_)
        frames_.PutFree(in_hand_);
    in_hand_ = nullptr;
    // Resets to delivering, so StepOverWithoutRecord affects only the frame it was called for.
    deliver_in_hand_ = true;
}

void StreamParser::Deliver()
{
    // A frame stepped over without a record goes back to the free list instead of reaching the
    // consumer.
    if (deliver_in_hand_)
        frames_.PutFilled(in_hand_);
    else
        frames_.PutFree(in_hand_);
    in_hand_ = nullptr;
    deliver_in_hand_ = true;
}

int StreamParser::DropAll()
{
    ReleaseInHand();
    missing_ = 0;
    held_ = 0;
    read_ = buffer_;
    left_ = 0;
    return Answer();
}

bool StreamParser::AppendToBuffer(const std::uint8_t* bytes, std::uint32_t size)
{
    // False when the buffer cannot take the bytes, with held_ unchanged; written so held_ + size
    // cannot overflow.
    if (held_ > kBufferSize || size > kBufferSize - held_)
        return false;
    std::memcpy(buffer_ + held_, bytes, size);
    held_ += size;
    return true;
}

bool StreamParser::HoldFrom(std::uint8_t* from)
{
    // Keeping the sync bytes behind read_ can point before the region; the held bytes start no
    // earlier than it.
    if (from < region_start_)
        from = region_start_;
    const std::uint32_t size = std::uint32_t(region_end_ - from);
    if (region_start_ == buffer_) {
        // Already in the buffer: held where it stands, moved down by the next input.
        read_ = from;
        held_ = size;
        return true;
    }
    // Appended behind what is held, so a frame just completed in the buffer, which delivered
    // records point into, is not overwritten; only the new bytes count as held.
    const std::uint32_t used = held_;
    if (!AppendToBuffer(from, size))
        return false;
    read_ = buffer_ + used;
    held_ = size;
    return true;
}

int StreamParser::KeepFrom(std::uint8_t* from)
{
    missing_ = 0;
    if (!HoldFrom(from))
        return DropAll();
    return Answer();
}

int StreamParser::KeepSpanningFrame()
{
    std::uint8_t* from = frame_start_;
    // Pointers as they will stand once the next input moved the frame to the buffer start.
    for (std::uint8_t** pointer : {&in_hand_->pHeader, &in_hand_->pContent}) {
        // Only pointers into the held range move: a pContent at from + 24 becomes buffer_ + 24.
        if (*pointer && *pointer >= from && *pointer <= region_end_)
            *pointer = buffer_ + (*pointer - from);
    }
    // The left_ bytes from the header end to the chunk end are here; for example, 1000 missing
    // with 300 here leaves 700 for later input.
    missing_ -= left_;
    if (!HoldFrom(from))
        return DropAll();
    return Answer();
}

int StreamParser::CompleteHeldFrame(std::uint8_t* bytes, std::uint32_t count)
{
    // The whole chunk is frame body: it is appended and the count still missing shrinks.
    if (count < missing_) {
        AppendToBuffer(bytes, count);
        missing_ -= count;
        return Answer();
    }
    // Without a record there is nothing to complete, so the held bytes and this whole chunk are
    // dropped.
    if (!in_hand_) {
        missing_ = 0;
        held_ = 0;
        return Answer();
    }
    const std::uint32_t rest = missing_;
    missing_ = 0;
    // Only the frame's remaining bytes go into the buffer, so the whole frame lies at its start
    // and its trailer can be tested in place.
    AppendToBuffer(bytes, rest);
    frame_start_ = buffer_;
    frame_area_end_ = buffer_ + held_;
    // The bytes behind the frame are still in the caller's chunk; PeekFromFrameStart reaches them
    // through these two pointers.
    after_start_ = bytes + rest;
    after_end_ = bytes + count;
    // The region is the rest of the chunk, so after a pass the scan goes on there without copying
    // it.
    BeginRegion(bytes + rest, count - rest);
    const TrailerResult trailer = CheckTrailer();
    after_start_ = after_end_ = nullptr;
    if (trailer == TrailerResult::kPass) {
        Deliver();
        return Scan();
    }
    // The rest of the chunk joins the frame so that its body can be scanned again.
    AppendToBuffer(bytes + rest, count - rest);
    BeginRegion(buffer_, held_);
    ResetSync();
    // The whole buffer, frame and rest of the chunk, is held, and the frame is parsed from its
    // start when more input has come.
    if (trailer == TrailerResult::kNeedMore) {
        ReleaseInHand();
        return KeepFrom(buffer_);
    }
    // A failed frame is delivered empty and the scan restarts behind its header, inside its body,
    // so a sync word among the bytes it claimed is still found.
    in_hand_->nContentLength = 0;
    Deliver();
    Advance(header_end_offset_);
    return Scan();
}

int StreamParser::Scan()
{
    for (;;) {
        PrefetchAhead();
        // Too few bytes to scan: they are kept, together with the sync bytes already read behind
        // read_, and joined with the next chunk.
        if (left_ > 0 && left_ < kMinScan)
            return KeepFrom(read_ - sync_bytes_);
        if (left_ >= kMinScan) {
            // A word already matched, as CheckStartCodeFollows leaves it, is used without reading
            // further.
            while (left_ > 0 && !(sync_bytes_ == 4 && CheckSync(sync_))) {
                ShiftIntoSync(*read_);
                ++read_;
                --left_;
            }
        }
        // No match in the chunk: up to four bytes of the word are kept, so a sync word split two
        // and two across chunks is still found.
        if (left_ == 0)
            return KeepFrom(read_ - sync_bytes_);

        frame_start_ = read_ - 4;
        frame_area_end_ = region_end_;
        after_start_ = after_end_ = nullptr;
        const HeaderResult header = ParseHeader();
        if (header == HeaderResult::kNeedMore) {
            ReleaseInHand();
            return KeepFrom(frame_start_);
        }
        // A form may answer kFrame without taking a record; that is handled as a skip. Scanning
        // resumes from wherever ParseHeader left read_, with a fresh word, so the matched magic
        // behind it is not matched again.
        if (header == HeaderResult::kSkip || !in_hand_) {
            ReleaseInHand();
            missing_ = 0;
            ResetSync();
            continue;
        }
        // Saved for CompleteHeldFrame, which restarts a failed frame behind its header in the
        // buffer.
        header_end_offset_ = std::uint32_t(read_ - frame_start_);
        if (missing_ > left_) {
            // kMaxFrameRemainder is half of kBufferSize.
            if (missing_ < kMaxFrameRemainder)
                return KeepSpanningFrame();
            // Never assembled: an empty record, and the scan goes on behind its header.
            in_hand_->nContentLength = 0;
            Deliver();
            missing_ = 0;
            ResetSync();
            continue;
        }
        std::uint8_t* header_end = read_;
        // read_ now stands at the frame end, where the trailer test begins.
        Advance(missing_);
        missing_ = 0;
        frame_area_end_ = region_end_;
        // Cleared so the bytes the trailer test reads through CheckStartCodeFollows build a fresh
        // word.
        ResetSync();
        const TrailerResult trailer = CheckTrailer();
        // Kept from the frame start, so the whole frame is parsed again with the next input.
        if (trailer == TrailerResult::kNeedMore) {
            ReleaseInHand();
            return KeepFrom(frame_start_);
        }
        if (trailer == TrailerResult::kFail) {
            in_hand_->nContentLength = 0;
            // The read position goes back to the header end and the content is scanned for sync
            // words; with 20 bytes stepped over, left_ grows by 20 again.
            left_ += std::uint32_t(read_ - header_end);
            read_ = header_end;
            ResetSync();
        }
        Deliver();
    }
}

} // namespace engine
