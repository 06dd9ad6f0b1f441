/*
 * Recognises the new form's 00 00 01 start codes, of which seven type bytes are accepted. For each
 * frame it reads the header fields into a record and gives the header size and body length to
 * TakeFrameBehindHeader. Key frames carry picture size, rate and packed time. P frames and
 * information frames carry only a length, and audio carries an encode type and a rate code. The
 * trailer check is left to CheckStartCodeFollows.
 */
#include "engine/core/parse/new_stream.h"

#include "engine/core/parse/audio_format.h"
#include "engine/base/byte_order.h"
#include "engine/core/parse/frame_time.h"

namespace engine {
namespace {

enum NewStreamType : std::uint8_t {
    kTypeAudio = 0xF0,
    kTypeInformation = 0xF1,
    kTypePMpeg4 = 0xFA,
    kTypeKeyMpeg4 = 0xFB,
    kTypeP = 0xFC,
    kTypeKey = 0xFD,
    kTypeKeyType3 = 0xFE,
};

constexpr std::uint8_t kLongInformation = 8;

} // namespace

bool NewStream::CheckSync(std::uint32_t word) const
{
    if ((word >> 8) != 0x000001)
        return false;
    switch (std::uint8_t(word)) {
    case kTypeAudio:
    case kTypeInformation:
    case kTypePMpeg4:
    case kTypeKeyMpeg4:
    case kTypeP:
    case kTypeKey:
    case kTypeKeyType3:
        return true;
    default:
        return false;
    }
}

HeaderResult NewStream::ParseHeader()
{
    const std::uint8_t* header = FrameStart();
    const std::uint8_t type = header[3];
    const std::uint32_t left = BytesLeft();
    switch (type) {
    case kTypeKey:
    case kTypeKeyMpeg4:
    case kTypeKeyType3:
        if (left < 12)
            return HeaderResult::kNeedMore;
        SetKeyFrameFlag();
        // Key headers are 16 bytes, with the 32-bit body length at offset 12.
        ParseKeyFrame(TakeFrameBehindHeader(16, ReadLe32(header + 12)), type, header);
        return HeaderResult::kFrame;
    case kTypeP:
    case kTypePMpeg4: {
        if (left < 4)
            return HeaderResult::kNeedMore;
        // P headers are 8 bytes, with a 32-bit body length at offset 4. Plain P frames get encode
        // type 4 and the MPEG-4 kind gets 1.
        TQ_FRAME_INFO& frame = TakeFrameBehindHeader(8, ReadLe32(header + 4));
        frame.nType = kFrameVideo;
        frame.nSubType = kPFrame;
        frame.nEncodeType = type == kTypeP ? 4 : 1;
        return HeaderResult::kFrame;
    }
    case kTypeAudio: {
        if (left < 4)
            return HeaderResult::kNeedMore;
        // Audio headers are 8 bytes, with a 16-bit length at offset 6. Byte 4 is the encode type
        // and byte 5 the sample-rate code.
        TQ_FRAME_INFO& frame = TakeFrameBehindHeader(8, ReadLe16(header + 6));
        frame.nType = kFrameAudio;
        SetDeviceAudio(frame, header[4], header[5]);
        return HeaderResult::kFrame;
    }
    case kTypeInformation: {
        if (left < 12)
            return HeaderResult::kNeedMore;
        // The long form, where byte 4 is 8, has a 16-byte header with a 32-bit length at offset
        // 12. The short form has 8 bytes and a fixed 4-byte body.
        const bool long_form = header[4] == kLongInformation;
        TQ_FRAME_INFO& frame =
            TakeFrameBehindHeader(long_form ? 16 : 8, long_form ? ReadLe32(header + 12) : 4);
        frame.nType = kFrameData;
        StepOverWithoutRecord();
        return HeaderResult::kFrame;
    }
    default:
        return HeaderResult::kNeedMore;
    }
}

void NewStream::ParseKeyFrame(TQ_FRAME_INFO& frame, std::uint8_t type, const std::uint8_t* header)
{
    frame.nType = kFrameVideo;
    frame.nSubType = kKeyFrame;
    // Type FD gives encode type 4, FB gives 1, and FE gives 3.
    frame.nEncodeType = type == kTypeKey ? 4 : type == kTypeKeyMpeg4 ? 1 : 3;
    frame.nDecodeParam = header[4];
    // Byte 5 packs the rate in its low five bits and the interlace mode in its top three. Width
    // and height are stored in units of 8 pixels, so 44 gives 352.
    frame.nFrameRate = header[5] & 0x1F;
    frame.nInterlaceMode = header[5] >> 5;
    frame.nWidth = header[6] * 8u;
    frame.nHeight = header[7] * 8u;
    // The packed time is the little-endian 32-bit word at offset 8.
    SetFrameTime(frame, ReadLe32(header + 8));
}

TrailerResult NewStream::CheckTrailer()
{
    return CheckStartCodeFollows();
}

} // namespace engine
