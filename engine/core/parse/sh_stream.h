// Parser of the recorder's 00 00 01 F2 packet form: an MPEG-4 elementary
// stream cut into numbered 1,040-byte packets, with audio frames between
// them. The packets are framed here; their picture data is put together
// again by an inner raw parser.
#pragma once

#include <memory>

#include "engine/core/parse/rw_stream.h"
#include "engine/core/parse/stream_parser.h"

namespace engine {

// Constructed before the parser base that frames the packets in it.
struct PacketBufferHolder
{
    std::unique_ptr<std::uint8_t[]> packet_buffer{new std::uint8_t[StreamParser::kBufferSize]};
};

class ShStream : private PacketBufferHolder, public StreamParser
{
  public:
    static constexpr std::uint32_t kPacketSize = 1040;
    static constexpr std::uint32_t kPacketData = 1024;

    // buffer: the front parser's, for the inner parser. The packets are
    // framed in a buffer of this parser's own, sized like every parser
    // buffer so that a held tail and a whole chunk fit in it.
    explicit ShStream(std::uint8_t* buffer);

    bool CheckSync(std::uint32_t word) const override;
    HeaderResult ParseHeader() override;
    TrailerResult CheckTrailer() override { return CheckStartCodeFollows(); }
    int InputData(std::uint8_t* bytes, int count) override;
    TQ_FRAME_INFO* GetNextFrame() override;
    TQ_FRAME_INFO* GetNextKeyFrame() override { return inner_->GetNextKeyFrame(); }

  protected:
    void OnReset(std::uint32_t code) override { inner_->Reset(code); }

  private:
    void UseVideoPacket(TQ_FRAME_INFO& packet);

    std::unique_ptr<RwStream> inner_;
};

} // namespace engine
