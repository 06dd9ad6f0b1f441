// The two side indexes of a TQAV recording: the recorder's TQII file and a
// memory card's ".idx" frame-index file.
#include <cstring>

#include "engine/base/debug_text.h"
#include "engine/core/source/file_window.h"
#include "engine/core/source/packed_clock.h"
#include "engine/core/source/tq_std_file_operator.h"
#include "engine/core/parse/tqav_header.h"
#include "engine/core/source/tqii_index.h"
#include "fs/media_path.h"
#include "fs/packed_time.h"

namespace engine {
namespace {

// Card index records are two seconds and 50 frames apart: 25 frames a second.
constexpr std::uint32_t kCardRecordFrames = 50;
constexpr std::uint32_t kCardRecordSeconds = 2;
constexpr std::uint32_t kCardFrameRate = 25;
// Below this many TQII entries every entry's own header is read.
constexpr std::size_t kHeadersForEveryEntry = 10;

bool ReadExactly(PlayFileHandle file, std::uint64_t at, std::uint8_t* out, std::uint32_t count, int kind)
{
    std::uint32_t got = 0;
    // True only when the seek works, the read reports success and exactly count bytes arrived; a
    // short read counts as failure.
    return PlayFileSeekTo(file, at, kind) && PlayFileRead(file, out, count, &got, kind) > 0 && got == count;
}

// Reads the key frame's own header; a key frame gives its sequence number,
// time and frame rate, other frame types leave the entry as it is.
bool CheckEntryHeader(PlayFileHandle recording, PLAY_INDEX_ENTRY& entry, int kind)
{
    // 32 bytes are asked for but only a full header's worth is required.
    std::uint8_t frame[32] = {};
    std::uint32_t got = 0;
    // false when the offset does not hold a TQAV frame, which sends the caller back to a scan.
    if (!PlayFileSeekTo(recording, entry.offset, kind) ||
        PlayFileRead(recording, frame, 32, &got, kind) <= 0 || got < kTqavHeaderSize || !HasTqavMagic(frame))
        return false;
    // A non-key frame passes with its entry unchanged: frame number and rate stay 0 as
    // ReadSideIndex set them.
    if (frame[4] != kTqavKeyFrame)
        return true;
    TqavHeader header;
    if (!ReadTqavHeader(frame, header))
        return false;
    entry.frame_number = header.sequence;
    entry.time = header.time;
    entry.frame_rate = TqavFrameRate(frame) > 0 ? TqavFrameRate(frame) : 1;
    return true;
}

// Many entries: the first and last headers are read, the other frame
// numbers follow from the times at the first entry's rate.
bool NumberFromTimes(PlayFileHandle recording, std::vector<PLAY_INDEX_ENTRY>& list, int kind)
{
    // Only the first and last entries' headers are read.
    if (!CheckEntryHeader(recording, list.front(), kind) || !CheckEntryHeader(recording, list.back(), kind))
        return false;
    const PLAY_INDEX_ENTRY first = list.front();
    // Different rates at the two ends refuse the numbering.
    if (first.frame_rate != list.back().frame_rate)
        return false;
    for (PLAY_INDEX_ENTRY& entry : list) {
        // At rate 25, an entry 4 seconds after the first gets frame 100; the first entry itself
        // gets 0, whatever its header's sequence was.
        const std::int64_t seconds = PackedSecondsDiff(first.time, entry.time);
        // An entry earlier than the first ends the numbering with false.
        if (seconds < 0)
            return false;
        entry.frame_number = std::uint32_t(first.frame_rate * seconds);
        entry.frame_rate = first.frame_rate;
    }
    return true;
}

} // namespace

std::string TqiiSidePath(const char* recording_path)
{
    // The first "tqv" counts, even in a directory name: "rec/a.tqv" gives "rec/a.idx", and
    // "tqv/a.tqv" gives just "idx".
    const char* tqv = std::strstr(recording_path, "tqv");
    if (tqv == nullptr)
        return std::string();
    return std::string(recording_path, tqv) + "idx";
}

int TQSTDStreamFileOpr::ReadCardIndex(const char* path, std::vector<PLAY_INDEX_ENTRY>& list, int kind)
{
    char side[1024];
    riri::MediaPathInfo info;
    // Failing to build the side path or to parse the recording's path falls back to a scan.
    if (!riri::MakeMediaSidePath(side, sizeof side, riri::kMediaFrameIndex, path, 0) ||
        !riri::ParseMediaPath(info, path))
        return kTrySideIndexScan;
    const OwnedPlayFile file = PlayFileOpenOwned(side, kind);
    if (!file)
        return kTrySideIndexScan;
    FileWindow window(file.get(), kind);
    std::uint8_t record[riri::kMediaIndexHeaderSize];
    // A card index that exists but lacks a full header is refused outright instead of falling back
    // to a scan.
    if (window.ReadAt(0, record, riri::kMediaIndexHeaderSize) != riri::kMediaIndexHeaderSize)
        return kIndexShortCardIndex;
    const riri::DateTime& s = info.start;
    const std::uint32_t start_time =
        riri::packed_time_make({s.year, s.month, s.day, s.hour, s.minute, s.second});
    std::uint64_t at = riri::kMediaIndexHeaderSize;
    // Records are read until one is short: record i gets frame i x 50 and the start time plus 2i
    // seconds, so record 3 gets frame 150, 6 seconds in.
    for (std::uint32_t i = 0; Running(); ++i, at += riri::kMediaIndexRecordSize) {
        if (window.ReadAt(at, record, riri::kMediaIndexRecordSize) != riri::kMediaIndexRecordSize)
            break;
        const riri::MediaIndexRecord r = riri::ReadMediaIndexRecord(record);
        list.push_back({r.offset, r.length, i * kCardRecordFrames, kCardFrameRate,
                        PackedAddSeconds(start_time, std::int64_t(i) * kCardRecordSeconds)});
    }
    // A stop returns kIndexNone, whatever was already appended.
    return Running() ? kIndexBuilt : kIndexNone;
}

int TQSTDStreamFileOpr::ReadSideIndex(PlayFileHandle recording, const std::string& side_path,
                                      std::vector<PLAY_INDEX_ENTRY>& list, int kind)
{
    // An empty side path, from a recording path with no "tqv", goes to a scan.
    if (side_path.empty())
        return kTrySideIndexScan;
    const OwnedPlayFile side = PlayFileOpenOwned(side_path.c_str(), kind);
    if (!side)
        return kTrySideIndexScan;
    std::uint8_t bytes[kTqiiHeaderSize];
    if (!ReadExactly(side.get(), 0, bytes, kTqiiHeaderSize, kind))
        return kTrySideIndexScan;
    const TqiiHeader header = ReadTqiiHeader(bytes);
    if (!header.magic)
        return kIndexBuilt; // an empty list: the data source refuses it
    // Only a video key-frame list at a non-zero offset is used.
    if (header.list_type != kTqiiVideoKeyFrames || header.list_offset == 0) {
        DebugText("don't find video i frame\n");
        return kTrySideIndexScan;
    }
    // 0 records when the list lies outside the index block or the file.
    const std::uint32_t records = TqiiUsableRecords(header, PlayFileSize(side.get(), kind));
    std::vector<std::uint8_t> raw(std::size_t(records) * kTqiiRecordSize);
    // The seek is checked on its own for its message; ReadExactly seeks again.
    if (!PlayFileSeekTo(side.get(), header.list_offset, kind)) {
        DebugText("f_CreateIndex don't seek video i frame\n");
        return kTrySideIndexScan;
    }
    if (records == 0 ||
        !ReadExactly(side.get(), header.list_offset, raw.data(), std::uint32_t(raw.size()), kind)) {
        DebugText("f_CreateIndex don't read video i frame\n");
        return kTrySideIndexScan;
    }
    std::vector<PLAY_INDEX_ENTRY> entries;
    for (std::uint32_t i = 0; i < records; ++i) {
        const TqiiRecord r = ReadTqiiRecord(raw.data() + std::size_t(i) * kTqiiRecordSize);
        // Frame number and rate stay 0 until headers or times fill them.
        entries.push_back({r.offset, r.length, 0, 0, r.time});
    }
    bool numbered = true;
    // Below kHeadersForEveryEntry entries every header is read; && stops the reads after the first
    // failure.
    if (entries.size() < kHeadersForEveryEntry) {
        for (PLAY_INDEX_ENTRY& entry : entries)
            numbered = numbered && CheckEntryHeader(recording, entry, kind);
    } else {
        numbered = NumberFromTimes(recording, entries, kind);
    }
    if (!numbered)
        return kTrySideIndexScan;
    // Entries are appended only once numbering has succeeded, so a failure leaves list untouched.
    list.insert(list.end(), entries.begin(), entries.end());
    return kIndexBuilt;
}

} // namespace engine
