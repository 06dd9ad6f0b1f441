// The key-frame index of a port's source: its build on the index thread,
// the lookups and seeks over it, and the index blob.
#include <cstring>

#include "engine/core/source/port_source.h"

namespace engine {

void CPortSource::StartIndexThread()
{
    // The failure flag is cleared first, so a caller does not read the failure of an earlier open
    // while this build runs.
    index_failed_.store(false);
    // The close of an open that failed on this source stopped the operator.
    current_->ArmIndex();
    // The thread uses this source's fields; EndIndexBuild, called by Close and the destructor,
    // joins it.
    index_thread_ = std::thread([this] { BuildIndex(); });
}

void CPortSource::BuildIndex()
{
    std::vector<PLAY_INDEX_ENTRY> entries;
    std::uint32_t frames, begin, end;
    std::uint32_t data_start;
    {
        std::lock_guard<std::mutex> guard(index_lock_);
        frames = index_.total_frames;
        begin = index_.begin_time;
        end = index_.end_time;
        data_start = index_.data_start;
    }
    // The operator can move the data end through the pointer, but the stored length is replaced
    // only when the build succeeds.
    std::uint64_t data_end = data_length_.load();
    int result = kIndexNone;
    try {
        result = current_->f_CreateIndex(path_, data_start, entries, &frames, &begin, &end, &data_end,
                                         access_kind_);
    } catch (...) {
        // Out of memory on the way: the build failed, and an exception
        // leaving this thread would end the host's process.
    }
    // An empty list is no index, whatever the operator answered.
    if (result != kIndexBuilt || begin == 0 || entries.empty()) {
        ClearIndex();
        index_failed_.store(true);
        if (notice_)
            notice_(0); // a caller waiting for the index can go on
        return;
    }
    {
        // Entries are swapped in under the lock. The ready flag is set only after the length and
        // duration, so a reader that sees the index ready finds all three in place.
        std::lock_guard<std::mutex> guard(index_lock_);
        index_.entries.swap(entries);
        index_.total_frames = frames;
        index_.begin_time = begin;
        index_.end_time = end;
    }
    data_length_.store(data_end);
    ComputeDuration();
    index_ready_.store(true);
    if (notice_)
        notice_(1);
}

int CPortSource::GetKeyFramePos(std::uint32_t v, std::uint32_t type, KeyFramePosition* out) const
{
    if (IsStream() || !index_ready_.load())
        return 0;
    std::lock_guard<std::mutex> guard(index_lock_);
    return KeyFrameAt(index_, v, type, false, out);
}

int CPortSource::GetNextKeyFramePos(std::uint32_t v, std::uint32_t type, KeyFramePosition* out) const
{
    if (IsStream() || !index_ready_.load())
        return 0;
    std::lock_guard<std::mutex> guard(index_lock_);
    return KeyFrameAt(index_, v, type, true, out);
}

int CPortSource::SeekToKeyFrame(std::uint32_t f)
{
    constexpr std::uint32_t kTailFrames = 49;
    std::lock_guard<std::mutex> guard(index_lock_);
    const std::size_t n = index_.entries.size();
    if (n == 0)
        return -1;
    const std::size_t i = ScanIndex(index_, f, IndexKey::kFrameNumber);
    if (i + 1 < n) {
        read_position_.store(index_.entries[i].offset);
        return int(i);
    }
    const PLAY_INDEX_ENTRY& last = index_.entries.back();
    // A frame up to 48 frames after the last entry's frame still moves the read position to that
    // entry, yet the answer stays -1. With the last entry at frame 1000, frames 1000 to 1048 move
    // it and 1049 does not.
    if (f >= last.frame_number && f < last.frame_number + kTailFrames)
        read_position_.store(last.offset);
    return -1;
}

int CPortSource::SeekToKeyFrameStrict(std::uint32_t f)
{
    if (IsStream() || !index_ready_.load())
        return -1;
    std::lock_guard<std::mutex> guard(index_lock_);
    // Unlike SeekToKeyFrame, this refuses frames at or past the total, and a landing on the last
    // entry, without moving.
    if (f >= index_.total_frames || index_.entries.empty())
        return -1;
    const std::size_t i = ScanIndex(index_, f, IndexKey::kFrameNumber);
    if (i + 1 >= index_.entries.size())
        return -1;
    read_position_.store(index_.entries[i].offset);
    return int(i);
}

int CPortSource::AlignToKeyFrame()
{
    std::lock_guard<std::mutex> guard(index_lock_);
    const std::size_t n = index_.entries.size();
    if (n == 0)
        return -1;
    const std::uint64_t position = read_position_.load();
    const std::size_t i = ScanIndex(index_, position, IndexKey::kOffset);
    const PLAY_INDEX_ENTRY& e = index_.entries[i];
    // Only the last entry is range-checked: the position must lie between its offset and the data
    // length, or nothing moves.
    if (i + 1 == n && (position < e.offset || position > data_length_.load()))
        return -1;
    read_position_.store(e.offset);
    return int(i);
}

void CPortSource::SeekToEntry(std::uint32_t i)
{
    std::lock_guard<std::mutex> guard(index_lock_);
    if (i < index_.entries.size())
        read_position_.store(index_.entries[i].offset);
}

std::uint64_t CPortSource::SeekToEntryEnd(std::uint32_t i)
{
    std::lock_guard<std::mutex> guard(index_lock_);
    if (i >= index_.entries.size())
        return 0;
    const PLAY_INDEX_ENTRY& e = index_.entries[i];
    read_position_.store(e.offset);
    // The sum is taken in 64 bits, so an offset near the 32-bit top plus a length does not wrap.
    return std::uint64_t(e.offset) + e.length;
}

std::uint32_t CPortSource::SecondsOfEntry(std::uint32_t i) const
{
    std::lock_guard<std::mutex> guard(index_lock_);
    return index_.entries.empty() ? 0 : engine::SecondsOfEntry(index_, i);
}

std::uint64_t CPortSource::OffsetOfFrame(std::uint32_t f)
{
    KeyFramePosition key{};
    // The nearest key frame by frame number comes from the index; the operator then walks the file
    // from there to frame f through the shared handle.
    if (GetKeyFramePos(f, kByFrameNumber, &key) != 1)
        return 0;
    return std::uint64_t(current_->f_GetFrameOffset(file_, key.frame_number, key.offset, f, access_kind_));
}

std::uint32_t CPortSource::TimeOfFrame(std::uint32_t f) const
{
    std::lock_guard<std::mutex> guard(index_lock_);
    return engine::TimeOfFrame(index_, duration_.load(), f);
}

std::uint32_t CPortSource::TimeOfReadPosition() const
{
    std::lock_guard<std::mutex> guard(index_lock_);
    return TimeOfOffset(index_, duration_.load(), read_position_.load());
}

int CPortSource::GetRefValue(std::uint8_t* buffer, std::uint32_t* length) const
{
    const bool file_kind = access_kind_ == kPlayFileSystem || access_kind_ == kPlayFileVehicleDisk;
    // Only system and vehicle-disk files hand out a blob, and only once the index is ready.
    if (!file_kind || length == nullptr || !index_ready_.load())
        return 0;
    std::lock_guard<std::mutex> guard(index_lock_);
    PLAY_INDEX blob = index_;
    blob.format = format_;
    *length = IndexBlobLength(blob.entries.size());
    // With a null buffer only the length is written and 0 is answered, so a caller can size its
    // buffer first.
    if (buffer == nullptr)
        return 0;
    WriteIndexBlob(blob, buffer);
    return 1;
}

int CPortSource::SetRefValue(const std::uint8_t* blob, std::int32_t length)
{
    std::lock_guard<std::mutex> guard(index_lock_);
    // A blob is taken only while no entries exist; OpenFile later checks it against the file in
    // UseHandedInIndex.
    if (!index_.entries.empty())
        return 0;
    PLAY_INDEX taken;
    if (ReadIndexBlob(blob, length, taken) != BlobResult::kOk)
        return 0;
    index_ = std::move(taken);
    format_ = index_.format;
    // A blob without entries is accepted yet leaves the index not ready.
    index_ready_.store(!index_.entries.empty());
    return 1;
}

} // namespace engine
