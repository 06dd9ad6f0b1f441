/*
 * Builds a key-frame index by walking packets, each opening with the bytes 00 00 01 and a 16-byte
 * header, on its own handle through a FileWindow. Type F2 packets become entries with their time,
 * and type F0 packets are skipped by their stated length. Any other type ends the walk as broken,
 * and so does a missing start code while 1024 or more bytes remain. The list is also discarded
 * when Running turns false.
 */
#include "engine/core/source/sh_stream_file_operator.h"

#include "engine/base/byte_order.h"
#include "engine/core/source/file_window.h"
#include "fs/packed_time.h"

namespace engine {
namespace {

constexpr std::uint32_t kHeader = 16;
constexpr std::uint32_t kPacketIndexLength = 1024;
constexpr std::uint32_t kPacketStep = 1040;
constexpr std::uint64_t kTailWithoutPackets = 1024;
constexpr std::int64_t kSeconds1970To2000 = 946684800;

} // namespace

std::uint32_t PackShStreamTime(std::uint32_t seconds_since_1970)
{
    riri::PackedFields f = riri::packed_time_fields(
        riri::packed_time_from_seconds(std::int64_t(seconds_since_1970) - kSeconds1970To2000));
    ++f.hour;
    ++f.minute;
    ++f.second;
    return riri::packed_time_make(f);
}

int ShStreamFileOpr::f_CreateIndex(const char* path, std::uint32_t start, std::vector<PLAY_INDEX_ENTRY>& list,
                                   std::uint32_t* frames, std::uint32_t* begin, std::uint32_t* end,
                                   std::uint64_t* data_end, int kind)
{
    *frames = 0;
    const OwnedPlayFile file = PlayFileOpenOwned(path, kind);
    if (!file)
        return kIndexNone;
    FileWindow window(file.get(), kind);
    const std::uint64_t stop = *data_end;
    bool broken = false;
    for (std::uint64_t p = start; Running() && !broken && p + kHeader <= stop;) {
        std::uint8_t h[kHeader];
        if (window.ReadAt(p, h, kHeader) < kHeader)
            break;
        if (!(h[0] == 0 && h[1] == 0 && h[2] == 1)) {
            broken = stop - p >= kTailWithoutPackets; // junk before the last 1024 bytes
            break;
        }
        if (h[3] == 0xF2) {
            list.push_back({std::uint32_t(p), kPacketIndexLength, 0, 0, PackShStreamTime(ReadLe32(h + 8))});
            p += kPacketStep;
        } else if (h[3] == 0xF0) {
            // A stated length of 100 in bytes 6 and 7 moves the walk on by 116 bytes.
            p += ReadLe16(h + 6) + kHeader;
        } else {
            broken = true;
        }
    }
    if (broken || !Running() || list.empty()) {
        list.clear();
        return kIndexNone;
    }
    *begin = list.front().time;
    *end = list.back().time;
    return kIndexBuilt;
}

} // namespace engine
