// Opening a recording: the "TQITS" trailer, the stream form, the file
// operator and the index thread.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/byte_order.h"
#include "engine/core/source/port_source.h"
#include "engine/core/source/source_detection.h"
#include "engine/core/files/system_files.h"
#include "engine/core/source/tqits_trailer.h"

namespace engine {
namespace {

constexpr std::uint32_t kMinDataLength = 1025;
constexpr std::uint32_t kMaxDataLength = 0xFFFFFFFEu;
constexpr std::uint32_t kDetectionHead = 132;
constexpr std::uint32_t kScanBuffer = 2 * 1024 * 1024;
constexpr std::uint32_t kScanReserve = 512;
constexpr std::uint32_t kAviMoviSizeAt = 2040;
constexpr std::uint32_t kAviIndexBehindMovi = 2044;
constexpr std::uint32_t kAviEntrySize = 16;
// The closing entry of an AVI index lies this far behind the data.
constexpr std::uint32_t kAviClosingGap = 1024;

// Seeks, then reads; got is zeroed first, so a failed seek leaves it at 0. The result is true for
// any positive read, so callers that need every byte still compare got with count.
bool ReadAt(PlayFileHandle file, std::uint64_t at, std::uint8_t* out, std::uint32_t count, int kind,
            std::uint32_t* got)
{
    *got = 0;
    return PlayFileSeekTo(file, at, kind) && PlayFileRead(file, out, count, got, kind) > 0;
}

std::uint32_t FramesPerEntry(std::uint32_t total, std::uint32_t entries)
{
    // Frames per entry, rounded half up: 255 frames over 10 entries give (255 - 5) / 10 + 1 = 26,
    // and 250 frames give 25. No entries give 25.
    return entries == 0 ? 25 : (total - entries / 2) / entries + 1;
}

} // namespace

int CPortSource::OpenFile(const char* path)
{
    // The path and its terminator must fit path_ with a byte to spare, which allows at most 514
    // characters.
    if (path == nullptr || std::strlen(path) >= kPathCapacity - 1)
        return 0;
    std::memcpy(path_, path, std::strlen(path) + 1);
    if (file_ != nullptr) {
        PlayFileClose(file_, access_kind_);
        file_ = nullptr;
    }
    access_kind_ = PlayFileKindOfPath(path, kPlayFileSystem);
    file_ = PlayFileOpen(path, access_kind_);
    if (file_ == nullptr)
        return 0;

    const auto fail = [this] {
        const KeptSystemError kept; // the caller tells a removed disk by the error of the open
        PlayFileClose(file_, access_kind_);
        file_ = nullptr;
        data_length_.store(0);
        return 0;
    };
    const std::uint32_t size = PlayFileSize(file_, access_kind_);
    std::uint32_t data_length = size;
    std::uint8_t trailer[kTqitsTrailerSize] = {};
    std::uint32_t got = 0;
    // A readable trailer can give a shorter data length, which is capped at the file size. An
    // invalid trailer fails the open, and an unreadable one leaves the whole file as data.
    if (size >= kTqitsTrailerSize &&
        ReadAt(file_, size - kTqitsTrailerSize, trailer, kTqitsTrailerSize, access_kind_, &got)) {
        if (ReadTqitsTrailer(trailer, &data_length) == TrailerResult::kInvalid)
            return fail();
        data_length = std::min(data_length, size);
    }
    if (data_length < kMinDataLength || data_length > kMaxDataLength)
        return fail();
    data_length_.store(data_length);

    // An index handed in by SetRefValue that fits this file skips detection and the index thread.
    // One that does not fit is dropped, and the file is scanned as usual.
    if (index_ready_.load() && UseHandedInIndex(size))
        return kOpened;

    bool avi = false;
    if (!DetectFormat(&avi))
        return fail();
    current_ = OperatorFor(format_);
    // DetectFormat has reset the index, so an operator that finds nothing leaves these at the
    // fresh index's values.
    std::uint32_t frames, begin, end; // an operator that finds nothing leaves them
    {
        std::lock_guard<std::mutex> guard(index_lock_);
        frames = index_.total_frames;
        begin = index_.begin_time;
        end = index_.end_time;
    }
    current_->f_GetTimeRange(file_, &frames, &begin, &end, access_kind_);
    {
        std::lock_guard<std::mutex> guard(index_lock_);
        index_.total_frames = frames;
        index_.begin_time = begin;
        index_.end_time = end;
    }
    if (frames > 0)
        ComputeDuration();
    // An AVI's index was read whole during detection, so no thread starts for it. No thread starts
    // either while a thread from an earlier open has not been joined.
    if (!avi && !index_thread_.joinable())
        StartIndexThread();
    RewindToData();
    PlayFileSeekTo(file_, read_position_.load(), access_kind_);
    return kOpened;
}

bool CPortSource::UseHandedInIndex(std::uint32_t file_size)
{
    std::uint32_t frames, entries;
    {
        std::lock_guard<std::mutex> guard(index_lock_);
        // The blob came from a side file: it must describe this file.
        const std::vector<PLAY_INDEX_ENTRY>& list = index_.entries;
        // Each entry but the last must end within the file, and the closing entry may start up to
        // kAviClosingGap bytes past it. For a 10000-byte file, an entry at 9000 of length 1200
        // fails and a closing entry at 11024 passes.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const bool closing = i + 1 == list.size();
            const std::uint64_t reach = std::uint64_t(list[i].offset) + (closing ? 0 : list[i].length);
            if (reach > std::uint64_t(file_size) + (closing ? kAviClosingGap : 0)) {
                index_.entries.clear();
                index_ready_.store(false);
                return false;
            }
        }
        frames = index_.total_frames;
        entries = std::uint32_t(list.size());
    }
    current_ = OperatorFor(format_);
    ComputeDuration();
    // The notice runs here, inside OpenFile, because no thread builds this index.
    if (notice_)
        notice_(1);
    frames_per_entry_.store(FramesPerEntry(frames, entries));
    return true;
}

