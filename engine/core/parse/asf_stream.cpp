#include "engine/core/parse/asf_stream.h"

#include <cstring>

#include "engine/base/byte_order.h"

namespace engine {
namespace {

constexpr std::uint32_t kPayloadOffset = 25;
// Each packet starts with three error-correction bytes before its flags byte.
constexpr std::uint32_t kErrorCorrection = 3;
constexpr std::uint32_t kPayloadHeader = 17; // stream, object, offset, replicated length and data, length
constexpr std::uint8_t kSeveralPayloads = 0x01;
// A packet of one payload carries one audio block of this many bytes.
constexpr std::uint32_t kSinglePayloadAudio = 320;

} // namespace

ASFStream::ASFStream(std::uint8_t* buffer, std::uint32_t packet_size, std::uint32_t video_stream)
    : StreamParser(buffer), packet_size_(packet_size), video_stream_(video_stream),
      area_(new std::uint8_t[kAssemblySize]), inner_buffer_(new std::uint8_t[kBufferSize]),
      inner_(std::make_unique<NewStream>(inner_buffer_.get()))
{
}

bool ASFStream::CheckSync(std::uint32_t word) const
{
    const std::uint32_t flags = word >> 16;
    return flags == 0x115D || flags == 0x105D;
}

HeaderResult ASFStream::ParseHeader()
{
    if (BytesLeft() < 21)
        return HeaderResult::kNeedMore;
    if (packet_size_ < kPayloadOffset + kErrorCorrection)
        return HeaderResult::kSkip;
    TQ_FRAME_INFO& frame = *TakeRecordInHand();
    const std::uint32_t padding = ReadLe16(FrameStart() + 2);
    // The packet ends where the next one's error-correction bytes begin.
    const std::uint32_t room = packet_size_ - kPayloadOffset - kErrorCorrection;
    frame.pHeader = FrameStart();
    frame.nFrameLength = packet_size_;
    frame.pContent = FrameStart() + kPayloadOffset;
    frame.nContentLength = padding <= room ? room - padding : 0;
    SetMissing(room);
    Advance(21);
    return HeaderResult::kFrame;
}

TrailerResult ASFStream::CheckTrailer()
{
    // The next packet's flags, behind its error-correction bytes; missing bytes pass.
    const std::uint8_t* next = ReadPosition();
    const std::uint32_t left = BytesLeft();
    const std::uint32_t flags = kErrorCorrection;
    if (left > flags && next[flags] != 0x11 && next[flags] != 0x10)
        return TrailerResult::kFail;
    if (left > flags + 1 && next[flags + 1] != 0x5D)
        return TrailerResult::kFail;
    return TrailerResult::kPass;
}

TQ_FRAME_INFO* ASFStream::GetNextFrame()
{
    while (TQ_FRAME_INFO* packet = StreamParser::GetNextFrame()) {
        if (packet->nContentLength != 0 && packet->nFrameLength != 0)
            Assemble(*packet);
    }
    if (area_fill_ > 0) {
        inner_->InputData(area_.get(), int(area_fill_));
        area_fill_ = 0;
    }
    return inner_->GetNextFrame();
}

void ASFStream::OnReset(std::uint32_t code)
{
    inner_->Reset(code);
    if (code != kResetKeep && code != kResetPause && code != kResetResume)
        area_fill_ = 0;
}

void ASFStream::Assemble(const TQ_FRAME_INFO& packet)
{
    const std::uint8_t* flags_byte = packet.pHeader;
    if (!(flags_byte[0] & kSeveralPayloads)) {
        AppendPayload(flags_byte[10] & 0x1F, packet.pContent, packet.nContentLength, kSinglePayloadAudio);
        return;
    }
    // The walk stays inside the packet's payload area.
    const std::uint8_t* end = packet.pContent + packet.nContentLength;
    const std::uint8_t* payload = flags_byte + 11;
    const std::uint32_t count = flags_byte[10] & 0x1F;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t room = std::size_t(end - payload);
        if (room < kPayloadHeader)
            return;
        const std::uint32_t size = ReadLe16(payload + 15);
        if (room - kPayloadHeader < size)
            return;
        AppendPayload(payload[0] & 0x1F, payload + kPayloadHeader, size, size);
        payload += kPayloadHeader + size;
    }
}

void ASFStream::AppendPayload(std::uint32_t stream, const std::uint8_t* data, std::uint32_t size,
                              std::uint32_t audio_length)
{
    if (stream != video_stream_) {
        // Audio goes in as an audio frame of the new stream form.
        const std::uint8_t header[] = {
            0x00, 0x00, 0x01, 0xF0, 0x0E, 0x02, std::uint8_t(audio_length), std::uint8_t(audio_length >> 8)};
        Append(header, sizeof(header));
    }
    Append(data, size);
}

void ASFStream::Append(const std::uint8_t* data, std::uint32_t size)
{
    if (size > kAssemblySize - area_fill_)
        return; // no room left: the payload is dropped
    std::memcpy(area_.get() + area_fill_, data, size);
    area_fill_ += size;
}

} // namespace engine
