/*
 * Indexes and walks the old block stream. f_CreateIndex steps unit by unit from start and skips
 * audio frames. A block whose content opens a video object is listed as a key frame, with its rate
 * and time taken from its leading headers. VOP blocks after the first key are counted as frames.
 * It then works out the end time from the frames after the last key and appends a closing entry at
 * the file size. f_GetFrameOffset walks the same units to the end of a wanted block. Times are
 * time codes packed with each field one higher, and AdvanceTimeCode wraps them within one day.
 */
#include "engine/core/source/old_stream_file_operator.h"

#include <algorithm>

#include "engine/base/byte_order.h"
#include "engine/core/source/file_window.h"
#include "fs/packed_time.h"

namespace engine {
namespace {

// Bytes read at each unit: enough for the block header and the first content word.
constexpr std::uint32_t kProbe = 50;
constexpr std::uint32_t kBlockHeader = 8;
constexpr std::uint32_t kAudioHeader = 8;
// How much of a key frame's content is searched for its user data and time code.
constexpr std::uint32_t kHeadersSearched = 512;
// Used when a key frame has no user data, and as the closing entry's rate.
constexpr std::uint32_t kDefaultRate = 25;
constexpr std::uint32_t kSecondsPerDay = 86400;

enum class Unit {
    kBlock,
    kAudio,
    kUnknown,
};

Unit UnitAt(const std::uint8_t* p)
{
    if (ReadBe32(p) == FourCc('T', 'Q', 'P', 'T'))
        return Unit::kBlock;
    if (ReadBe32(p) == StartCode(0xF0))
        return Unit::kAudio;
    return Unit::kUnknown;
}

std::uint32_t RateFromUserData(std::uint8_t value)
{
    // Example: 255 and 0 give 1, 30 gives 30, 151 to 254 give 25.
    if (value == 255)
        return 1;
    return value >= 151 ? kDefaultRate : std::max<std::uint32_t>(value, 1);
}

struct KeyFrameHeaders
{
    std::uint32_t rate = kDefaultRate;
    std::uint32_t time = 0;
};

// User data (00 00 01 B2: the frame rate) and the group of VOP (00 00 01
// B3: hours 5 bits, minutes 6, a marker, seconds 6) before the first VOP.
KeyFrameHeaders ReadKeyFrameHeaders(const std::uint8_t* content, std::uint32_t length)
{
    KeyFrameHeaders found;
    // The search stops at the first VOP start code (B6); headers after it are ignored.
    for (std::uint32_t i = 0; i + 4 < length; ++i) {
        const std::uint32_t word = ReadBe32(content + i);
        if (word == StartCode(0xB6))
            break;
        if (word == StartCode(0xB2))
            found.rate = RateFromUserData(content[i + 4]);
        // The time code needs three bytes after its start code.
        if (word == StartCode(0xB3) && i + 7 <= length) {
            const std::uint8_t* code = content + i + 4;
            // Example: bytes 50 95 80 give hours 10, minutes 4, seconds 22.
            found.time = PackTimeCode(code[0] >> 3, ((code[0] & 7u) << 3) | (code[1] >> 5),
                                      ((code[1] & 0xFu) << 2) | (code[2] >> 6));
        }
    }
    return found;
}

} // namespace

std::uint32_t PackTimeCode(std::uint32_t hours, std::uint32_t minutes, std::uint32_t seconds)
{
    // Year 2000 with month and day 0, so an all-zero time code packs as hour 1, minute 1, second
    // 1.
    return riri::packed_time_make({2000, 0, 0, hours + 1, minutes + 1, seconds + 1});
}

std::uint32_t AdvanceTimeCode(std::uint32_t packed, std::uint32_t seconds)
{
    const riri::PackedFields f = riri::packed_time_fields(packed);
    // Example: 23:59:59 stored as 24, 60, 60, plus 2 s, gives in_day 1, packed as hour 1, minute
    // 1, second 2.
    const std::uint32_t in_day =
        ((f.hour - 1) * 3600 + (f.minute - 1) * 60 + (f.second - 1) + seconds) % kSecondsPerDay;
    return PackTimeCode(in_day / 3600, in_day / 60 % 60, in_day % 60);
}

// data_end is neither read nor moved by this form.
int OldStreamOperation::f_CreateIndex(const char* path, std::uint32_t start,
                                      std::vector<PLAY_INDEX_ENTRY>& list, std::uint32_t* frames,
                                      std::uint32_t* begin, std::uint32_t* end, std::uint64_t*, int kind)
{
    const OwnedPlayFile file = PlayFileOpenOwned(path, kind);
    if (!file)
        return kIndexNone;
    const std::uint64_t size = PlayFileSize(file.get(), kind);
    FileWindow window(file.get(), kind);
    std::uint32_t counted = 0;
    bool unknown = false;
    for (std::uint64_t p = start; Running();) {
        std::uint8_t probe[kProbe];
        // Fewer than 50 bytes left ends the scan without failing it.
        if (window.ReadAt(p, probe, kProbe) < kProbe)
            break;
        const Unit unit = UnitAt(probe);
        // A unit that is neither block nor audio abandons the whole index, not just the scan.
        if (unit == Unit::kUnknown) {
            unknown = true;
            break;
        }
        if (unit == Unit::kAudio) {
            // The audio length is the little-endian u16 at bytes 4..5, plus the 8-byte header.
            p += ReadLe16(probe + 4) + kAudioHeader;
            continue;
        }
        const std::uint64_t length = std::uint64_t(ReadLe32(probe + 4)) + kBlockHeader;
        // A block running past the end of the file ends the scan uncounted.
        if (p + length > size)
            break;
        const std::uint32_t content_word = ReadBe32(probe + kBlockHeader);
        // Content opening 00 00 01 00 marks a key frame; at most 512 bytes of it are searched for
        // headers.
        if (content_word == StartCode(0x00)) {
            std::uint8_t content[kHeadersSearched];
            const std::uint32_t searched =
                std::uint32_t(std::min<std::uint64_t>(length - kBlockHeader, sizeof content));
            const std::uint32_t got = window.ReadAt(p + kBlockHeader, content, searched);
            const KeyFrameHeaders headers = ReadKeyFrameHeaders(content, got);
            list.push_back({std::uint32_t(p), std::uint32_t(length), counted++, headers.rate, headers.time});
        } else if (content_word == StartCode(0xB6) && !list.empty()) {
            ++counted;
        }
        p += length;
    }
    if (unknown || !Running() || list.empty())
        return kIndexNone;
    const PLAY_INDEX_ENTRY last = list.back();
    const std::uint32_t tail = counted - last.frame_number;
    // Seconds after the last key are rounded up, and the rate is at least 1 from RateFromUserData:
    // 30 frames at rate 25 add 2 s.
    const std::uint32_t end_time = AdvanceTimeCode(last.time, (tail + last.frame_rate - 1) / last.frame_rate);
    *frames = counted;
    *begin = list.front().time;
    *end = end_time;
    // The closing entry gives the last key frame an upper neighbour in offset, frame number and
    // time.
    list.push_back({std::uint32_t(size), 0, counted, kDefaultRate, end_time});
    return kIndexBuilt;
}

std::int64_t OldStreamOperation::f_GetFrameOffset(PlayFileHandle file, std::uint32_t number,
                                                  std::uint64_t start, std::uint32_t wanted, int kind)
{
    const std::uint64_t size = PlayFileSize(file, kind);
    FileWindow window(file, kind);
    for (std::uint64_t p = start;;) {
        std::uint8_t probe[kProbe];
        if (window.ReadAt(p, probe, kProbe) < kProbe)
            return -1;
        const Unit unit = UnitAt(probe);
        if (unit == Unit::kUnknown)
            return -1;
        if (unit == Unit::kAudio) {
            p += ReadLe16(probe + 4) + kAudioHeader;
            continue;
        }
        // p now points past the block, which is the offset returned if this block is the wanted
        // one.
        p += std::uint64_t(ReadLe32(probe + 4)) + kBlockHeader;
        if (p > size)
            return -1;
        // Here every block counts as one frame, whatever its content.
        if (number == wanted)
            return std::int64_t(p);
        ++number;
    }
}

} // namespace engine
