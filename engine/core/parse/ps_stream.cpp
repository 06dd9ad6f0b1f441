/*
 * Parses program-stream packs. From each pack start it searches forward to the first video or
 * audio PES packet and records that packet's payload as the frame body. A system header or stream
 * map seen before the packet marks video as a key frame. Once the next pack start checks out, key
 * frames get size and rate from the MPEG-4 headers in their payload, and audio gets fixed sample
 * fields.
 */
#include "engine/core/parse/ps_stream.h"

#include "engine/core/parse/mpeg4_headers.h"

namespace engine {
namespace {

constexpr std::uint32_t kPackStart = 0x000001BA;
constexpr std::uint32_t kSystemHeader = 0x000001BB;
constexpr std::uint32_t kStreamMap = 0x000001BC;
constexpr std::uint32_t kVideoPes = 0x000001E0;
constexpr std::uint32_t kAudioPes = 0x000001C0;
constexpr std::uint32_t kPesFixedBytes = 5; // packet length, two flag bytes, header data length
constexpr std::uint32_t kMpegAudioEncodeType = 21;
constexpr std::uint32_t kUserDataRateLimit = 150;
constexpr std::uint32_t kLargeAudioPayload = 288;

} // namespace

bool PSStream::CheckSync(std::uint32_t word) const
{
    return word == kPackStart;
}

HeaderResult PSStream::ParseHeader()
{
    const std::uint8_t* bytes = ReadPosition();
    const std::uint32_t left = BytesLeft();
    bool key_candidate = false;
    std::uint32_t word = 0xFFFFFFFFu;
    // The word starts as all ones, so nothing matches before four bytes are read, and pes always
    // points past a full start code.
    for (std::uint32_t i = 0; i < left; ++i) {
        word = (word << 8) | bytes[i];
        if (word == kSystemHeader || word == kStreamMap) {
            key_candidate = true;
            continue;
        }
        if (word != kVideoPes && word != kAudioPes)
            continue;
        const std::uint32_t behind = left - (i + 1);
        const std::uint8_t* pes = bytes + i + 1;
        // Both the five fixed bytes and the header data, whose length is pes[4], must be present
        // before the payload can be placed.
        if (behind < kPesFixedBytes || behind < kPesFixedBytes + pes[4])
            return HeaderResult::kNeedMore;
        const std::uint32_t packet_length = (std::uint32_t(pes[0]) << 8) | pes[1];
        const std::uint32_t header_data = pes[4];
        // packet_length includes the two flag bytes, the length byte and the header data. So a
        // length of 100 with 10 header bytes leaves 87 payload bytes.
        if (packet_length < header_data + 3)
            return HeaderResult::kSkip; // its header claims more than the packet holds
        const std::uint32_t payload = packet_length - header_data - 3;
        TQ_FRAME_INFO& frame = *TakeRecordInHand();
        frame.pHeader = FrameStart();
        frame.pContent = const_cast<std::uint8_t*>(pes) + kPesFixedBytes + header_data;
        frame.nContentLength = payload;
        // The frame length runs from the pack start through the end of the payload.
        frame.nFrameLength = std::uint32_t(frame.pContent - frame.pHeader) + payload;
        if (word == kVideoPes) {
            frame.nType = kFrameVideo;
            frame.nEncodeType = 1;
            frame.nSubType = key_candidate ? kKeyFrame : kPFrame;
        } else {
            frame.nType = kFrameAudio;
            frame.nEncodeType = kMpegAudioEncodeType;
        }
        SetMissing(payload);
        // The read position moves past the start code, fixed bytes and header data to the
        // payload's first byte.
        Advance(i + 1 + kPesFixedBytes + header_data);
        return HeaderResult::kFrame;
    }
    return HeaderResult::kNeedMore;
}

TrailerResult PSStream::CheckTrailer()
{
    const std::uint8_t pack_start[] = {0x00, 0x00, 0x01, 0xBA};
    const std::uint8_t* next = ReadPosition();
    // Only the bytes that are present are compared, so a stream that ends inside the next pack
    // start still passes.
    for (std::uint32_t i = 0; i < 4 && i < BytesLeft(); ++i) {
        if (next[i] != pack_start[i])
            return TrailerResult::kFail;
    }
    TQ_FRAME_INFO& frame = *RecordInHand();
    // These fields are filled only once the next pack start has matched.
    if (frame.nType == kFrameVideo && frame.nSubType == kKeyFrame) {
        ReadMpeg4Headers(frame.pContent, frame.nContentLength, kUserDataRateLimit, frame);
    } else if (frame.nType == kFrameAudio) {
        frame.nBitsPerSample = 16;
        frame.nChannels = 1;
        // A 288-byte audio payload is taken as 32000 Hz, and any other size as 16000 Hz.
        frame.nSamplesPerSecond = frame.nContentLength == kLargeAudioPayload ? 32000 : 16000;
    }
    return TrailerResult::kPass;
}

} // namespace engine