bool CPortSource::DetectFormat(bool* avi)
{
    index_ready_.store(false);
    {
        std::lock_guard<std::mutex> guard(index_lock_);
        index_ = PLAY_INDEX{};
    }
    std::uint8_t head[kDetectionHead] = {};
    std::uint32_t got = 0;
    ReadAt(file_, 0, head, kDetectionHead, access_kind_, &got);
    // A headed new stream is recognised from the first kDetectionHead bytes and has its data at a
    // fixed start.
    if (got == kDetectionHead && HasHeadedNewStream(head)) {
        format_ = kFormatNewStream;
        std::lock_guard<std::mutex> guard(index_lock_);
        index_.data_start = kHeadedStreamStart;
        return true;
    }
    const std::uint64_t length = data_length_.load();
    // The card kind asks for the whole scan buffer. Other kinds ask for the smaller of the buffer
    // and the data length, less kScanReserve, so a 5000-byte file gives 4488.
    const std::uint32_t wanted =
        access_kind_ == kPlayFileSystemCard
            ? kScanBuffer
            : std::uint32_t(std::min<std::uint64_t>(kScanBuffer, length)) - kScanReserve;
    std::vector<std::uint8_t> scan(wanted);
    if (!ReadAt(file_, 0, scan.data(), wanted, access_kind_, &got) || got == 0)
        return false;
    const SourceDetection found = DetectSourceFormat(scan.data(), got);
    format_ = found.format;
    {
        std::lock_guard<std::mutex> guard(index_lock_);
        index_.data_start = found.data_start;
    }
    // For RIFF data the format stays unknown, so the current operator is kept, and the index comes
    // from the file's idx1 list.
    if (found.riff) {
        *avi = true;
        format_ = kFormatUnknown;
        ReadAviIndex(found.riff_at, scan.data(), got);
    }
    return true;
}

void CPortSource::ReadAviIndex(std::uint32_t riff_at, const std::uint8_t* scanned,
                               std::uint32_t scanned_length)
{
    // The 32-bit value at riff_at + kAviMoviSizeAt must lie inside the scanned bytes; the idx1
    // header is then looked for at that value plus kAviIndexBehindMovi.
    if (std::uint64_t(riff_at) + kAviMoviSizeAt + 4 > scanned_length)
        return;
    const std::uint64_t index_at =
        std::uint64_t(ReadLe32(scanned + riff_at + kAviMoviSizeAt)) + kAviIndexBehindMovi;
    std::uint8_t head[8];
    std::uint32_t got = 0;
    if (!ReadAt(file_, index_at, head, 8, access_kind_, &got) || got != 8 ||
        std::memcmp(head, "idx1", 4) != 0)
        return;
    // The idx1 length is taken only as far as the file reaches.
    const std::uint64_t file_size = PlayFileSize(file_, access_kind_);
    const std::uint64_t room = file_size > index_at + 8 ? file_size - index_at - 8 : 0;
    // The entry count is the stated length, capped at the bytes after the header, divided into
    // 16-byte entries: 4000 stated bytes with 1600 left give 100.
    const std::uint32_t count =
        std::uint32_t(std::min<std::uint64_t>(ReadLe32(head + 4), room) / kAviEntrySize);
    if (count == 0)
        return;
    std::vector<PLAY_INDEX_ENTRY> keys;
    std::vector<std::uint8_t> piece(std::max<std::uint32_t>(scanned_length / kAviEntrySize, 1) *
                                    kAviEntrySize);
    std::uint8_t last[kAviEntrySize] = {};
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t take =
            std::min<std::uint32_t>(count - done, std::uint32_t(piece.size() / kAviEntrySize));
        if (!ReadAt(file_, index_at + 8 + std::uint64_t(done) * kAviEntrySize, piece.data(),
                    take * kAviEntrySize, access_kind_, &got) ||
            got < take * kAviEntrySize)
            return;
        for (std::uint32_t k = 0; k < take; ++k) {
            const std::uint8_t* entry = piece.data() + k * kAviEntrySize;
            // An entry with a nonzero byte 4 is kept as a key frame. Its offset comes from byte 8,
            // its length is the value at byte 12 plus 8, and its frame number is its place in the
            // list.
            if (entry[4] != 0)
                keys.push_back({ReadLe32(entry + 8), ReadLe32(entry + 12) + 8, done + k, 0, 0});
        }
        std::memcpy(last, piece.data() + (take - 1) * kAviEntrySize, kAviEntrySize);
        done += take;
    }
    if (keys.empty())
        return; // no key frame: no index, and nothing to divide by
    // The data ends where the last idx1 entry ends, key frame or not, capped at the file size.
    const std::uint32_t data_length = std::uint32_t(
        std::min<std::uint64_t>(std::uint64_t(ReadLe32(last + 8)) + ReadLe32(last + 12), file_size));
    // The closing entry sits kAviClosingGap past the data end, which UseHandedInIndex allows for
    // when a blob of this index is handed back.
    keys.push_back({data_length + kAviClosingGap, kAviClosingGap, count, 0, 0});
    data_length_.store(data_length);
    frames_per_entry_.store(FramesPerEntry(count, std::uint32_t(keys.size() - 1)));
    std::lock_guard<std::mutex> guard(index_lock_);
    index_.entries.swap(keys);
    index_.total_frames = count;
    index_ready_.store(true);
}

} // namespace engine
