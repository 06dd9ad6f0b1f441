/*
 * Serves a port's bytes from one of two kinds of source, chosen by access_kind_: a recording file
 * read through the PlayFile calls, or a StreamRing that the caller fills with Input. File reads
 * run from an atomic read position up to the data length, and both the open and the index build
 * set that length. Seeks move the read position, and ratios and durations come from the data
 * start, the data length and the index times. The index and its times are held under index_lock_
 * because the index thread writes them while the player reads them.
 */
#include "engine/core/source/port_source.h"

#include <algorithm>
#include <cstring>

#include "engine/core/files/system_files.h"
#include "engine/core/source/packed_clock.h"
#include "fs/packed_time.h"

namespace engine {

// Slot format−1 holds the operator for each format code from kFormatNewStream up. current_ starts
// on the first slot, so EndIndexBuild has an operator to stop even before any open.
CPortSource::CPortSource(FileRefNotice notice) : notice_(std::move(notice))
{
    for (std::uint32_t format = kFormatNewStream; format < kFormatCount; ++format)
        operators_[format - 1] = MakeFileOperator(format);
    current_ = operators_[0].get();
}

CPortSource::~CPortSource()
{
    // Close has waited for the thread; a source destroyed without Close
    // still must not leave it running over freed fields.
    EndIndexBuild();
}

void CPortSource::EndIndexBuild()
{
    // The stop comes before the join so the build can end early; a join alone would wait out the
    // whole scan.
    current_->f_StopIndex();
    if (index_thread_.joinable())
        index_thread_.join();
}

IFileOperator* CPortSource::OperatorFor(std::uint32_t format)
{
    // An unknown or out-of-range code keeps the current operator rather than indexing past the
    // array.
    if (format == kFormatUnknown || format >= kFormatCount)
        return current_;
    return operators_[format - 1].get();
}

int CPortSource::Close()
{
    if (IsStream())
        return 0;
    const KeptSystemError kept; // called after a failed open, whose error the caller reads
    if (file_ != nullptr) {
        PlayFileClose(file_, access_kind_);
        file_ = nullptr;
    }
    // The thread is joined before the index is cleared, so a running build cannot write entries
    // back after the clear.
    EndIndexBuild();
    ClearIndex();
    return 1;
}

void CPortSource::ClearIndex()
{
    std::lock_guard<std::mutex> guard(index_lock_);
    // The data start and the begin and end times are kept; only the entries and the frame count
    // are cleared.
    index_ready_.store(false);
    index_.entries.clear();
    index_.total_frames = 0;
}

std::uint32_t CPortSource::DataStart() const
{
    std::lock_guard<std::mutex> guard(index_lock_);
    return index_.data_start;
}

void CPortSource::ComputeDuration()
{
    std::lock_guard<std::mutex> guard(index_lock_);
    // For example, a begin and end one hour apart give 3600, and an end earlier than the begin
    // gives 0.
    duration_.store(PackedSecondsBetween(index_.begin_time, index_.end_time));
}

// --- stream ring ---

int CPortSource::OpenStream(std::uint32_t size)
{
    if (size < StreamRing::kMinSize || size > StreamRing::kMaxSize)
        return 0;
    access_kind_ = kPlayFileStream;
    return ring_.Allocate(size) ? 1 : 0;
}

int CPortSource::Input(const std::uint8_t* data, std::uint32_t length)
{
    return IsStream() && ring_.Write(data, length) ? 1 : 0;
}

int CPortSource::CloseStream()
{
    if (!IsStream())
        return 0;
    ring_.Free();
    return 1;
}

std::uint32_t CPortSource::RingSize() const
{
    return IsStream() ? ring_.Size() : 0;
}

std::uint32_t CPortSource::RingFill() const
{
    return IsStream() ? ring_.Fill() : 0;
}

int CPortSource::ResetRing()
{
    if (!IsStream())
        return 0;
    ring_.Reset();
    format_ = kFormatUnknown;
    return 1;
}

// --- reads and positions ---

std::int64_t CPortSource::Read(std::uint8_t* buffer, std::uint32_t length, std::atomic<std::uint32_t>* taken)
{
    if (IsStream())
        return ring_.Read(buffer, length, taken);
    if (file_ == nullptr)
        return -3;
    const std::uint64_t position = read_position_.load();
    const std::uint64_t end = data_length_.load();
    // No bytes at or past the data length are returned; at that point the read reports the end.
    if (position >= end)
        return 0;
    // Every kind is positioned: the operators' frame walks share the handle.
    if (!PlayFileSeekTo(file_, position, access_kind_))
        return -1;
    // The count stops at the data end: at position 1000 with a data length of 1500, a 4096-byte
    // request reads 500 bytes.
    const std::uint32_t count = std::uint32_t(std::min<std::uint64_t>(length, end - position));
    std::uint32_t got = 0;
    if (PlayFileRead(file_, buffer, count, &got, access_kind_) <= 0)
        return 0;
    read_position_.fetch_add(got);
    return got;
}

std::uint32_t CPortSource::ReadLimited(std::uint8_t* buffer)
{
    const std::uint64_t position = read_position_.load();
    const std::uint64_t limit = read_limit_.load();
    // Reads stop at the read limit, which SetReadLimit keeps within the data length. A missing
    // handle or a failed seek reads nothing.
    if (file_ == nullptr || position >= limit || !PlayFileSeekTo(file_, position, access_kind_))
        return 0;
    // Each call reads at most kReadChunk bytes: with a limit of 300000 from position 0, the calls
    // return 262144, then 37856, then 0.
    const std::uint32_t count = std::uint32_t(std::min<std::uint64_t>(limit - position, kReadChunk));
    std::uint32_t got = 0;
    if (count == 0 || PlayFileRead(file_, buffer, count, &got, access_kind_) <= 0)
        return 0;
    read_position_.fetch_add(got);
    return got;
}

void CPortSource::SetReadLimit(std::uint64_t value)
{
    read_limit_.store(std::min(value, data_length_.load()));
}

void CPortSource::RewindToData()
{
    read_position_.store(DataStart());
}

void CPortSource::PositionForRatio(float r, std::uint32_t* out) const
{
    const std::uint64_t start = DataStart();
    const std::uint64_t end = data_length_.load();
    // A ratio maps onto the data between start and end: start 40, end 1040 and r 0.5 give 540.
    // When end is not past start, every ratio gives start.
    const double span = end > start ? double(end - start) : 0.0;
    *out = std::uint32_t(start + std::uint64_t(span * r));
}

void CPortSource::SetPositionByRatio(float r)
{
    std::uint32_t position = 0;
    PositionForRatio(r, &position);
    read_position_.store(position);
}

int CPortSource::RatioOfBytes(std::uint32_t n, float* out) const
{
    const std::uint64_t start = DataStart();
    const std::uint64_t end = data_length_.load();
    if (end == 0 || n == 0 || end <= start)
        return 0;
    // n is measured against the data span, and ratios above 0.999 snap to 1: 9995 of 10000 bytes
    // gives 1.0.
    float ratio = float(double(n) / double(end - start));
    *out = ratio > 0.999f ? 1.0f : ratio;
    return 1;
}

std::uint32_t CPortSource::GetDuration() const
{
    const bool file_kind = access_kind_ == kPlayFileSystem || access_kind_ == kPlayFileVehicleDisk ||
                           access_kind_ == kPlayFileSystemCard;
    return file_kind ? duration_.load() : 0;
}

std::uint32_t CPortSource::GetTotalFrames() const
{
    std::lock_guard<std::mutex> guard(index_lock_);
    return index_.total_frames;
}

int CPortSource::GetFileTimeRange(std::uint8_t* buffer, std::uint32_t length) const
{
    constexpr std::uint32_t kTimeRecords = 72;
    // The buffer needs room for two records of nine 32-bit words, the begin time first and then
    // the end time.
    if (buffer == nullptr || length < kTimeRecords)
        return 0;
    std::lock_guard<std::mutex> guard(index_lock_);
    std::int32_t words[18];
    for (int k = 0; k < 2; ++k) {
        const riri::PackedFields f = riri::packed_time_fields(k == 0 ? index_.begin_time : index_.end_time);
        // Fields run from seconds up to the year, with the month made zero-based, followed by two
        // zero words and a closing -1.
        const std::int32_t record[9] = {std::int32_t(f.second),
                                        std::int32_t(f.minute),
                                        std::int32_t(f.hour),
                                        std::int32_t(f.day),
                                        std::int32_t(f.month) - 1,
                                        std::int32_t(f.year),
                                        0,
                                        0,
                                        -1};
        std::memcpy(words + 9 * k, record, sizeof record);
    }
    std::memcpy(buffer, words, sizeof words);
    return 1;
}

} // namespace engine
