#include "engine/core/export/avi_file_whole.h"

#include "engine/base/byte_order.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::uint64_t kChunkHeader = 8;
constexpr std::uint64_t kRiffHeader = 12; // "RIFF", its size, "AVI "
constexpr std::uint64_t kIndexEntry = 16;

bool Is(const std::uint8_t* fourcc, const char* text)
{
    return std::memcmp(fourcc, text, 4) == 0;
}

} // namespace

bool AviFileIsWhole(const AviFileReader& read, std::uint64_t fileSize, std::uint64_t chunks)
{
    std::uint8_t riff[kRiffHeader];
    if (fileSize < kRiffHeader || !read(0, riff, sizeof riff) || !Is(riff, "RIFF") || !Is(riff + 8, "AVI "))
        return false;
    const std::uint64_t end = kChunkHeader + ReadLe32(riff + 4);
    if (end > fileSize)
        return false;
    // The lists and chunks of the RIFF list, up to the index.
    for (std::uint64_t at = kRiffHeader; at + kChunkHeader <= end;) {
        std::uint8_t header[kChunkHeader];
        if (!read(at, header, sizeof header))
            return false;
        const std::uint64_t size = ReadLe32(header + 4);
        // An AVIFile that also indexes its lists writes more entries.
        if (Is(header, "idx1"))
            return size / kIndexEntry >= chunks && at + kChunkHeader + size <= end;
        at += kChunkHeader + size + (size & 1);
    }
    return false;
}

} // namespace engine
