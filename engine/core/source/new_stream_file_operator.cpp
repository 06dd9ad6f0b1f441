/*
 * Indexes and walks the start-code stream. f_CreateIndex steps header by header from start to
 * data_end, listing each key frame of valid length and counting frames from the first listed key
 * on. It then moves data_end back to where framed data stops and lets CloseScannedIndex work out
 * the totals. f_GetFrameOffset walks frames forward from a known key frame, passing over audio and
 * info units, to the end of a wanted frame. f_GetTimeRange reads only the first and last key-frame
 * headers near the file's two ends. All reads go through a FileWindow, so stepping one byte at a
 * time stays cheap.
 */
#include "engine/core/source/new_stream_file_operator.h"

#include <algorithm>

#include "engine/base/byte_order.h"
#include "engine/core/source/file_window.h"
#include "engine/core/source/packed_clock.h"
#include "engine/core/source/scanned_index.h"
#include "fs/packed_time.h"

namespace engine {
namespace {

constexpr std::uint32_t kHeader = 16;
// While stepping over bytes that hold no start code, a position this close to stop makes the rest
// count as trailing bytes and the data end there.
constexpr std::int64_t kTailWithoutFrames = 1024;
constexpr std::uint32_t kMinLength = 5;
constexpr std::uint32_t kMaxLength = 512000;
// Each range read is 20 bytes longer than the step, so a 16-byte header straddling two steps is
// still seen whole.
constexpr std::uint32_t kRangeRead = 4116;
constexpr std::uint32_t kRangeStep = 4096;
// The first key header is looked for in the first 4 MiB, the last one in the final 2 MiB.
constexpr std::uint32_t kForwardSpan = 0x400000;
constexpr std::uint32_t kBackwardSpan = 0x200000;

bool HasStartCode(const std::uint8_t* h)
{
    return h[0] == 0 && h[1] == 0 && h[2] == 1;
}
bool IsKey(std::uint8_t type)
{
    return type == 0xFD || type == 0xFB;
}
bool IsPicture(std::uint8_t type)
{
    return type == 0xFC || type == 0xFA;
}
bool InRange(std::uint32_t length)
{
    return length >= kMinLength && length <= kMaxLength;
}
std::uint32_t FrameRate(const std::uint8_t* h)
{
    // The low five bits of byte 5, so 0 to 31.
    return h[5] & 0x1F;
}

// Length of the frame behind a header; 0 for a type that has none.
std::uint32_t FrameLength(const std::uint8_t* h)
{
    const std::uint8_t type = h[3];
    if (IsKey(type) || type == 0xF1)
        return ReadLe32(h + 12) + 16;
    if (IsPicture(type))
        return ReadLe32(h + 4) + 8;
    if (type == 0xF0)
        return ReadLe16(h + 6) + 8;
    return 0;
}

// The first key-frame header in [from, to) searched forward or backward.
bool FindKeyHeader(FileWindow& window, std::int64_t from, std::int64_t to, bool backward, std::uint8_t* found)
{
    std::uint8_t buffer[kRangeRead];
    for (std::int64_t at = backward ? to - kRangeRead : from; backward ? at + kRangeRead > from : at < to;
         at += backward ? -std::int64_t(kRangeStep) : std::int64_t(kRangeStep)) {
        // Reads are clamped at 0, and the loop stops once the read at 0 has been searched.
        const std::int64_t read_at = std::max<std::int64_t>(at, 0);
        const std::uint32_t got = window.ReadAt(std::uint64_t(read_at), buffer, kRangeRead);
        for (std::uint32_t k = 0; k + kHeader <= got; ++k) {
            // A backward read is searched from its end toward its start, so the header nearest the
            // range's end wins.
            const std::uint32_t i = backward ? got - kHeader - k : k;
            if (HasStartCode(buffer + i) && IsKey(buffer[i + 3])) {
                std::copy(buffer + i, buffer + i + kHeader, found);
                return true;
            }
        }
        if (read_at == 0 && backward)
            break;
    }
    return false;
}

} // namespace

int NewStreamFileOpr::f_CreateIndex(const char* path, std::uint32_t start,
                                    std::vector<PLAY_INDEX_ENTRY>& list, std::uint32_t* frames,
                                    std::uint32_t* begin, std::uint32_t* end, std::uint64_t* data_end,
                                    int kind)
{
    const OwnedPlayFile file = PlayFileOpenOwned(path, kind);
    if (!file)
        return kIndexNone;
    FileWindow window(file.get(), kind);
    std::int64_t stop = std::int64_t(*data_end);
    std::int64_t p = start;
    std::uint32_t counted = 0;
    while (Running()) {
        std::uint8_t h[kHeader];
        // A header cut off by stop or by the end of the file ends the scan; stop only ever moves
        // back.
        if (stop - p < std::int64_t(kHeader) || window.ReadAt(std::uint64_t(p), h, kHeader) < kHeader) {
            stop = std::min(stop, p);
            break;
        }
        if (!HasStartCode(h)) {
            if (stop - p < kTailWithoutFrames) {
                stop = p;
                break;
            }
            ++p;
            continue;
        }
        const std::uint32_t length = FrameLength(h);
        if (IsKey(h[3])) {
            // The number is taken before counting; the time is the packed time at bytes 8..11.
            const PLAY_INDEX_ENTRY entry{std::uint32_t(p), length, counted++, FrameRate(h), ReadLe32(h + 8)};
            if (InRange(length)) {
                p += length;
                // A key frame that runs past stop moves p on but is not listed.
                if (p <= stop)
                    list.push_back(entry);
                continue;
            }
        } else if (IsPicture(h[3]) && !list.empty() && p + std::int64_t(length) <= stop) {
            ++counted;
        }
        // Unknown types and lengths outside 5..512000 step one byte; a key frame of out-of-range
        // length stays counted but unlisted.
        p += length != 0 && InRange(length) ? length : 1;
    }
    // A stopped build, or one that found no listed key frame, reports no index and leaves
    // data_end, frames, begin and end unwritten.
    if (!Running() || list.empty())
        return kIndexNone;
    *data_end = std::uint64_t(stop);
    *end = CloseScannedIndex(list, counted, *data_end, frames, begin);
    return kIndexBuilt;
}

std::int64_t NewStreamFileOpr::f_GetFrameOffset(PlayFileHandle file, std::uint32_t number,
                                                std::uint64_t start, std::uint32_t wanted, int kind)
{
    const std::uint64_t size = PlayFileSize(file, kind);
    FileWindow window(file, kind);
    for (std::uint64_t p = start; p < size;) {
        std::uint8_t h[kHeader];
        if (window.ReadAt(p, h, kHeader) < kHeader)
            return -1;
        const std::uint32_t length = HasStartCode(h) ? FrameLength(h) : 0;
        // An F1 unit met on its own, and any byte without a known header, is passed one byte at a
        // time.
        if (length == 0 || h[3] == 0xF1) {
            ++p;
            continue;
        }
        // Audio units are skipped whole and never numbered.
        if (h[3] == 0xF0) {
            p += length;
            continue;
        }
        // Returns the offset just past the wanted frame.
        if (number == wanted)
            return std::int64_t(p + length);
        p += length;
        ++number;
        std::uint8_t info[kHeader];
        // An F1 unit right behind a key frame is skipped with it and not numbered.
        if (IsKey(h[3]) && window.ReadAt(p, info, kHeader) == kHeader && HasStartCode(info) &&
            info[3] == 0xF1)
            p += FrameLength(info);
    }
    return -1;
}

void NewStreamFileOpr::f_GetTimeRange(PlayFileHandle file, std::uint32_t* frames, std::uint32_t* begin,
                                      std::uint32_t* end, int kind)
{
    const std::int64_t size = PlayFileSize(file, kind);
    FileWindow window(file, kind, kRangeRead);
    std::uint8_t first[kHeader], last[kHeader];
    // Without a key header near the start, nothing is written.
    if (!FindKeyHeader(window, 0, std::min<std::int64_t>(size, kForwardSpan), false, first))
        return;
    *begin = ReadLe32(first + 8);
    // With none near the end, begin goes back to 0 and frames and end stay unwritten.
    if (!FindKeyHeader(window, std::max<std::int64_t>(0, size - kBackwardSpan), size, true, last)) {
        *begin = 0;
        return;
    }
    riri::PackedFields f = riri::packed_time_fields(ReadLe32(last + 8));
    // The last key's second is raised by one, capped at 60, so the range ends after that key
    // frame.
    f.second = std::min(f.second + 1, 60u);
    *end = riri::packed_time_make(f);
    *frames = PackedSecondsBetween(*begin, *end) * FrameRate(last);
}

} // namespace engine
