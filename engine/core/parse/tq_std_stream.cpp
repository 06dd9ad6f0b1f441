/*
 * Reads TQAV frames for the base parser's scan. ParseHeader checks the header checksum, reads the
 * length, time and frame number, and hands the frame by its type byte to the key, sequenced, audio
 * or data reader, which fill the record's type, size and codec fields. Key frames record the
 * encode type and frame number that the following P and B frames are checked against. CheckTrailer
 * accepts a frame whose "tqav" trailer repeats its length, or one directly followed by the next
 * magic. A header or trailer that fails yields an empty record, and the scan resumes inside the
 * frame.
 */
#include "engine/core/parse/tq_std_stream.h"

#include "engine/core/parse/tqav_header.h"

#include <cstring>

#include "engine/core/parse/audio_format.h"
#include "engine/base/byte_order.h"
#include "engine/core/parse/frame_time.h"

namespace engine {
namespace {

enum TqavFrameType : std::uint8_t {
    kTypeFiller = 0x00,
    kTypeAudio = 0xF0,
    kTypeData = 0xF1,
    kTypeKeyType3 = 0xFB,
    kTypeP = 0xFC,
    kTypeKey = 0xFD,
    kTypeB = 0xFE,
};

enum DataKind : std::uint8_t {
    kKindBlock = 6,
    kKindGps = 10,
    kKindTraffic = 11,
};

// Tag of an 8-byte check-value item, found among key-frame extensions and ahead of a data block.
constexpr std::uint8_t kCheckValueItem = 0x88;
constexpr std::uint32_t kBlockHeaderSize = 12; // tag, CRC, length
// Filler frames are stepped over by this many bytes from offset 4, up to offset 32.
constexpr std::uint32_t kFillerRemainder = 28;
// A header step that lands the read position at frame offset 24.
constexpr std::uint32_t kHeaderStep = 20;

// Missing or unknown codes, including the -1 that ParseKeyFrame starts from, give 0.
std::uint32_t InterlaceModeFromCode(int code)
{
    switch (code) {
    case 0:
        return 2;
    case 1:
        return 1;
    default:
        return 0;
    }
}

// Compares the first four bytes of the block header; any other tag counts as opaque data.
std::uint32_t BlockSubType(const std::uint8_t* tag)
{
    if (std::memcmp(tag, "TEXT", 4) == 0)
        return kDataText;
    if (std::memcmp(tag, "JPEG", 4) == 0)
        return kDataJpeg;
    if (std::memcmp(tag, "BMP ", 4) == 0)
        return kDataBmp;
    return kDataOpaque;
}

// Blocks of these three kinds get a zero byte written behind their content by CheckTrailer.
bool IsTerminatedBlock(const TQ_FRAME_INFO& frame)
{
    return frame.nType == kFrameData &&
           (frame.nSubType == kDataText || frame.nSubType == kDataJpeg || frame.nSubType == kDataBmp);
}

} // namespace

HeaderResult TqStdStream::ParseHeader()
{
    // read_ stands 4 bytes into the frame, so 20 more bytes complete the 24-byte header.
    if (BytesLeft() < kHeaderStep)
        return HeaderResult::kNeedMore;
    const std::uint8_t* header = FrameStart();
    TQ_FRAME_INFO& frame = *TakeRecordInHand();
    frame.pHeader = FrameStart();
    // The header's last byte holds its checksum.
    if (TqavHeaderChecksum(header) != header[23]) {
        // An empty record; the failing trailer test sends the scan back to offset 8.
        Advance(4);
        // Scan steps over these 4 bytes; CheckTrailer finds no content pointer and fails, and the
        // read position returns to offset 8, the header end.
        SetMissing(4);
        return HeaderResult::kFrame;
    }
    extension_length_ = header[22];
    // The extensions must lie in the same chunk, so the key-frame reader can walk them through the
    // header pointer.
    if (BytesLeft() < extension_length_ + kHeaderStep)
        return HeaderResult::kNeedMore;

    const std::uint32_t frame_length = ReadLe32(header + 12);
    SetFrameTime(frame, ReadLe32(header + 16));
    frame.nFrameLength = frame_length;
    frame.pContent = FrameStart() + kHeaderSize + extension_length_;
    frame.nFrameNumber = ReadLe32(header + 8);
    if (header[4] == kTypeFiller) {
        // Judged by the trailer test alone, with the read position left on offset 4.
        SetMissing(kFillerRemainder);
        frame.nContentLength = kFillerRemainder;
        return HeaderResult::kFrame;
    }
    // With 8 bytes of extensions, a frame must be at least 24 + 8 + 8 = 40 bytes long.
    if (frame_length < kHeaderSize + extension_length_ + kTrailerSize)
        return HeaderResult::kSkip; // too short for its own header and extensions
    // With frame length 1000 and 8 extension bytes: 960 content bytes start at offset 32, and 976
    // bytes are stepped over from offset 24, so the trailer starts at 992.
    frame.nContentLength = frame_length - kHeaderSize - kTrailerSize - extension_length_;
    SetMissing(frame_length - kHeaderSize);

    switch (header[4]) {
    case kTypeKey:
    case kTypeKeyType3:
        // A skip discards the missing count set above, because Scan clears it.
        if (ParseKeyFrame(frame, header) == HeaderResult::kSkip)
            return HeaderResult::kSkip;
        break;
    case kTypeP:
    case kTypeB:
        ParseSequencedFrame(frame, header);
        break;
    case kTypeAudio:
        // More is needed only when the audio item lies past the chunk; the whole frame is then
        // read again.
        if (ParseAudioFrame(frame) == HeaderResult::kNeedMore)
            return HeaderResult::kNeedMore;
        break;
    case kTypeData: {
        const HeaderResult data = ParseDataFrame(frame, header);
        if (data != HeaderResult::kFrame)
            return data;
        break;
    }
    // Unknown types are kept as data frames, with their content as set above.
    default:
        frame.nType = kFrameData;
        break;
    }
    // Lands at offset 24, where the missing bytes are counted from; the filler and bad-checksum
    // paths return before this.
    Advance(kHeaderStep);
    return HeaderResult::kFrame;
}

HeaderResult TqStdStream::ParseAudioFrame(TQ_FRAME_INFO& frame)
{
    // The audio item stands first, at its fixed offsets 24 to 27.
    std::uint8_t item[4];
    // Read through PeekFromFrameStart because the item can lie behind a short extension area, in
    // bytes not yet known to be here.
    if (!PeekFromFrameStart(kHeaderSize, item, sizeof(item)))
        return HeaderResult::kNeedMore;
    frame.nType = kFrameAudio;
    frame.nChannels = item[1];
    frame.nEncodeType = item[2] == 10 ? 22 : item[2];
    frame.nSamplesPerSecond = SamplesPerSecondFromCode(item[3]);
    frame.nBitsPerSample = BitsPerSampleForEncodeType(frame.nEncodeType);
    return HeaderResult::kFrame;
}

HeaderResult TqStdStream::ParseKeyFrame(TQ_FRAME_INFO& frame, const std::uint8_t* header)
{
    frame.nType = kFrameVideo;
    frame.nSubType = kKeyFrame;
    // Later P and B frames are checked against this number.
    last_sequence_ = frame.nFrameNumber;

    int interlace_code = -1;
    int codec = -1;
    const std::uint8_t* item = header + kHeaderSize;
    const std::uint8_t* end = item + extension_length_;
    // Items are walked by a size fixed per tag; an unknown tag counts as one byte.
    while (item < end) {
        const std::uint32_t room = std::uint32_t(end - item);
        std::uint32_t size = 1;
        switch (item[0]) {
        case 0x80:
            size = 4;
            if (room >= size) {
                interlace_code = item[1];
                // Width and height come in units of 8: 90 gives 720.
                frame.nWidth = item[2] * 8u;
                frame.nHeight = item[3] * 8u;
            }
            break;
        case 0x81:
            size = 4;
            if (room >= size) {
                codec = item[2];
                frame.nFrameRate = item[3];
            }
            break;
        case 0x82:
            size = 8;
            if (room >= size) {
                interlace_code = item[1];
                // This item carries full 16-bit little-endian sizes.
                frame.nWidth = ReadLe16(item + 4);
                frame.nHeight = ReadLe16(item + 6);
            }
            break;
        case kCheckValueItem:
            size = 8;
            break;
        default:
            break;
        }
        if (size > room)
            break; // an item cut off by the end of the extension area
        item += size;
    }
    frame.nInterlaceMode = InterlaceModeFromCode(interlace_code);

    // The key-frame type byte sets the encode type whatever codec item is found.
    if (header[4] == kTypeKeyType3) {
        frame.nEncodeType = 3;
    } else if (codec == 1) {
        frame.nEncodeType = 1;
    } else if (codec == 2) {
        frame.nEncodeType = 2;
        frame.nDecodeParam = 2;
    } else if (codec == 8) {
        frame.nEncodeType = 4;
        frame.nDecodeParam = 1;
    } else {
        return HeaderResult::kSkip; // no decoder for it; scanning resumes behind the magic
    }
    key_encode_type_ = frame.nEncodeType;
    return HeaderResult::kFrame;
}

void TqStdStream::ParseSequencedFrame(TQ_FRAME_INFO& frame, const std::uint8_t* header)
{
    const std::uint32_t sequence = frame.nFrameNumber;
    // While last_sequence_ is 0, any number is taken as the start.
    if (last_sequence_ == 0)
        last_sequence_ = sequence;
    // Only a repeat or the next number passes: after 10, both 10 and 11 pass, while 9 and 12 fail.
    if (sequence > last_sequence_ + 1 || sequence < last_sequence_) {
        // Out of sequence: an empty record, its bytes scanned again.
        frame.nContentLength = 0;
        // Stepping 4 bytes past the header end with no content makes CheckTrailer fail, which
        // delivers the empty record and returns the read position to offset 24.
        SetMissing(4);
    }
    last_sequence_ = sequence;
    frame.nType = kFrameVideo;
    frame.nSubType = header[4] == kTypeP ? kPFrame : kBFrame;
    frame.nEncodeType = key_encode_type_;
}

HeaderResult TqStdStream::ParseDataFrame(TQ_FRAME_INFO& frame, const std::uint8_t* header)
{
    frame.nType = kFrameData;
    switch (header[5]) {
    case kKindGps:
        frame.nSubType = kDataGps;
        return HeaderResult::kFrame;
    case kKindTraffic:
        frame.nSubType = kDataTraffic;
        return HeaderResult::kFrame;
    case kKindBlock:
        break;
    default:
        // Other kinds keep the subtype the cleared record came with.
        return HeaderResult::kFrame;
    }

    // The block fills what is left of the content, behind an optional
    // 8-byte check-value item.
    std::uint32_t block = kHeaderSize + extension_length_;
    // The earlier length check keeps this at or above the block start.
    const std::uint32_t block_end = frame.nFrameLength - kTrailerSize;
    std::uint8_t first = 0;
    if (block < block_end) {
        if (!PeekFromFrameStart(block, &first, 1))
            return HeaderResult::kNeedMore;
        if (first == kCheckValueItem)
            block += 8;
    }
    // For a frame of length 40 without extensions, block_end is 32 and a block at 24 needs 36, so
    // the frame is skipped.
    if (block + kBlockHeaderSize > block_end) {
        // The read position moves from offset 4 to 9, where scanning resumes.
        Advance(5);
        return HeaderResult::kSkip;
    }
    std::uint8_t block_header[kBlockHeaderSize];
    if (!PeekFromFrameStart(block, block_header, kBlockHeaderSize))
        return HeaderResult::kNeedMore;
    const std::uint32_t data_length = ReadLe32(block_header + 8);
    // The length must fill the rest exactly: a frame length of 200 with no extensions or check
    // value leaves 192 − 24 − 12 = 156.
    if (data_length != block_end - block - kBlockHeaderSize) {
        Advance(5);
        return HeaderResult::kSkip;
    }
    frame.nSubType = BlockSubType(block_header);
    // The record then describes the block's data rather than the whole content.
    frame.pContent = FrameStart() + block + kBlockHeaderSize;
    frame.nContentLength = data_length;
    return HeaderResult::kFrame;
}

TrailerResult TqStdStream::CheckTrailer()
{
    TQ_FRAME_INFO* frame = RecordInHand();
    // Records from the bad-checksum and out-of-sequence paths have no content and fail here, which
    // is how Scan restarts behind their headers.
    if (!frame || !frame->pContent || frame->nContentLength == 0)
        return TrailerResult::kFail;
    // The trailer starts right behind the content, taken as an offset from the frame start.
    const std::size_t trailer = std::size_t(frame->pContent - FrameStart()) + frame->nContentLength;
    if (IsTerminatedBlock(*frame)) {
        // The text can be read as a terminated string; the zero takes the
        // place of the trailer's first letter.
        if (std::uint8_t* terminator = FrameByte(trailer))
            *terminator = 0;
    }
    std::uint8_t bytes[kTrailerSize];
    if (!PeekFromFrameStart(trailer, bytes, kTrailerSize))
        return TrailerResult::kNeedMore;
    // With the zero in place, these blocks expect a zero byte followed by "qav".
    const std::uint8_t first = IsTerminatedBlock(*frame) ? 0 : 't';
    if (bytes[0] == first && std::memcmp(bytes + 1, "qav", 3) == 0)
        return ReadLe32(bytes + 4) == frame->nFrameLength ? TrailerResult::kPass : TrailerResult::kFail;
    // Without a trailer marker, the frame still passes when the next frame's magic follows the
    // trailer bytes.
    std::uint8_t next[4];
    if (!PeekFromFrameStart(trailer + kTrailerSize, next, 4))
        return TrailerResult::kNeedMore;
    return std::memcmp(next, "TQAV", 4) == 0 ? TrailerResult::kPass : TrailerResult::kFail;
}

} // namespace engine
