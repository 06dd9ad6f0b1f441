#include "engine/core/source/source_detection.h"

#include <cstring>

#include "engine/base/byte_order.h"
#include "engine/core/source/index_blob.h"

namespace engine {
namespace {

constexpr std::uint32_t kQuickBlock = 1024;
constexpr std::uint32_t kQuickSpan = 994;
constexpr std::uint32_t kAsfHeaderStart = 0x3026B275;

// TQAV frames are found fast when they sit early in a 1024-byte block.
bool QuickTqavScan(const std::uint8_t* bytes, std::uint32_t count, std::uint32_t* at)
{
    const std::uint32_t blocks = count / kQuickBlock;
    for (std::uint32_t b = 0; b + 1 < blocks; ++b) {
        const std::uint8_t* block = bytes + b * kQuickBlock;
        for (const std::uint8_t* p = block; p < block + kQuickSpan;) {
            p = static_cast<const std::uint8_t*>(std::memchr(p, 'T', std::size_t(block + kQuickSpan - p)));
            if (p == nullptr)
                break;
            if (std::memcmp(p, "TQAV", 4) == 0) {
                *at = std::uint32_t(p - bytes);
                return true;
            }
            ++p;
        }
    }
    return false;
}

} // namespace

bool HasHeadedNewStream(const std::uint8_t* first132)
{
    switch (ReadBe32(first132 + kHeadedStreamStart)) {
    case StartCode(0xFD):
    case StartCode(0xF0):
    case StartCode(0xFB):
    case StartCode(0xFA):
    case StartCode(0xFC):
        return true;
    default:
        return false;
    }
}

SourceDetection DetectSourceFormat(const std::uint8_t* bytes, std::uint32_t count)
{
    SourceDetection d;
    if (QuickTqavScan(bytes, count, &d.data_start)) {
        d.format = kFormatTqav;
        return d;
    }
    bool audio_seen = false, mpeg4_seen = false;
    std::uint32_t audio_at = 0;
    std::uint32_t word = 0;
    for (std::uint32_t i = 0; i < count && d.format == kFormatUnknown && !d.riff; ++i) {
        word = (word << 8) | bytes[i];
        if (i < 3)
            continue;
        const std::uint32_t w = i - 3;
        switch (word) {
        case kAsfHeaderStart:
            d = {kFormatStandard, w, false, 0};
            break;
        case FourCc('T', 'Q', 'A', 'V'):
            d = {kFormatTqav, w, false, 0};
            break;
        case StartCode(0xFD):
        case StartCode(0xFB):
        case StartCode(0xFC):
        case StartCode(0xFA):
            d = {kFormatNewStream, w, false, 0};
            break;
        case StartCode(0xF2):
            d = {kFormatShStream, w, false, 0};
            break;
        case StartCode(0xF0):
            if (!audio_seen)
                audio_at = w;
            audio_seen = true;
            break;
        case FourCc('R', 'I', 'F', 'F'):
            d.riff = true;
            d.riff_at = w;
            break;
        case StartCode(0xB6): // an MPEG-4 elementary stream, played from the start
            mpeg4_seen = true;
            break;
        default: // "TQPT" and everything else
            break;
        }
    }
    if (audio_seen)
        d.data_start = audio_at;
    if (d.format == kFormatUnknown && !d.riff && mpeg4_seen) {
        d.format = kFormatStandard;
        d.data_start = 0;
    }
    return d;
}

} // namespace engine
