/*
 * Tests the check values that TQAV frames carry. A frame header is 24 bytes, and byte 22 gives the
 * length of the extension area after it, cut to what lies inside the frame. TestFrameCheckValue
 * skips leading 4-byte picture, codec and audio items and tests a following 0x88 item against the
 * content. VerifyPictureBlock finds the 12-byte block header just before the content. It tests the
 * whole block against a 0x88 item that opens the extension area, then always compares the
 * content's CRC-32 with the block's own.
 */
#include "engine/core/graph/play_graph_check.h"

#include "engine/base/byte_order.h"
#include "engine/core/parse/check_value.h"

namespace engine {
namespace {

constexpr std::uint32_t kHeaderBytes = 24;
constexpr std::uint32_t kExtensionLengthOffset = 22;
constexpr std::uint8_t kPictureItem = 0x80;
constexpr std::uint8_t kCodecItem = 0x81;
constexpr std::uint8_t kAudioItem = 0x83;
constexpr std::uint8_t kCheckValueItem = 0x88;
constexpr std::uint32_t kShortItemBytes = 4;
constexpr std::uint32_t kCheckValueItemBytes = 8;
constexpr std::uint8_t kMethodWordSum = 0;
constexpr std::uint8_t kMethodCrc32 = 2;
// Tag, CRC-32 of the data, data length.
constexpr std::uint32_t kBlockHeaderBytes = 12;

struct CheckValueItem
{
    std::uint32_t expected;
    std::uint8_t method;
};

// The extension area as far as it lies inside the frame.
std::uint32_t ExtensionBytes(const TQ_FRAME_INFO& frame)
{
    if (frame.nFrameLength < kHeaderBytes)
        return 0;
    const std::uint32_t announced = frame.pHeader[kExtensionLengthOffset];
    const std::uint32_t room = frame.nFrameLength - kHeaderBytes;
    // With 40 announced bytes in a 50-byte frame only 26 lie past the header, so 26 is used; the
    // announced length is one byte, so at most 255.
    return announced < room ? announced : room;
}

bool ReadCheckValueItem(const std::uint8_t* item, std::uint32_t room, CheckValueItem* out)
{
    if (room < kCheckValueItemBytes || item[0] != kCheckValueItem)
        return false;
    // The expected value sits little-endian at item bytes 1 to 4 and the method at byte 7.
    out->expected = ReadLe32(item + 1);
    out->method = item[7];
    return true;
}

// Method 2 or 0 over the bytes; other methods test nothing.
FrameCheckResult Compare(const CheckValueItem& item, const std::uint8_t* data, std::uint32_t size)
{
    if (item.method == kMethodCrc32)
        return Crc32(data, size) == item.expected ? kFrameCheckPassed : kFrameCheckFailed;
    if (item.method == kMethodWordSum)
        return WordSum32(data, size) == item.expected ? kFrameCheckPassed : kFrameCheckFailed;
    return kFrameCheckNone;
}

} // namespace

FrameCheck TestFrameCheckValue(const TQ_FRAME_INFO& frame)
{
    const std::uint32_t area = ExtensionBytes(frame);
    const std::uint8_t* extensions = frame.pHeader + kHeaderBytes;
    std::uint32_t at = 0;
    while (at < area &&
           (extensions[at] == kPictureItem || extensions[at] == kCodecItem || extensions[at] == kAudioItem))
        at += kShortItemBytes;
    CheckValueItem item{};
    if (at >= area || !ReadCheckValueItem(extensions + at, area - at, &item))
        return FrameCheck{};
    return FrameCheck{Compare(item, frame.pContent, frame.nContentLength), item.method};
}

// The block (tag, CRC, length, data) ends the frame's content; the graph is
// handed its data bytes, so the block header stands just before them.
int VerifyPictureBlock(const TQ_FRAME_INFO& frame)
{
    const std::uint32_t area = ExtensionBytes(frame);
    if (area == 0)
        return 0;
    // The distance from header to content locates the block header: content at 60 puts it at 48,
    // which must not reach back into the header or extension area.
    const std::int64_t content_offset = frame.pContent - frame.pHeader;
    const std::int64_t block_offset = content_offset - kBlockHeaderBytes;
    if (block_offset < std::int64_t(kHeaderBytes + area) ||
        content_offset + frame.nContentLength > frame.nFrameLength)
        return 0;
    const std::uint8_t* block = frame.pHeader + block_offset;
    // The guarded span is the block header plus its announced data length, so the 0x88 value
    // covers tag, CRC, length and data.
    const std::uint64_t guarded = std::uint64_t(ReadLe32(block + 8)) + kBlockHeaderBytes;
    CheckValueItem item{};
    // Here the 0x88 item must open the extension area; no leading items are skipped.
    if (ReadCheckValueItem(frame.pHeader + kHeaderBytes, area, &item)) {
        if (block_offset + guarded > frame.nFrameLength)
            return 0;
        if (Compare(item, block, static_cast<std::uint32_t>(guarded)) == kFrameCheckFailed)
            return 0;
    }
    return Crc32(frame.pContent, frame.nContentLength) == ReadLe32(block + 4) ? 1 : 0;
}

} // namespace engine
