/*
 * Builds play indexes and time ranges for TQAV recordings. f_CreateIndex opens the recording and
 * asks a side index first, the card index for card files and the TQII file otherwise. Only when
 * that answers kTrySideIndexScan does Scan walk the frame headers from start. f_GetFrameOffset
 * steps header by header to the end of a wanted counted frame. f_GetTimeRange takes the first key
 * frame near the start and the last video frame near the end from fixed windows, comparing packed
 * times through PackedSecondsDiff.
 */
#include "engine/core/source/tq_std_file_operator.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/base/byte_order.h"
#include "engine/core/source/file_window.h"
#include "engine/core/source/packed_clock.h"
#include "engine/core/source/scanned_index.h"
#include "engine/core/parse/tqav_header.h"

namespace engine {
namespace {

// Below this many bytes of non-frame data at the end, the data ends there.
constexpr std::int64_t kTailWithoutFrames = 1024;

constexpr std::uint32_t kRangeRead = 4116;
// Windows read kRangeRead bytes but advance kRangeStep, so neighbours overlap by 30 bytes, more
// than the 20 bytes a frame-start check reads.
constexpr std::uint32_t kRangeStep = 4086;
constexpr std::uint32_t kForwardSpan = 0x400000;
constexpr std::uint32_t kBackwardSpan = 0x200000;
constexpr std::uint32_t kBackwardStart = 4117;
// Two hours, 7200 seconds: the longest span accepted between begin and end.
constexpr std::int64_t kLongestRecording = 2 * 3600;
constexpr std::uint32_t kAssumedFrameRate = 25;

bool IsKeyType(std::uint8_t type)
{
    return type == kTqavKeyFrame || type == kTqavKeyFrameType3;
}

struct Candidate
{
    std::uint32_t time;
    std::uint32_t sequence;
};

// With any_video false only key frames count as starts; with it true P and B frames do too.
bool IsFrameStart(const std::uint8_t* p, bool any_video)
{
    if (!HasTqavMagic(p))
        return false;
    return p[4] == kTqavKeyFrame || (any_video && (p[4] == kTqavPFrame || p[4] == kTqavBFrame));
}

} // namespace

int TQSTDStreamFileOpr::f_CreateIndex(const char* path, std::uint32_t start,
                                      std::vector<PLAY_INDEX_ENTRY>& list, std::uint32_t* frames,
                                      std::uint32_t* begin, std::uint32_t*, std::uint64_t* data_end, int kind)
{
    const OwnedPlayFile recording = PlayFileOpenOwned(path, kind);
    if (!recording)
        return kIndexNone;
    const int side = kind == kPlayFileSystemCard
                         ? ReadCardIndex(path, list, kind)
                         : ReadSideIndex(recording.get(), TqiiSidePath(path), list, kind);
    // A side-index result is passed on as it is unless it asks for a scan.
    return side != kTrySideIndexScan ? side
                                     : Scan(recording.get(), start, list, frames, begin, data_end, kind);
}

int TQSTDStreamFileOpr::Scan(PlayFileHandle recording, std::uint32_t start,
                             std::vector<PLAY_INDEX_ENTRY>& list, std::uint32_t* frames, std::uint32_t* begin,
                             std::uint64_t* data_end, int kind)
{
    list.clear();
    FileWindow window(recording, kind);
    // *data_end is both the limit of the scan and, on return, where the data was found to end.
    std::int64_t end = std::int64_t(*data_end);
    std::int64_t p = start;
    bool have_first = false;
    std::uint32_t first_sequence = 0;
    std::uint32_t counted = 0;
    // Running is checked before each header, so a stop abandons the scan with kIndexNone.
    while (Running() && end - p >= std::int64_t(kTqavHeaderSize)) {
        std::uint8_t frame[32] = {};
        // A read shorter than a header means the file cannot be read there, and no index is built.
        if (window.ReadAt(std::uint64_t(p), frame, 32) < kTqavHeaderSize)
            return kIndexNone;
        TqavHeader header;
        if (!HasTqavMagic(frame)) {
            // Non-frame bytes within the last kTailWithoutFrames bytes are taken as the data's
            // end; further from the end the scan steps one byte to find the next magic.
            if (end - p < kTailWithoutFrames) {
                end = p;
                break;
            }
            ++p;
            continue;
        }
        // A magic with a header that does not parse is also resynced one byte on.
        if (!ReadTqavHeader(frame, header)) {
            ++p;
            continue;
        }
        const bool whole = p + std::int64_t(header.length) <= end;
        if (header.type == kTqavKeyFrame) {
            if (!have_first) {
                have_first = true;
                // Sequence numbers are kept relative to the first key frame seen, even when that
                // frame runs past end and is not listed.
                first_sequence = header.sequence;
            }
            if (whole) {
                // TqavFrameRate may give 0; the entry's rate is at least 1.
                const std::uint32_t rate = std::max<std::uint32_t>(TqavFrameRate(frame), 1);
                list.push_back(
                    {std::uint32_t(p), header.length, header.sequence - first_sequence, rate, header.time});
                ++counted;
            }
        } else if ((header.type == kTqavPFrame || header.type == kTqavBFrame ||
                    header.type == kTqavKeyFrameType3) &&
                   have_first && whole && !list.empty()) {
            ++counted;
        }
        p += header.length;
    }
    if (!Running())
        return kIndexNone;
    // A leftover shorter than a header is cut off the data.
    if (end - p > 0 && end - p < std::int64_t(kTqavHeaderSize))
        end = p;
    *data_end = std::uint64_t(end);
    if (list.empty())
        return kIndexNone;
    CloseScannedIndex(list, counted, std::uint64_t(end), frames, begin); // the end time out stays as it was
    return kIndexBuilt;
}

// Starting at start, key and P frames are counted from number, but only after a key-type frame has
// been seen. The offset just past the frame whose count equals wanted is returned, 0 at the end of
// the file and -1 on a failed read. For example, with number 5 and wanted 6, a P frame before any
// key frame is not counted; the next key frame has count 5 and moves the count to 6; the P frame
// after it returns its end.
std::int64_t TQSTDStreamFileOpr::f_GetFrameOffset(PlayFileHandle file, std::uint32_t number,
                                                  std::uint64_t start, std::uint32_t wanted, int kind)
{
    const std::uint64_t size = PlayFileSize(file, kind);
    FileWindow window(file, kind);
    bool key_seen = false;
    for (std::uint64_t p = start; p < size;) {
        std::uint8_t bytes[kTqavHeaderSize];
        if (window.ReadAt(p, bytes, kTqavHeaderSize) == 0)
            return -1;
        TqavHeader header;
        if (!ReadTqavHeader(bytes, header)) {
            ++p;
            continue;
        }
        p += header.length;
        // kTqavKeyFrameType3 opens the counting but is not counted itself.
        key_seen = key_seen || IsKeyType(header.type);
        if (header.type != kTqavKeyFrame && header.type != kTqavPFrame)
            continue;
        if (number == wanted)
            return std::int64_t(p);
        if (key_seen)
            ++number;
    }
    return 0;
}

void TQSTDStreamFileOpr::f_GetTimeRange(PlayFileHandle file, std::uint32_t* frames, std::uint32_t* begin,
                                        std::uint32_t* end, int kind)
{
    const std::uint32_t size = PlayFileSize(file, kind);
    FileWindow window(file, kind, kRangeRead);
    std::uint8_t buffer[kRangeRead];
    *frames = 0;

    bool found = false;
    Candidate first{};
    // The forward search covers at most the first 4 MiB; the time is the little-endian word at
    // +16, the sequence the word at +8.
    for (std::uint32_t at = 0; at < kForwardSpan && at < size && !found; at += kRangeStep) {
        const std::uint32_t got = window.ReadAt(at, buffer, kRangeRead);
        // Each check reads 20 bytes, so it starts no later than 20 bytes before the end of what
        // was read.
        for (std::uint32_t i = 0; i + 20 <= got && !found; ++i) {
            if (IsFrameStart(buffer + i, false)) {
                first = {ReadLe32(buffer + i + 16), ReadLe32(buffer + i + 8)};
                found = true;
            }
        }
    }
    // With no key frame, *frames stays 0 and *begin and *end are left as they were.
    if (!found)
        return;
    *begin = first.time;

    // Backwards, the last video frame whose time lies within two hours after
    // the beginning; later candidates that do not are passed over.
    const std::int64_t lowest = std::max<std::int64_t>(0, std::int64_t(size) - kBackwardSpan);
    // The backward search starts with the window nearest the end and goes no lower than the last 2
    // MiB.
    std::int64_t at = std::max<std::int64_t>(0, std::int64_t(size) - kBackwardStart);
    for (std::int64_t window_end = at + kRangeRead; at >= lowest;) {
        const std::uint32_t got = window.ReadAt(std::uint64_t(at), buffer, kRangeRead);
        // After the first window, limit is kRangeStep + 20, so starts up to the later window's
        // start are checked again while each check's 20 bytes stay inside this read.
        const std::int64_t limit = std::min<std::int64_t>(got, window_end - at);
        // Going from high to low, the first candidate accepted is the latest in the file.
        for (std::int64_t i = limit - 20; i >= 0; --i) {
            if (!IsFrameStart(buffer + i, true))
                continue;
            const Candidate last{ReadLe32(buffer + i + 16), ReadLe32(buffer + i + 8)};
            const std::int64_t seconds = PackedSecondsDiff(first.time, last.time);
            if (seconds < 0 || seconds > kLongestRecording)
                continue;
            *end = last.time;
            *frames = std::max<std::uint32_t>(last.sequence - first.sequence,
                                              std::uint32_t(seconds) * kAssumedFrameRate);
            return;
        }
        // The next window ends 20 bytes past this one's start, and the loop ends when at drops
        // below lowest, leaving *end unchanged if nothing was accepted.
        window_end = at + 20;
        at -= kRangeStep;
    }
}

} // namespace engine
