/*
 * Frames 00 00 01 F2 video packets and F0 audio frames from its own buffer, which the holder base
 * creates before StreamParser so that it can be handed to it. Each video packet's payload is fed,
 * in number order, to an inner raw parser in packet mode, and a header facts template is set from
 * each packet. Audio records are copied straight into the inner parser's filled list, so all
 * frames are read from the inner parser. A missing packet drops the picture in progress.
 */
#include "engine/core/parse/sh_stream.h"

#include "engine/core/parse/audio_format.h"
#include "engine/base/byte_order.h"
#include "engine/core/parse/frame_time.h"

namespace engine {
namespace {

constexpr std::uint32_t kPacketStart = 0x000001F2;
constexpr std::uint32_t kAudioStart = 0x000001F0;
constexpr std::uint32_t kHeaderSize = 16;

} // namespace

ShStream::ShStream(std::uint8_t* buffer)
    : StreamParser(packet_buffer.get()),
      inner_(std::make_unique<RwStream>(buffer, RwStream::kPacket, nullptr))
{
}

bool ShStream::CheckSync(std::uint32_t word) const
{
    return word == kPacketStart || word == kAudioStart;
}

HeaderResult ShStream::ParseHeader()
{
    if (BytesLeft() < 12)
        return HeaderResult::kNeedMore;
    const std::uint8_t* header = FrameStart();
    if (header[3] == std::uint8_t(kPacketStart)) {
        TQ_FRAME_INFO& frame = TakeFrameBehindHeader(kHeaderSize, kPacketData);
        // E.g. the size word 18784 gives (18784 >> 3) & 0x3F = 44, width 704, and (18784 >> 9) &
        // 0x7F = 36, height 576.
        const std::uint32_t size = ReadLe16(header + 6);
        frame.nType = kFrameVideo;
        frame.nEncodeType = 1;
        frame.nFrameRate = header[5] >> 3;
        frame.nWidth = ((size >> 3) & 0x3F) * 16;
        frame.nHeight = ((size >> 9) & 0x7F) * 16;
        SetFrameTimeFromUtcSeconds(frame, ReadLe32(header + 8));
        frame.nInterlaceMode = ReadLe32(header + 12); // the packet number
    } else {
        // An audio frame's length is stated at header bytes 6 and 7.
        TQ_FRAME_INFO& frame = TakeFrameBehindHeader(kHeaderSize, ReadLe16(header + 6));
        frame.nType = kFrameAudio;
        SetDeviceAudio(frame, header[4], header[5]);
    }
    return HeaderResult::kFrame;
}

int ShStream::InputData(std::uint8_t* bytes, int count)
{
    // Records of the last input are given up, as in every parser, before
    // the memory they point into is reused.
    inner_->Keep();
    StreamParser::InputData(bytes, count);
    while (TQ_FRAME_INFO* packet = StreamParser::GetNextFrame()) {
        if (packet->nType == kFrameVideo) {
            UseVideoPacket(*packet);
        } else if (packet->nContentLength == 0) {
            inner_->Drop();
        } else {
            inner_->PutFilled(*packet);
        }
    }
    // Frames come only through GetNextFrame, which reads the inner parser.
    return 0;
}

void ShStream::UseVideoPacket(TQ_FRAME_INFO& packet)
{
    std::uint32_t& last_number = SpareCounter();
    const std::uint32_t number = packet.nInterlaceMode;
    // Zero means no sequence yet: any number starts one. After 7, packets 7 and 8 are taken; 9 or
    // 6 drop the picture and skip the packet.
    if (last_number == 0) {
        inner_->Drop();
        last_number = number;
    } else if (number > last_number + 1 || number < last_number) {
        inner_->Drop(); // a lost packet: the picture in progress goes
        last_number = 0;
        return;
    } else {
        last_number = number;
    }
    if (packet.nContentLength == 0) {
        inner_->Drop();
        last_number = 0;
        return;
    }
    inner_->SetTemplate(packet);
    inner_->InputData(packet.pContent, int(packet.nContentLength));
}

TQ_FRAME_INFO* ShStream::GetNextFrame()
{
    TQ_FRAME_INFO* frame = inner_->GetNextFrame();
    // When the inner parser runs dry, its unit moves to the buffer start, ready for the next
    // input.
    if (!frame)
        inner_->Keep();
    return frame;
}

} // namespace engine
