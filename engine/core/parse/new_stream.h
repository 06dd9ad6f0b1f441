// Parser of the recorder's new stream form: frames behind 00 00 01 xx start
// codes with a length in their header and no checksum.
#pragma once

#include "engine/core/parse/stream_parser.h"

namespace engine {

class NewStream : public StreamParser
{
  public:
    explicit NewStream(std::uint8_t* buffer) : StreamParser(buffer) {}

    bool CheckSync(std::uint32_t word) const override;
    HeaderResult ParseHeader() override;
    TrailerResult CheckTrailer() override;

  private:
    void ParseKeyFrame(TQ_FRAME_INFO& frame, std::uint8_t type, const std::uint8_t* header);
};

} // namespace engine
